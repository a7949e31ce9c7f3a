// Checking a scan before the search, and the standard uncertainty of each of its points.
#pragma once

#include <string>
#include <vector>

#include "peaks/scan.h"

namespace kavri::peaks {

// Throws ScanError (peak_search.h) naming the first fault of the scan or the radiation.
void checkScan(const Scan& scan, const Radiation& radiation);

// The σ of each point: the given column, sqrt(max(count, 1)) for Poisson counts, or for
// other data σ² = g·|count| with the gain g estimated from the point-to-point scatter.
// Adds a note when the noise had to be estimated.
std::vector<double> pointSigmas(const Scan& scan, std::vector<std::string>& notes);

}  // namespace kavri::peaks
