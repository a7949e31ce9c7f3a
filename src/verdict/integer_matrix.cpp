// Integer lattice rows and integer basis changes, and their scalar products under a metric.
#include "verdict/integer_matrix.h"

#include <cstdlib>
#include <numeric>

namespace kavri::verdict {

// Does exact int arithmetic on lattice rows and on matrices stored as rows; only toReal and
// metricDot pass to double. The cross product underlies both the determinant and the adjugate.
// Products are plain int, so callers must keep entries small enough for them to fit.
IntegerMatrix3 integerIdentity() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

int dot(const IntegerVector3& u, const IntegerVector3& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

IntegerVector3 cross(const IntegerVector3& u, const IntegerVector3& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

IntegerVector3 negated(const IntegerVector3& row) { return {-row[0], -row[1], -row[2]}; }

int determinant(const IntegerMatrix3& m) { return dot(m[0], cross(m[1], m[2])); }

IntegerMatrix3 multiply(const IntegerMatrix3& left, const IntegerMatrix3& right) {
  IntegerMatrix3 product{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) product[i][j] += left[i][k] * right[k][j];
    }
  }
  return product;
}

IntegerMatrix3 adjugate(const IntegerMatrix3& m) {
  // Column j of the adjugate is the cross product of the two rows other than j.
  IntegerMatrix3 adj{};
  for (int j = 0; j < 3; ++j) {
    // Taking the two rows in cyclic order supplies the cofactor signs: for j = 1 they are rows 2
    // and 0, not 0 and 2.
    const IntegerVector3 column = cross(m[(j + 1) % 3], m[(j + 2) % 3]);
    for (int i = 0; i < 3; ++i) adj[i][j] = column[i];
  }
  return adj;
}

IntegerVector3 primitiveRow(const IntegerVector3& row) {
  // A zero row has divisor 0 and is returned as it is, which avoids a division by zero. Signs are
  // kept: (-2, 4, 0) has divisor 2 and becomes (-1, 2, 0).
  const int divisor = std::gcd(std::gcd(std::abs(row[0]), std::abs(row[1])), std::abs(row[2]));
  if (divisor <= 1) return row;
  return {row[0] / divisor, row[1] / divisor, row[2] / divisor};
}

Matrix3 toReal(const IntegerMatrix3& m) {
  Matrix3 real{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) real[i][j] = m[i][j];
  }
  return real;
}

double metricDot(const Matrix3& metric, const IntegerVector3& u, const IntegerVector3& v) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) sum += u[i] * metric[i][j] * v[j];
  }
  return sum;
}

}  // namespace kavri::verdict
