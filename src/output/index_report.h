// Everything `kavri index` found for one input file, as the writers take it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/run_parameters.h"
#include "input/peak_list.h"
#include "spacegroups/extinction_ranking.h"
#include "scan/scan_analysis.h"
#include "verdict/observed_data.h"
#include "verdict/verdict.h"

namespace kavri::output {

struct IndexReport {
  std::string version;
  std::string inputFile;
  std::string title;
  std::string format = "cards";  // the input format read
  std::vector<std::string> notes;  // what reading it decided (a guessed unit, lines sorted, ...)
  std::vector<input::KAlpha2Companion> kAlpha2Companions;  // lines set aside before the search
  verdict::ObservedData data;
  RunParameters settings;        // as the search's first reading took them
  bool refineZero = false;
  std::string searchEnd = "completed";  // "completed", "interrupted" or "error"
  int searchPasses = 1;          // searches run, the one on the data as given first
  int readings = 0;              // readings of the data set, over all passes
  int announced = 0;             // solutions the search announced
  std::string longOutput, condensed, json, svg, html;  // the files written
  std::string peakList;          // NAME.peaks.csv, for a scan
  std::shared_ptr<const scan::ScanAnalysis> scan;  // the scan and its peaks, when the input was one
  verdict::Verdict verdict;
  // Per candidate, in the verdict's order: its space groups by extinction
  // class (classes empty where not judged, or with --no-space-groups).
  std::vector<spacegroups::ExtinctionRanking> extinctions;
  int extinctionShown = 0;  // the candidate whose classes the console and the page show, from 0
};

}  // namespace kavri::output
