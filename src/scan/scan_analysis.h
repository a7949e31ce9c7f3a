// A scan and the peaks found in it: what the outputs of a scan show beside the indexing result.
#pragma once

#include <string>
#include <vector>

#include "peaks/peak_search.h"
#include "scan/measured_scan.h"
#include "scan/scan_radiation.h"

namespace kavri::scan {

struct ScanAnalysis {
  MeasuredScan scan;
  ResolvedRadiation radiation;
  peaks::PeakSearchResult search;  // the curves at the scan's points
};

// How many of the found peaks go to the indexing search (all but the weak).
bool isIndexedPeak(const peaks::FoundPeak& peak);

// "weak", "unresolved", "poor fit" or "" for a sound peak.
const char* flagName(peaks::PeakFlag flag);

}  // namespace kavri::scan
