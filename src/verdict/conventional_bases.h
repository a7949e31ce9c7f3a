// Candidate conventional cells of every lattice type a reduced cell may have, built from
// its twofold axes: the edges of a conventional cell lie along twofold axes (or, for the
// hexagonal and rhombohedral c and the monoclinic a and c, along the zones they define).
#pragma once

#include <vector>

#include "verdict/bravais_lattice.h"
#include "verdict/cell_geometry.h"
#include "verdict/integer_matrix.h"
#include "verdict/twofold_axes.h"

namespace kavri::verdict {

struct ConventionalBasis {
  BravaisType type;
  IntegerMatrix3 basis;  // rows (a, b, c) in the reduced basis, det = lattice points per cell
};

// Every conventional cell in its standard setting that the axes allow, without regard to
// how well the metric fits that lattice's symmetry (the caller measures that); the
// triclinic cell is not among them.
std::vector<ConventionalBasis> conventionalBases(const Matrix3& reducedMetric, const std::vector<TwofoldAxis>& axes);

}  // namespace kavri::verdict
