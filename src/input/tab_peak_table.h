// Peak tables exported with tabs between the columns and blanks inside the column names (HighScore: "Pos. [°2Th.]", "Height [cts]").
#pragma once

#include <string>
#include <vector>

#include "input/peaks_as_read.h"
#include "input/read_options.h"

namespace kavri::input {

// Whether the first line that is neither blank nor a comment is a header
// whose tab-separated names hold blanks ("FWHM Left [°2Th.]"): split at
// its blanks it would not line up with the rows.
bool isTabSeparatedTable(const std::vector<std::string>& lines);

// The table split at its tabs only; a field with a comma and no point is a
// decimal comma (the localised exports write 27,4460); a name with 2θ in
// its unit ("Pos. [°2Th.]") names the 2θ column. Throws InputError.
PeaksAsRead readTabPeakTable(const std::string& path, const std::vector<std::string>& lines,
                             const ReadOptions& options);

}  // namespace kavri::input
