// Trying a peak far wider than the width curve as two overlapping peaks.
#pragma once

#include <vector>

#include "peaks/search_state.h"

namespace kavri::peaks {

// Replaces each peak much wider than the width curve by a pair where the pair fits clearly
// better (see wide_peak_split.cpp); returns how many were split. Needs a valid width prior.
int splitWidePeaks(const Search& search, std::vector<SearchPeak>& peaks, const GroupFitSettings& settings);

}  // namespace kavri::peaks
