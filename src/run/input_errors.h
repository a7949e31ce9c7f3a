// The ways reading a data set can fail for good: a file that ends too soon, an invalid card, data refused.
#pragma once

#include <string_view>

#include "report/report_streams.h"

namespace kavri {

// The input data file ended before `expected`: the message goes to the
// console and both output files, then the run ends as an error.
[[noreturn]] void endAtEndOfInput(ReportStreams& report, std::string_view expected);

// Data the search cannot work with: the free-form message goes to the
// console, the long and the condensed output file, then the run ends as an error.
[[noreturn]] void refuseDataSet(ReportStreams& report, std::string_view message);

// An invalid control card: the three-line error block goes to the long and
// the condensed output file, then the run ends as an error.
[[noreturn]] void rejectControlCards(ReportStreams& report);

}  // namespace kavri
