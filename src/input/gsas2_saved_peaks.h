// The peaks GSAS-II saves from its peak-fitting window (.pkslst): one bracketed list per peak.
#pragma once

#include <string>
#include <vector>

#include "input/peaks_as_read.h"

namespace kavri::input {

// Whether the lines are such a file: its first line, or a first peak line in brackets.
bool looksLikeGsas2SavedPeaks(const std::vector<std::string>& lines);

// Each peak is [position, flag, intensity, flag, sig, flag, gam, flag], the
// flags True or False; positions are 2θ in degrees. The file holds no
// wavelength.
PeaksAsRead readGsas2SavedPeaks(const std::string& path, const std::vector<std::string>& lines);

}  // namespace kavri::input
