// Merging the candidates of one lattice and ranking the lattices: symmetry first, unless M(20) says otherwise.
#pragma once

#include <vector>

#include "verdict/candidate.h"

namespace kavri::verdict {

// A lower-symmetry candidate must have more than this times the M(20) of a
// higher-symmetry one to rank above it. A lattice of lower symmetry always
// fits at least as well, by its extra parameters; de Wolff's N20 charges it
// for its extra lines, but only in part. On patterns with known cells every
// factor between about 1.7 and 3 chose right.
constexpr double symmetryMeritFactor = 2.0;

// Whether x ranks above y by that rule alone (ties: the smaller cell).
bool ranksAbove(const Candidate& x, const Candidate& y);

// One entry per lattice (reduced cells that agree are one lattice; the one
// that ranks above the others is kept), plausible lattices before
// implausible ones, each group in rank order; ranks from 1, and the
// runner-up flagged "ambiguous" when its M(20) is within the factor of the
// best (and it is as plausible as the best).
std::vector<Candidate> rankCandidates(std::vector<Candidate> candidates);

}  // namespace kavri::verdict
