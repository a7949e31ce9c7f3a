// How two candidate lattices are related: the same lattice in another setting, or a sub/supercell of index 2, 3 or 4.
#pragma once

#include "verdict/cell_geometry.h"

namespace kavri::verdict {

enum class RelationKind { none, sameLattice, supercell, subcell };

struct CellRelation {
  RelationKind kind = RelationKind::none;
  int index = 1;  // the volume ratio of a sub/supercell: 2, 3 or 4
};

// Relations are judged more loosely than the merging of candidates into one
// lattice: a pseudo-symmetric cell refined in two lattices (a pseudo-cubic
// perovskite as cubic 2a_p and as orthorhombic √2a_p × √2a_p × 2a_p) is
// still the same net of lines, only split a little differently.
constexpr double relationTolerance = 0.01;
constexpr int largestRelationIndex = 4;

// What the lattice of reduced cell x is to that of reduced cell y: its
// supercell when x's lattice is (within the tolerance) a sublattice of y's of
// index 2 to 4 (x has the larger volume), its subcell the other way round.
CellRelation relationOf(const UnitCell& reducedX, const UnitCell& reducedY);

}  // namespace kavri::verdict
