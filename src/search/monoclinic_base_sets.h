// The list of base-line sets of the general monoclinic test.
#pragma once

#include "report/report_streams.h"

namespace kavri {

constexpr int monoclinicBaseSetCount = 7;

// Delivers set baseSetPosition into baseLines[1..4] and advances the position;
// sets the position to 0 when no set is left (sets 4 to 7 only up to MONOSET).
// SELECT above 5 puts that line first in sets 1 to 3. Sets 4 to 7 are
// announced on the long and the condensed output.
void nextMonoclinicBaseSet(int (&baseLines)[5], int& baseSetPosition, int SELECT, int MONOSET,
                           ReportStreams& report);

}  // namespace kavri
