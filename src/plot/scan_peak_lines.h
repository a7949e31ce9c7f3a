// Which observed line each peak found in a scan became: the link between the scan's peaks and the indexed lines.
#pragma once

#include <vector>

#include "output/index_report.h"

namespace kavri::plot {

// For each found peak, the index of its line in report.data.lines, or -1
// for a peak not given to the search (weak, a Kβ line, past the 100th).
// A --zero correction moves every line alike, by far less than the peaks
// lie apart, so the nearest line within 0.02° is the peak's.
std::vector<int> linesOfPeaks(const output::IndexReport& report);

}  // namespace kavri::plot
