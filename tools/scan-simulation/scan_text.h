// Scans as text for the simulation and the test tools: .xy/.xye columns, 2θ/count pairs, GSAS STD, and the truth file.
#pragma once

#include <string>
#include <vector>

#include "peaks/scan.h"
#include "scan-simulation/scan_simulation.h"

namespace kavri::simulation {

void writeXy(const std::string& path, const peaks::Scan& scan);
void writeXye(const std::string& path, const peaks::Scan& scan);
// "two_theta_ka1,area,height,fwhm,kind" rows, kind one of line, weak, overlap.
void writeTruth(const std::string& path, const std::vector<TrueLine>& lines, const peaks::Radiation& radiation);
std::vector<TrueLine> readTruth(const std::string& path);

// Numbers of a text scan: two or three columns per line (2θ, counts, e.s.d.), or 2θ/count
// pairs repeated along each line; lines that start with '#', '!' or a letter are skipped.
// A GSAS raw file (a "BANK ... CONST ... STD" line, counts in 10 columns, centidegrees) is read as such.
// Throws std::runtime_error naming the file for what it cannot read.
peaks::Scan readTextScan(const std::string& path);

}  // namespace kavri::simulation
