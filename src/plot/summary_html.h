// The page of a batch (DIR/summary.html): one row per input file with its best cell and a link to its own page.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "output/file_summary.h"

namespace kavri::plot {

// The page, for a summary.html in the folder `directory` (the links to the
// per-file pages are relative to it).
std::string summaryHtmlOf(const std::vector<output::FileSummary>& files, const std::filesystem::path& directory);

}  // namespace kavri::plot
