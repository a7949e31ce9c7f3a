// GSAS raw files of constant-wavelength scans (.gsa, .gss, .fxye, .raw, .XRA): a BANK line, then STD, ESD, ALT or FXYE records.
#pragma once

#include <string>
#include <string_view>

#include "scan/measured_scan.h"

namespace kavri::scan {

// Whether a line of the text's first lines starts with "BANK".
bool looksLikeGsasRaw(std::string_view text);

// Reads the first bank. The BANK line gives the number of points, the
// binning (CONST: start and step in centidegrees 2θ) and the record type:
// STD (ten counts of 8 columns each, a count of counters in the first two),
// ESD (five pairs of count and e.s.d.), ALT (four groups of position,
// count and e.s.d. of 8, 7 and 5 columns) or FXY/FXYE (free format,
// positions in centidegrees). Throws input::InputError naming the line.
MeasuredScan readGsasRawScan(const std::string& path, std::string_view text);

}  // namespace kavri::scan
