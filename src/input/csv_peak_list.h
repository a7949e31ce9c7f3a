// Peak tables saved by spreadsheets as CSV: a header row, fields separated by commas (or semicolons with decimal commas).
#pragma once

#include <string>
#include <vector>

#include "input/peaks_as_read.h"
#include "input/read_options.h"

namespace kavri::input {

// The separator is the header's: a semicolon when it has one, else a
// comma, else a tab. Fields may be quoted ("2Theta","Intensity"); a field
// is taken whole, so an empty one is no intensity, and a decimal comma
// ("27,446" quoted, or under semicolons) reads as a point. Comments and a
// title line before the header are taken as in plain lists.
PeaksAsRead readCsvPeakList(const std::string& path, const std::vector<std::string>& lines,
                            const ReadOptions& options);

}  // namespace kavri::input
