// Plain peak lists: one peak per line, the position first, separated by blanks, tabs, commas or semicolons.
#pragma once

#include <string>
#include <vector>

#include "input/peaks_as_read.h"
#include "input/read_options.h"

namespace kavri::input {

// Lines starting with # or ! are comments (the first is the title; one may
// state the wavelength; one made only of column names is a header); blank
// lines do not count. Before the first peak one title line and one header
// row may stand; every other line is a peak. Semicolons between fields make
// commas decimal commas, and so do numbers like 27,446 between blanks.
PeaksAsRead readPlainPeakList(const std::string& path, const std::vector<std::string>& lines,
                              const ReadOptions& options);

}  // namespace kavri::input
