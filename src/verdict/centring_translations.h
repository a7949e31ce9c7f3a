// Lattice centrings as changes of basis: from a centred cell to a primitive one, and
// the centring of a cell recognised from its basis in primitive terms.
#pragma once

#include <optional>

#include "verdict/bravais_lattice.h"
#include "verdict/cell_geometry.h"
#include "verdict/integer_matrix.h"

namespace kavri::verdict {

// Primitive basis rows = primitiveFromCentred(c) × the rows of a cell with centring c
// (International Tables A, Table 5.1.3.1; R is the obverse setting in hexagonal axes).
// The determinant is 1 / pointsPerCell(c).
Matrix3 primitiveFromCentred(Centring centring);

// The centring of the cell whose basis rows are `basis` × the rows of a primitive basis
// of the same lattice (an integer matrix with a positive determinant, the number of
// lattice points in the cell): the lattice points inside the cell are the fractional
// parts of the primitive vectors in the cell's coordinates, the rows of basis⁻¹.
// nullopt when they form no standard centring, a reverse rhombohedral setting included.
std::optional<Centring> centringOfBasis(const IntegerMatrix3& basis);

}  // namespace kavri::verdict
