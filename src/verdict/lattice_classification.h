// The Bravais lattices a cell's metric admits within a tolerance, with their conventional cells.
#pragma once

#include <vector>

#include "verdict/bravais_lattice.h"
#include "verdict/cell_geometry.h"

namespace kavri::verdict {

struct LatticeMatch {
  BravaisType type = BravaisType::aP;
  Centring centring = Centring::P;  // of `conventional`: C for oC and mC, R for hR (hexagonal axes, obverse)
  UnitCell conventional;            // in the standard setting, from the actual metric (not symmetrised)
  Matrix3 fromInput{};              // conventional basis rows = fromInput × input basis rows
  // How far the metric is from the lattice's symmetry, in degrees: the largest angle, over
  // the twofold axes of the lattice's holohedry, between the axis's lattice row and the
  // normal of the lattice plane that would be perpendicular to it (Le Page's δ). 0 for aP.
  double misfit = 0.0;
};

// Le Page's δ for refined powder cells. An edge ratio off by a relative ε tilts the
// diagonal axis of a square mesh by ε radians, 0.057° for ε = 1e-3; an angle off by Δ
// tilts an axis by about Δ. Cells of all fourteen types with edges off by up to 1e-3 and
// angles by up to 0.05°, in any setting, show δ up to 0.14°; 0.25° keeps a margin of
// almost two over that, while a real lattice that close to a higher symmetry (edges
// equal within 0.45%, angles within 0.25° of the special values) is rare, and the
// constrained refinement and the figures of merit still judge it. Unrefined cells
// need Le Page's usual 1° to 3°.
inline constexpr double defaultLatticeTolerance = 0.25;

// Every lattice type whose twofold axes the metric has within `tolerance` degrees of δ,
// one match per type (the best-fitting conventional cell), highest symmetry first in the
// order of BravaisType; the last entry is always aP with the Niggli cell. The input is a
// cell in any setting with its centring (R: hexagonal axes, obverse). Empty when the cell
// is not a cell (edges not positive, angles that close no parallelepiped).
std::vector<LatticeMatch> classifyLattice(const UnitCell& cell, Centring centring,
                                          double tolerance = defaultLatticeTolerance);

}  // namespace kavri::verdict
