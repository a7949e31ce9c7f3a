// TEMPORARY stand-in until the lattice classification lands.
#include "verdict/lattice_classification.h"

namespace kavri::verdict {

std::vector<LatticeMatch> classifyLattice(const UnitCell& cell, Centring centring, double) {
  return {{BravaisType::aP, centring, cell, identityMatrix(), 0.0}};
}

}  // namespace kavri::verdict
