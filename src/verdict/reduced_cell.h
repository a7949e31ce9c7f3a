// The Niggli-reduced primitive cell of a lattice given by a conventional cell and its centring.
#pragma once

#include "verdict/bravais_lattice.h"
#include "verdict/cell_geometry.h"

namespace kavri::verdict {

UnitCell reducedPrimitiveCell(const UnitCell& conventional, Centring centring);

// Whether two reduced cells describe the same lattice. Their parameters
// alone cannot tell: near the boundary of a reduced form one lattice has two
// reduced cells far apart (a face-centred cubic lattice refined with a
// slightly tetragonal metric reduces to 90°/120°/120° instead of 60°/60°/60°).
// The lengths of the shortest lattice vectors are the same in every
// setting, so the lattices are taken as one when their volumes and their
// shortest vectors agree within the relative tolerance.
bool sameLattice(const UnitCell& reducedX, const UnitCell& reducedY, double relativeTolerance = 0.005);

}  // namespace kavri::verdict
