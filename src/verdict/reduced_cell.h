// The Niggli-reduced primitive cell of a lattice given by a conventional cell and its centring.
#pragma once

#include "verdict/bravais_lattice.h"
#include "verdict/cell_geometry.h"

namespace kavri::verdict {

UnitCell reducedPrimitiveCell(const UnitCell& conventional, Centring centring);

// Whether two reduced cells describe the same lattice: edges within a
// relative tolerance and angles within a tolerance in degrees (an angle and
// its supplement near 90° count as the same, since the reduced cell may
// come out all acute or all obtuse there) and volumes that agree.
bool sameReducedCell(const UnitCell& x, const UnitCell& y, double relativeEdge = 0.005, double angle = 0.5);

}  // namespace kavri::verdict
