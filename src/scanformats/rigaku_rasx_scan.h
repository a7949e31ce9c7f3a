// Rigaku .rasx scans: a zip of Profile*.txt (the points) and the measurement conditions' XML.
#pragma once

#include <string>
#include <vector>

#include "scan/measured_scan.h"

namespace kavri::scan {

// Whether the archive's members make a .rasx (a Profile*.txt member).
bool isRigakuRasx(const std::vector<std::string>& memberNames);

MeasuredScan readRigakuRasx(const std::string& path, const std::string& bytes,
                            const std::vector<std::string>& memberNames);

}  // namespace kavri::scan
