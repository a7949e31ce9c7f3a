// Reduced and conventional cell of a monoclinic or triclinic solution.
#pragma once

#include "core/quadratic_form.h"
#include "report/report_streams.h"

namespace kavri {

// Writes the reduction report (condensed, then long output file) for the
// cell a, b, c (Å), alpha, beta, gamma (degrees) and replaces the six values
// by the conventional cell.
void reduceCell(ReportStreams& report, CellParameters& cell);

}  // namespace kavri
