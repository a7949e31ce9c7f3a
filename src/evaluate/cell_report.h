// The cell blocks of an evaluation: the refined cell with its deviations, or the cell of an unrefined form.
#pragma once

#include "evaluate/refinement.h"
#include "report/report_streams.h"

namespace kavri {

// Each parameter followed by its standard deviation, with the line counts of the fit.
void writeRefinedCellBlock(ReportStreams& report, Channel channel, const RefinedCell& refined,
                           int lineCount);

// " Not refined unit cell " and the cell (angles in degrees) without deviations.
void writeUnrefinedCell(ReportStreams& report, Channel channel, const CellParameters& cell);

}  // namespace kavri
