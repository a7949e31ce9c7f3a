// Rigaku .ras scans: text, *RAS_HEADER_START ... *RAS_INT_START ... *RAS_INT_END.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scan/measured_scan.h"

namespace kavri::scan {

bool looksLikeRigakuRas(std::string_view text);

// The header's *HW_XG_WAVE_LENGTH_ALPHA1, _ALPHA2, *HW_XG_TARGET_NAME, and
// the points between *RAS_INT_START and *RAS_INT_END: 2θ, the count and
// the attenuator's factor, the intensity being count × factor. Throws
// input::InputError naming the line.
MeasuredScan readRigakuRas(const std::string& path, std::string_view text);

// Shared with the .rasx reader, whose Profile member holds the same rows:
// text without blanks and quotes around it, and one row of 2θ, the count
// and an optional attenuator factor (throws input::InputError at the line).
std::string_view trimmedRigakuText(std::string_view text);
void takeRigakuPoint(const std::string& path, int lineNumber, std::string_view line, MeasuredScan& scan);

}  // namespace kavri::scan
