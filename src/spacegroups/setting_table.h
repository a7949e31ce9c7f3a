// The space-group settings of the tables that fit a conventional cell of each lattice, their operations in its axes.
#pragma once

#include <vector>

#include <gemmi/symmetry.hpp>

#include "verdict/bravais_lattice.h"
#include "verdict/integer_matrix.h"

namespace kavri::spacegroups {

// One setting of the space-group tables on one basis of the cell: the basis
// whose rows are `basis` times the cell's rows (a' = basis · (a, b, c)).
// Identity for a setting that fits the cell as it stands; an axis swap or a
// monoclinic cell-choice change for a setting that fits it in other axes.
struct FittingSetting {
  const gemmi::SpaceGroup* group = nullptr;  // the entry of the tables
  verdict::IntegerMatrix3 basis{};
  gemmi::GroupOps operations;                // in the cell's own axes
  int order = 0;                             // operations per lattice point, centring included
  bool asItStands() const { return basis == verdict::integerIdentity(); }
};

// Every setting of every space group of the lattice system that, on one of
// the bases the cell may be turned into (the six orthorhombic axis orders;
// the monoclinic unique axis on a, b or c with the three cell choices; the
// other systems as they stand), has the cell's centring and symmetry
// operations the holohedry of the cell allows. The monoclinic cell has b
// unique, the rhombohedral one is in hexagonal axes (obverse). The tables are
// built once per lattice system, on first use, and never change.
const std::vector<FittingSetting>& fittingSettings(verdict::LatticeSystem system, verdict::Centring centring);

// Whether a rotation of the lattice's holohedry other than the identity
// leaves the reflection hkl as it is. Only such a reflection can be absent
// by a glide plane or a screw axis (the zonal and serial conditions of
// International Tables A, 2.2.13); any other only by the centring.
bool fixedByHolohedry(verdict::LatticeSystem system, int h, int k, int l);

}  // namespace kavri::spacegroups
