// The files `kavri index` writes for one input: where they go, and writing them so that they appear complete or not at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/index_options.h"
#include "output/index_report.h"
#include "staging/staged_file.h"
#include "scan/scan_analysis.h"

namespace kavri::app {

struct OutputFiles {
  std::filesystem::path directory;
  std::string name;  // the input's file name without its extension
  std::filesystem::path longOutput, condensed, json;
  std::filesystem::path svg, html;  // the stick plot and the page that shows it
  std::filesystem::path cif;        // with --export cif, else empty
  int cifCandidate = 1;             // the rank of the candidate exported
  std::filesystem::path peakList;   // NAME.peaks.csv: the peaks found in a scan (empty for a peak list)
};

OutputFiles outputFilesFor(const std::string& input, const IndexOptions& options);

// The five files, the search's two first, and NAME.cif when exported.
std::vector<std::filesystem::path> outputPathsOf(const OutputFiles& files);

// Creates the output folder; refuses when an output file would be the input.
void prepareOutput(const std::string& input, const OutputFiles& files);

// The five files under temporary names in the output folder: the search
// writes the long and condensed output into the first two, the result
// files follow; nothing takes the real names before the set is complete.
struct StagedOutput {
  staging::StagedFile longOutput, condensed, json, svg, html;
  std::optional<staging::StagedFile> cif;       // with --export cif
  std::optional<staging::StagedFile> peakList;  // NAME.peaks.csv, for a scan
  int cifCandidate = 1;
};

// Throws input::InputError naming the file when a temporary cannot be made.
StagedOutput stageOutput(const OutputFiles& files);

// Writes the files made from the finished report (the search wrote its
// own), then puts the set in place: the old NAME.json, .svg and .html go
// first, NAME.json comes last, so that a NAME.json always stands beside the
// files of its own run. Throws input::InputError naming the file and the
// reason when one cannot be written.
void writeResultFiles(const output::IndexReport& report, StagedOutput& staged);

// NAME.peaks.csv alone, as `kavri peaks` writes it.
void writePeakListFile(const scan::ScanAnalysis& analysis, const std::filesystem::path& path);

}  // namespace kavri::app
