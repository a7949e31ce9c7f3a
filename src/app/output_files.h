// The files `kavri index` writes for one input: where they go and writing the result files.
#pragma once

#include <filesystem>
#include <string>

#include "app/index_options.h"
#include "output/index_report.h"
#include "scan/scan_analysis.h"

namespace kavri::app {

struct OutputFiles {
  std::filesystem::path directory;
  std::string name;  // the input's file name without its extension
  std::filesystem::path longOutput, condensed, json;
  std::filesystem::path svg, html;  // the stick plot and the page that shows it
  std::filesystem::path peakList;   // NAME.peaks.csv: the peaks found in a scan
};

OutputFiles outputFilesFor(const std::string& input, const IndexOptions& options);

// Creates the output folder; refuses when an output file would be the input.
void prepareOutput(const std::string& input, const OutputFiles& files);

// The files made from the finished report (the search wrote its own), and
// NAME.peaks.csv for a scan.
void writeResultFiles(const output::IndexReport& report, const OutputFiles& files);

// NAME.peaks.csv alone, as `kavri peaks` writes it.
void writePeakListFile(const scan::ScanAnalysis& analysis, const std::filesystem::path& path);

}  // namespace kavri::app
