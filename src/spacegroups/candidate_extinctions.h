// The extinction classes of every candidate of a verdict.
#pragma once

#include <vector>

#include "spacegroups/extinction_ranking.h"
#include "verdict/verdict.h"

namespace kavri::spacegroups {

// One ranking per candidate, in the verdict's order, judged with the window
// (degrees 2θ) that indexed the candidate's lines.
std::vector<ExtinctionRanking> extinctionsOfCandidates(const verdict::ObservedData& data,
                                                       const verdict::Verdict& verdict, double window);

}  // namespace kavri::spacegroups
