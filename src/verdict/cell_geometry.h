// Unit cells, metric tensors and 3×3 matrices in double precision, for the verdict's own arithmetic.
#pragma once

#include <array>

namespace kavri::verdict {

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;  // rows

// Edges in Å, angles in degrees.
struct UnitCell {
  double a = 0.0, b = 0.0, c = 0.0;
  double alpha = 90.0, beta = 90.0, gamma = 90.0;
};

Matrix3 identityMatrix();
Matrix3 multiply(const Matrix3& left, const Matrix3& right);
Matrix3 transpose(const Matrix3& m);
double determinant(const Matrix3& m);
// The inverse; the zero matrix for a singular m.
Matrix3 inverse(const Matrix3& m);
Vector3 multiply(const Matrix3& m, const Vector3& v);

// Metric tensor G with G[i][j] = a_i · a_j of the cell's edge vectors.
Matrix3 metricOf(const UnitCell& cell);
// The cell of a metric tensor; the metric must be positive definite.
UnitCell cellOf(const Matrix3& metric);
double volumeOf(const UnitCell& cell);
// Whether a symmetric matrix is positive definite (a metric of some cell).
bool isPositiveDefinite(const Matrix3& metric);

// The metric of the basis whose rows are M times the rows of the basis of
// metric g: M · G · Mᵀ. M may be rational (a centred to primitive change).
Matrix3 transformMetric(const Matrix3& metric, const Matrix3& m);

// Reciprocal cell metric G* = G⁻¹, in Å⁻²: Q(hkl) = 1/d² = hᵀ G* h.
Matrix3 reciprocalMetricOf(const UnitCell& cell);
// Q = 1/d² of the reflection hkl in a reciprocal metric.
double reflectionQ(const Matrix3& reciprocalMetric, int h, int k, int l);

}  // namespace kavri::verdict
