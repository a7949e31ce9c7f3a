// Text scans: columns of 2θ, counts and an optional e.s.d. (.xy, .xye, .csv), or 2θ-count pairs repeated along a line (.PRN).
#pragma once

#include <string>
#include <string_view>

#include "scan/measured_scan.h"

namespace kavri::scan {

// How the numbers of a text scan are laid out.
enum class ColumnLayout { twoThetaCounts, twoThetaCountsEsd, pairsAlongLines };

// Reads the points of a text scan. Lines of text before the data (a header,
// # or ! comments) are allowed, and a wavelength stated there is taken; a
// first line holding one number between 0.05 and 20 is the wavelength, as
// DASH writes .xye files. Throws input::InputError naming the line of a
// field that is not a number.
MeasuredScan readColumnScan(const std::string& path, std::string_view text);

}  // namespace kavri::scan
