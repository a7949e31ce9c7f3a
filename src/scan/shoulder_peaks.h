// Tiny unresolved shoulders of strong peaks: flagged by the peak search, left out of the indexing as lines of doubtful reality.
#pragma once

#include <vector>

#include "peaks/peak_search.h"

namespace kavri::scan {

// For each peak, the index of the strong peak it is a shoulder of, or -1. A
// shoulder is flagged unresolved (its position not separately determined)
// and has less than 5 % of the area of a peak within 8 of that peak's
// FWHM: a profile's tail, a satellite or a step of the background as often
// as a line, and one stray line is enough to lead the indexing astray.
std::vector<int> shoulderParents(const std::vector<peaks::FoundPeak>& found);

}  // namespace kavri::scan
