// The page's table of the peaks found in a scan: position, e.s.d., height, area, FWHM, flag, and whether the best cell indexes each.
#pragma once

#include "output/index_report.h"
#include "plot/markup_writer.h"

namespace kavri::plot {

// Nothing when the report has no scan.
void writeScanPeaks(MarkupWriter& w, const output::IndexReport& report);

}  // namespace kavri::plot
