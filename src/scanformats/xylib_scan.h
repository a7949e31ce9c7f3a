// Scans in the formats xylib reads (Bruker RAW and UXD, PANalytical XRDML, Philips RD and UDF, Rigaku DAT, Sietronics CPI, DBWS, pdCIF, ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scan/measured_scan.h"

namespace kavri::scan {

// xylib's name of the format of the bytes when it is one of the formats
// above (not its fallback of plain text columns), else nullopt.
std::optional<std::string> xylibFormatOf(const std::string& path, std::string_view bytes);

// Reads the first block with xylib: its first column as 2θ, its second as
// the counts, and the wavelengths, ratio and anode of its metadata. Throws
// input::InputError with xylib's reason for a file it cannot read.
MeasuredScan readXylibScan(const std::string& path, const std::string& bytes, const std::string& format);

}  // namespace kavri::scan
