// The files `kavri index` writes for one input: where they go and writing the result files.
#pragma once

#include <filesystem>
#include <string>

#include "app/index_options.h"
#include "output/index_report.h"

namespace kavri::app {

struct OutputFiles {
  std::filesystem::path directory;
  std::string name;  // the input's file name without its extension
  std::filesystem::path longOutput, condensed, json;
  std::filesystem::path svg, html;  // the stick plot and the page that shows it
  std::filesystem::path cif;        // with --export cif, else empty
  int cifCandidate = 1;             // the rank of the candidate exported
};

OutputFiles outputFilesFor(const std::string& input, const IndexOptions& options);

// Creates the output folder; refuses when an output file would be the input.
void prepareOutput(const std::string& input, const OutputFiles& files);

// The files made from the finished report (the search wrote its own).
void writeResultFiles(const output::IndexReport& report, const OutputFiles& files);

}  // namespace kavri::app
