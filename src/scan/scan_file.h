// Reading a scan from a file of any format kavri knows, told apart by its content.
#pragma once

#include <string>

#include "scan/measured_scan.h"

namespace kavri::scan {

// In this order: a zip archive (.brml, .rasx), a Rigaku .ras, a GSAS raw
// file (a BANK line), a format xylib tells by its content (RAW, XRDML, UDF,
// ...), else text columns. The scan is checked (scan_checks.h). Throws
// input::InputError naming the file and the fault.
MeasuredScan readScan(const std::string& path);

// The same on bytes already read.
MeasuredScan readScanFrom(const std::string& path, const std::string& bytes);

// "a Bruker RAW scan", "a GSAS raw scan", ... for the reading summary.
std::string scanFormatDescription(const std::string& format);

// Whether the bytes are a scan rather than a peak list, and why, for the
// note the reading summary shows: any binary or archive format, and text of
// many points on a regular step.
struct ScanOrPeakList {
  bool isScan = false;
  std::string reason;  // "7251 points from 5° to 150° on a regular step of 0.02°"
};
ScanOrPeakList tellScanFromPeakList(const std::string& path, const std::string& bytes);

}  // namespace kavri::scan
