// From a cell the search announced to refined candidate lattices: centring from the lines, lattice by metric symmetry.
#pragma once

#include <vector>

#include "core/solution_log.h"
#include "verdict/candidate.h"
#include "verdict/observed_data.h"

namespace kavri::verdict {

struct VerdictSettings {
  bool refineZero = true;  // for angle data only
  FitSettings fit;
  // Largest misfit of a metric to a lattice's symmetry that still counts as
  // that lattice (see classifyLattice).
  double latticeTolerance = 0.1;
};

// The search cell's metric in double precision: its form's coefficients
// are sin²θ = λ²Q/4 in the axes of its crystal system.
UnitCell cellOfSearchForm(const AnnouncedSolution& solution, double wavelength);

// The candidates one announced solution stands for, each refined under its
// lattice's constraints on all observed lines:
// - the search cell, refined as it came (primitive);
// - a centring its indexed lines show (every line indexed as before with
//   only the reflections the centring allows) makes it that centred lattice;
// - the highest lattice symmetry its metric has, with that lattice's
//   conventional cell, and the search's own system beside it when they differ.
std::vector<Candidate> candidatesOf(const ObservedData& data, const AnnouncedSolution& solution,
                                    const CandidateOrigin& origin, const VerdictSettings& settings);

// The candidate a primitive cell of any setting stands for, found by no
// search but derived from another candidate (derived_cells.h): refined as
// triclinic from the zero given, its centring read from the lines, then the
// highest lattice symmetry its metric has, refined under that lattice's
// constraints. Empty when the cell is not a cell or its fit indexes nothing.
std::vector<Candidate> candidatesOfCell(const ObservedData& data, const UnitCell& primitiveCell, double startZero,
                                        const CandidateOrigin& origin, const VerdictSettings& settings);

// The Bravais type of a crystal system with a centring (A and B centred
// orthorhombic cells are oC, A and I centred monoclinic ones mC).
BravaisType bravaisTypeOf(LatticeSystem system, Centring centring);

}  // namespace kavri::verdict
