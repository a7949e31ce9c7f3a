// Twofold axes of a lattice from its reduced cell, by Le Page's method
// (Y. Le Page, J. Appl. Cryst. 15 (1982) 255–259).
#pragma once

#include <vector>

#include "verdict/cell_geometry.h"
#include "verdict/integer_matrix.h"

namespace kavri::verdict {

// A twofold axis is a direct lattice row t that is perpendicular to a lattice plane,
// the plane whose normal is the reciprocal row τ; for a reduced cell both have indices
// of at most 2 and t·τ is 1 or 2 (Le Page 1982).
struct TwofoldAxis {
  IntegerVector3 row{};          // [uvw], primitive, in the basis of the metric searched
  IntegerVector3 planeNormal{};  // (hkl), primitive, with row · planeNormal = 1 or 2
  double deviation = 0.0;        // Le Page's δ in degrees: the angle between t and τ
};

// The angle in degrees between the direct row t and the reciprocal row τ under a metric;
// zero when the metric has an exact twofold axis along t.
double lePageDeviation(const Matrix3& metric, const IntegerVector3& row, const IntegerVector3& planeNormal);

// The twofold axes with δ up to maxDeviation degrees, the best plane for each row,
// sorted by δ. The metric should be Niggli (or Buerger) reduced, or rows are missed.
std::vector<TwofoldAxis> findTwofoldAxes(const Matrix3& reducedMetric, double maxDeviation);

// The rotation by 180° about the axis, as the integer matrix R acting on column
// coordinates: R x = −x + 2 (τ·x)/(τ·t) t, exact for the lattice, whatever the metric.
IntegerMatrix3 rotationOf(const TwofoldAxis& axis);

}  // namespace kavri::verdict
