// Cells derived from a candidate's lattice: its supercells of index 2 and the lattices of its volume that share a supercell of index 2 with it.
#pragma once

#include <vector>

#include "verdict/candidate.h"
#include "verdict/candidate_builder.h"
#include "verdict/observed_data.h"

namespace kavri::verdict {

// A search announces the cell its trial lines lead to; a pattern whose axes
// are nearly commensurate (a ≈ 2c, as in a monoclinic cell with a/c ≈ 2)
// can lead it to a neighbour of the true lattice that indexes almost as many
// lines: one of the same volume with one axis halved and another doubled
// (a/2, b, 2c), which shares a supercell of index 2 with the true lattice.
// The true lattice is then one step away and the search never proposes it.
// Each derived lattice is given as the Niggli-reduced primitive cell of
// - each of the 7 sublattices of index 2 (supercells): the points n with
//   f·n even, f a nonzero vector of (Z/2)³;
// - each lattice of the same volume reached from a superlattice of index 2
//   (L + v/2, v a nonzero vector of (Z/2)³) by one of its sublattices of
//   index 2, other than the lattice itself (the a/2, 2c neighbours).
// Duplicates (the same lattice reached twice) are given once.
std::vector<UnitCell> derivedCellsOf(const UnitCell& reducedPrimitive);

// Leading candidates whose derived cells are refined and judged like any
// other candidate (the runner-up can be the look-alike of the true cell too).
constexpr int leadingCandidatesToDerive = 2;

// The candidates of the derived cells of the leading ranked candidates,
// each refined from its parent's zero (origin: pass "derived cell"). A derived
// cell is a hypothesis of the verdict's own, not a search's: it enters the
// ranking only when its lines give more evidence than its parent's.
std::vector<Candidate> derivedCandidates(const ObservedData& data, const std::vector<Candidate>& ranked,
                                         const VerdictSettings& settings);

}  // namespace kavri::verdict
