// Kβ lines of a tube that its filter lets through: weak peaks at the Kβ angle of a strong peak, left out of the indexing.
#pragma once

#include <vector>

#include "peaks/peak_search.h"

namespace kavri::scan {

// For each peak, the index of the strong peak whose Kβ line it is, or -1.
// A peak is one when it lies within 0.03° 2θ (or three e.s.d.) of where the
// stronger peak's Kβ falls, sin θβ = sin θα · λβ/λα, and has less than a
// fifth of its area (a nickel filter leaves about 1 %, no filter some 20 %).
std::vector<int> kBetaParents(const std::vector<peaks::FoundPeak>& found, double alpha1, double beta);

}  // namespace kavri::scan
