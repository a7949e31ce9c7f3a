// The flags of the found peaks: weak, unresolved, poorly fitted.
#pragma once

#include <vector>

#include "peaks/search_state.h"

namespace kavri::peaks {

// The flag of peaks[i] among all found peaks (the rules are in peak_search.h at PeakFlag).
PeakFlag flagOf(const Search& search, const std::vector<SearchPeak>& peaks, std::size_t i);

}  // namespace kavri::peaks
