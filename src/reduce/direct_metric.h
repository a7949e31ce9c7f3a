// The metric of a direct cell: the six scalar products of its axis vectors.
#pragma once

#include "core/quadratic_form.h"

namespace kavri {

// Each diagonal term sits next to the product of the two other axes:
// A = a·a, D = b·c, B = b·b, E = a·c, C = c·c, F = a·b (Å²).
struct DirectMetric {
  float A = 0.0f, D = 0.0f, B = 0.0f, E = 0.0f, C = 0.0f, F = 0.0f;
};

// Sign pattern of the scalar products after normalizeSigns: all positive, or
// all zero or negative. Every other value counts as allPositive.
enum MetricType : int { allPositive = 1, noneAboveZero = 2 };

// Rows of an integer axis transformation: row i is the i-th new axis in
// terms of the old ones.
using AxisMatrix = int[3][3];

// Angles in degrees.
DirectMetric metricFromCell(const CellParameters& cell);

// √(A B C (1 − cos²α − cos²β − cos²γ + 2 cos α cos β cos γ)).
float metricVolume(const DirectMetric& metric);

// Zeroes products that are 90° to within 0.0001 in the cosine (or tiny), then
// makes all three positive or all three non-positive. Returns the type.
int normalizeSigns(DirectMetric& metric);

// Permutes the axes so that A <= B <= C.
void sortAxes(DirectMetric& metric);

// M G Mᵀ.
DirectMetric transformMetric(const DirectMetric& metric, const AxisMatrix& matrix);

// New axes u and v given as rows of a transformation: their scalar product
// from the old metric, as transformMetric forms it. The index products are
// exact integers.
float productOfRows(const DirectMetric& metric, const int (&u)[3], const int (&v)[3]);

// The product of two axes as normalizeSigns leaves it before the signs are
// made alike: 0 when the axes are 90° apart within 0.0001 in the cosine or the
// product is tiny. lengthProduct is the product of the two squared lengths.
float zeroedIfRightAngle(float product, float lengthProduct);

}  // namespace kavri
