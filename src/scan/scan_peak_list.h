// The hand-off from a scan to the indexing search: the peak search, then its Kα1 positions and areas as a peak list.
#pragma once

#include <string>

#include "input/peak_list.h"
#include "input/read_options.h"
#include "scan/scan_analysis.h"

namespace kavri::scan {

// Runs the peak search on the scan with the radiation resolved from the
// file and the choice. Throws input::InputError naming the file when the
// search refuses the scan.
ScanAnalysis analyseScan(MeasuredScan scan, const RadiationChoice& choice);

// The peak list the search and the verdict take, exactly as for a peak-list
// file: the found peaks that are not weak, their Kα1 2θ and their areas as
// intensities, at Kα1. The reading's notes (scan, radiation, peak search)
// come first. Throws input::InputError when no peak is left to index.
input::PeakList peakListOfScan(const ScanAnalysis& analysis, const input::ReadOptions& options);

}  // namespace kavri::scan
