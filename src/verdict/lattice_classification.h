// TEMPORARY stand-in until the lattice classification lands: the interface it will have.
#pragma once

#include <vector>

#include "verdict/bravais_lattice.h"
#include "verdict/cell_geometry.h"

namespace kavri::verdict {

struct LatticeMatch {
  BravaisType type;
  Centring centring;
  UnitCell conventional;
  Matrix3 fromInput;
  double misfit;
};

std::vector<LatticeMatch> classifyLattice(const UnitCell& cell, Centring centring, double tolerance);

}  // namespace kavri::verdict
