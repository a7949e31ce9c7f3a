// The indexed-line listing of the final pass with its figures of merit.
#pragma once

#include "core/observed_pattern.h"
#include "core/run_parameters.h"
#include "evaluate/line_indexing.h"
#include "report/report_streams.h"

namespace kavri {

// Where the listing goes: the long output file, the condensed one, or both
// (in that order); neither computes the figures without writing anything.
struct PrintSwitches {
  int printToOutput = 0;
  int printToCondensed = 0;
};

struct ListingResult {
  int mTest = 0;            // M(20) when computed and not zero, else M(N); 0 when neither
  int unindexedInTest = 0;  // unindexed lines up to q20 (N >= 20) or SST(N)
  int listingRequested = 0; // 1: worth listing again in the long output file
};

// Sorts the table by calculated sin²θ, pairs it with the observed lines,
// writes one row per observed or calculated line, then M(20), M(30), M(N)
// with their F values and the summary lines.
ListingResult listIndexedLines(ReportStreams& report, const ObservedPattern& pattern,
                               CalculatedLineTable& table, const PassThresholds& thresholds,
                               const RunParameters& params, PrintSwitches switches);

}  // namespace kavri
