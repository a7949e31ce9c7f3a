// Rigaku scans: .ras text (*RAS_HEADER_START ... *RAS_INT_START) and .rasx (a zip of Profile*.txt and the conditions' XML).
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

// Whether the archive's members make a .rasx (a Profile*.txt member).
bool isRigakuRasx(const std::vector<std::string>& memberNames);

MeasuredScan readRigakuRasx(const std::string& path, const std::string& bytes,
                            const std::vector<std::string>& memberNames);

}  // namespace kavri::scan
