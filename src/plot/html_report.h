// The page of one result (NAME.html): settings, ranked candidates, the best cell, the stick plot and its lines.
#pragma once

#include <string>

#include "output/index_report.h"

namespace kavri::plot {

// A self-contained page: its style inline, the picture inline, no script
// and nothing fetched; written as XML so that any XML parser reads it.
std::string htmlReportOf(const output::IndexReport& report);

}  // namespace kavri::plot
