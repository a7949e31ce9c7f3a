// The conventional monoclinic cell about one twofold axis of a reduced cell.
#pragma once

#include <optional>

#include "verdict/cell_geometry.h"
#include "verdict/integer_matrix.h"
#include "verdict/twofold_axes.h"

namespace kavri::verdict {

// The basis (a, b, c), rows in the reduced basis, of the monoclinic cell with b along the
// axis: primitive (mP) when row·planeNormal = 1, C-centred (mC) when it is 2, with
// det = 1 or 2. a and c span the lattice plane perpendicular to b; of the possible
// choices the one with β closest to 90° (mP: the reduced mesh, a ≤ c), then β ≥ 90°.
// nullopt when the plane's mesh is not found among short rows.
std::optional<IntegerMatrix3> monoclinicBasis(const Matrix3& reducedMetric, const TwofoldAxis& axis);

}  // namespace kavri::verdict
