// The peaks found in a scan as a table: NAME.peaks.csv (which `kavri index` reads back as a peak list) and the console's.
#pragma once

#include <iosfwd>
#include <string>

#include "scan/scan_analysis.h"

namespace kavri::output {

// Comment lines naming the scan and the wavelength ("# wavelength = ..."),
// then "2theta,esd,area,height,fwhm,flag" and one row per peak: the Kα1
// position and its e.s.d. in degrees, the area (counts·degrees, the
// intensity a re-read takes), the height in counts, the FWHM in degrees and
// the flag (empty for a sound peak).
std::string peakListCsvOf(const scan::ScanAnalysis& analysis);

// The same peaks in aligned columns, for `kavri peaks`.
void writePeakTable(std::ostream& out, const scan::ScanAnalysis& analysis);

}  // namespace kavri::output
