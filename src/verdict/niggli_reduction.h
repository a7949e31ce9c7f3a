// Niggli reduction of a metric tensor in double precision (Křivý & Gruber 1976, with the
// tolerant comparisons of Grosse-Kunstleve, Sauter & Adams 2004).
#pragma once

#include "verdict/cell_geometry.h"
#include "verdict/integer_matrix.h"

namespace kavri::verdict {

struct NiggliReduction {
  Matrix3 metric{};                             // the reduced metric T · G · Tᵀ
  IntegerMatrix3 transformation = integerIdentity();  // T: reduced basis rows = T × input basis rows, det T = +1
  bool converged = false;  // false: not positive definite, or stopped by the iteration or stall limit
  int iterations = 0;      // passes through the steps N1..N8
};

// Two scalars of the metric are taken as equal when they differ by less than
// ε = relativeEpsilon × V^(2/3), V the cell volume: the comparisons of Grosse-Kunstleve,
// Sauter & Adams (2004), scaled to the size of the metric's entries (Å²). 1e-5 is far
// above the rounding of the arithmetic, so the special conditions on the boundaries of
// the reduced domain are decided consistently and the steps cannot cycle on rounding,
// and far below the error of a measured cell, so it never hides a real difference.
inline constexpr double niggliRelativeEpsilon = 1e-5;
// Each pass shortens the cell or moves it into the reduced domain; a cell from an
// indexing run needs a handful of passes, a badly skewed basis a few hundred.
inline constexpr int niggliIterationLimit = 1000;

// Reduces a positive definite metric. When it stops early (iteration or stall limit),
// the result is still a metric of the same lattice, only not reduced.
NiggliReduction niggliReduce(const Matrix3& metric, double relativeEpsilon = niggliRelativeEpsilon,
                             int iterationLimit = niggliIterationLimit);

// Whether a metric meets the main and the special conditions of a Niggli-reduced cell
// (Křivý & Gruber 1976; International Tables A, section 9.2.2) within ε as above.
bool isNiggliReduced(const Matrix3& metric, double relativeEpsilon = niggliRelativeEpsilon);

}  // namespace kavri::verdict
