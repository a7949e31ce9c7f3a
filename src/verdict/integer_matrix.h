// Integer lattice rows and integer basis changes, and their scalar products under a metric.
#pragma once

#include <array>

#include "verdict/cell_geometry.h"

namespace kavri::verdict {

using IntegerVector3 = std::array<int, 3>;
using IntegerMatrix3 = std::array<IntegerVector3, 3>;  // rows

IntegerMatrix3 integerIdentity();
int dot(const IntegerVector3& u, const IntegerVector3& v);
IntegerVector3 cross(const IntegerVector3& u, const IntegerVector3& v);
IntegerVector3 negated(const IntegerVector3& row);
int determinant(const IntegerMatrix3& m);
IntegerMatrix3 multiply(const IntegerMatrix3& left, const IntegerMatrix3& right);
// The adjugate: m × adjugate(m) = determinant(m) × I.
IntegerMatrix3 adjugate(const IntegerMatrix3& m);
// The row divided by the greatest common divisor of its entries.
IntegerVector3 primitiveRow(const IntegerVector3& row);
Matrix3 toReal(const IntegerMatrix3& m);

// u · v of two direct lattice rows, the metric's scalar product uᵀ G v.
double metricDot(const Matrix3& metric, const IntegerVector3& u, const IntegerVector3& v);

}  // namespace kavri::verdict
