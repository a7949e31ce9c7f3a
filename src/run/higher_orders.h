// Higher orders among the first lines: adjusting a line to its own higher order, removing the orders.
#pragma once

#include "core/observed_pattern.h"
#include "core/run_parameters.h"
#include "report/report_streams.h"

namespace kavri {

// The copies of USE and IQ that follow the line count when lines are removed.
struct TestLineCopies {
  int use = 0;
  int iq = 0;
};

// With IDIV not 0, moves each of the first seven lines onto a quarter, ninth
// or sixteenth of a later line that matches 4, 9 or 16 times it; then keeps
// all lines in fullSst and removes from the first seven every line that is
// such a higher order of an earlier one, announcing each removal. deletedLines
// counts the removals while it runs and is 0 again on return.
void checkBaseLines(ReportStreams& report, ObservedPattern& pattern, const RunParameters& params,
                    TestLineCopies& copies, int& deletedLines);

}  // namespace kavri
