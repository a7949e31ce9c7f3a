// The scan above the stick panels: measured counts, background, fitted profile, difference, found peaks and the best cell's lines.
#pragma once

#include "output/index_report.h"
#include "plot/markup_writer.h"
#include "plot/plot_axis.h"
#include "plot/stick_pattern.h"

namespace kavri::plot {

// Height of the scan panel in SVG pixels (0 when the report has no scan).
double scanPanelHeight(const output::IndexReport& report);

// Draws the panel from `top`, on the x scale of the stick panels. The
// found peaks are marked under the curve; those the best cell leaves
// unindexed carry the unindexed lines' mark and number, and the best
// cell's calculated lines stand in a strip below.
void drawScanPanel(MarkupWriter& w, const output::IndexReport& report, const PositionAxis& axis, const LinearScale& x,
                   double top);

}  // namespace kavri::plot
