// Bruker .brml files (DIFFRAC.SUITE): a zip archive whose Experiment0/RawData0.xml holds the scan as <Datum> rows.
#pragma once

#include <string>
#include <vector>

#include "scan/measured_scan.h"

namespace kavri::scan {

// Whether the archive's members make a .brml (a RawData*.xml member).
bool isBrukerBrml(const std::vector<std::string>& memberNames);

// Reads the first RawData member: each <Datum> is a comma-separated row
// whose last value is the count and whose 2θ is the column that starts at
// the TwoTheta axis's <Start> (the third when the file names no start);
// the wavelengths, ratio and anode from the tube's <WaveLengthAlpha1>,
// <WaveLengthAlpha2>, <WaveLengthRatio> and <TubeMaterial>. Throws
// input::InputError naming the file and the member.
MeasuredScan readBrukerBrml(const std::string& path, const std::string& bytes,
                            const std::vector<std::string>& memberNames);

}  // namespace kavri::scan
