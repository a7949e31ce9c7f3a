// Unit cells, metric tensors and 3×3 matrices in double precision.
#include "verdict/cell_geometry.h"

#include <cmath>
#include <numbers>

namespace kavri::verdict {
namespace {

// Converts between cells given as edges and degrees and their metric matrices, and does the small
// matrix algebra needed on them. metricOf and cellOf undo each other, and inverse leads from a
// direct metric to its reciprocal and back. A metric of uncertain origin needs isPositiveDefinite
// before cellOf, which takes square roots of the diagonal. The functions keep no state between
// calls.
constexpr double degree = std::numbers::pi / 180.0;

double angleBetween(double dot, double lengthSquared1, double lengthSquared2) {
  double cosine = dot / std::sqrt(lengthSquared1 * lengthSquared2);
  // Rounding can push the cosine of nearly parallel edges just past 1, where acos returns NaN.
  cosine = std::fmax(-1.0, std::fmin(1.0, cosine));
  return std::acos(cosine) / degree;
}

}  // namespace

Matrix3 identityMatrix() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

Matrix3 multiply(const Matrix3& left, const Matrix3& right) {
  Matrix3 product{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) product[i][j] += left[i][k] * right[k][j];
    }
  }
  return product;
}

Matrix3 transpose(const Matrix3& m) {
  Matrix3 t{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) t[i][j] = m[j][i];
  }
  return t;
}

double determinant(const Matrix3& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Matrix3 inverse(const Matrix3& m) {
  const double det = determinant(m);
  if (det == 0.0) return Matrix3{};
  Matrix3 inv{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Cofactor of m[j][i], over the determinant.
      const int r1 = (j + 1) % 3, r2 = (j + 2) % 3, c1 = (i + 1) % 3, c2 = (i + 2) % 3;
      // The cyclic row and column indices carry the cofactor's sign, so no factor of -1 appears:
      // for i = 0, j = 1 the numerator is m[2][1]·m[0][2] - m[2][2]·m[0][1].
      inv[i][j] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  }
  return inv;
}

Vector3 multiply(const Matrix3& m, const Vector3& v) {
  Vector3 r{};
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return r;
}

Matrix3 metricOf(const UnitCell& cell) {
  const double ca = std::cos(cell.alpha * degree);
  const double cb = std::cos(cell.beta * degree);
  const double cg = std::cos(cell.gamma * degree);
  return {{{cell.a * cell.a, cell.a * cell.b * cg, cell.a * cell.c * cb},
           {cell.a * cell.b * cg, cell.b * cell.b, cell.b * cell.c * ca},
           {cell.a * cell.c * cb, cell.b * cell.c * ca, cell.c * cell.c}}};
}

UnitCell cellOf(const Matrix3& g) {
  UnitCell cell;
  cell.a = std::sqrt(g[0][0]);
  cell.b = std::sqrt(g[1][1]);
  cell.c = std::sqrt(g[2][2]);
  cell.alpha = angleBetween(g[1][2], g[1][1], g[2][2]);
  cell.beta = angleBetween(g[0][2], g[0][0], g[2][2]);
  cell.gamma = angleBetween(g[0][1], g[0][0], g[1][1]);
  return cell;
}

double volumeOf(const UnitCell& cell) {
  const double det = determinant(metricOf(cell));
  // Rounding can leave a flat cell's determinant slightly negative; it then counts as volume 0
  // instead of giving NaN.
  return det > 0.0 ? std::sqrt(det) : 0.0;
}

bool isPositiveDefinite(const Matrix3& g) {
  // Sylvester's criterion on the leading minors.
  const double minor2 = g[0][0] * g[1][1] - g[0][1] * g[1][0];
  return g[0][0] > 0.0 && minor2 > 0.0 && determinant(g) > 0.0;
}

Matrix3 transformMetric(const Matrix3& metric, const Matrix3& m) {
  // A row (½, ½, 0) in m, applied to orthogonal edges 4 and 6, gives a new edge of squared length
  // 4 + 9 = 13.
  return multiply(multiply(m, metric), transpose(m));
}

Matrix3 reciprocalMetricOf(const UnitCell& cell) { return inverse(metricOf(cell)); }

double reflectionQ(const Matrix3& g, int h, int k, int l) {
  const double x[3] = {static_cast<double>(h), static_cast<double>(k), static_cast<double>(l)};
  double q = 0.0;
  for (int i = 0; i < 3; ++i) {
    // Both g[0][1] and g[1][0] are added, so a symmetric matrix contributes each cross term twice.
    // With 0.04 on the diagonal and zeros elsewhere, 110 gives 0.08.
    for (int j = 0; j < 3; ++j) q += x[i] * g[i][j] * x[j];
  }
  return q;
}

}  // namespace kavri::verdict
