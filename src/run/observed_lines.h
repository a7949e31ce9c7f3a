// Reading the observed lines of the data set: positions and optional intensities.
#pragma once

#include <string_view>

#include "core/observed_pattern.h"
#include "report/report_streams.h"

namespace kavri {

// Reads lines from the input data file until a blank line, a position of zero
// or less, or the end of the file, and fills lineCount, sst (the positions as
// read), intensity and hasIntensities. Lines beyond the table capacity are
// read to find the end of the list but not kept; returns how many were passed over.
int readObservedLines(ReportStreams& report, ObservedPattern& pattern);

// A decimal number in the usual free forms: optional sign, digits with an
// optional point, optional exponent (E or D). False for anything else and
// for a value that a float cannot hold.
bool readFreeNumber(std::string_view text, float& value);

}  // namespace kavri
