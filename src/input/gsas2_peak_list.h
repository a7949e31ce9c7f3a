// GSAS-II's "Export Peak List" text: per histogram a block with its name, wavelength, column header and peaks.
#pragma once

#include <string>
#include <vector>

#include "input/peaks_as_read.h"
#include "input/read_options.h"

namespace kavri::input {

// Whether a comment line is such a block's header ("#  pos  dsp  esd  int ...").
bool isGsas2PeakHeader(std::string_view line);

// Reads one block (--block, else the first): the position from the pos
// column (2θ; --unit d takes the dsp column), the intensity from int, the
// wavelength from "#wavelength = ...". A time-of-flight block (alp and bet
// columns) is refused: its positions are times of flight, not angles.
PeaksAsRead readGsas2PeakList(const std::string& path, const std::vector<std::string>& lines,
                              const ReadOptions& options);

}  // namespace kavri::input
