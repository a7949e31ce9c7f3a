// Where the parts of the stick plot go: the header, the legend and one panel per candidate shown, in SVG pixels.
#pragma once

#include <vector>

#include "output/index_report.h"
#include "plot/plot_axis.h"
#include "plot/stick_pattern.h"

namespace kavri::plot {

struct Box {
  double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
  double bottom() const { return y + height; }
  double right() const { return x + width; }
};

// One candidate (or the observed lines alone): a caption, the sticks over
// their baseline, the strip of calculated lines below it, the residuals
// and the numbers of the position axis.
struct Panel {
  const verdict::Candidate* candidate = nullptr;  // nullptr: the observed lines alone
  bool labelled = false;   // the first lines carry their hkl
  double captionTop = 0.0;
  Box sticks;              // the sticks stand on its bottom edge
  double stickHeight = 0.0;  // height of the strongest line, below a band for the labels
  Box calculated;          // the tick marks of the calculated lines
  Box residuals;           // height 0 without a candidate
  double axisNumbers = 0.0;  // baseline of the numbers of the position axis
};

struct PlotLayout {
  double width = 0.0, height = 0.0;
  double legendTop = 0.0;
  double scanTop = 0.0;    // the scan panel's top, for a scan (scan_panel.h)
  PositionAxis axis;
  LinearScale x;           // axis values to picture x, the same for every panel
  std::vector<Panel> panels;
  double axisTitle = 0.0;  // baseline of the axis title under the last panel
};

// The best candidate and the next two, or the observed lines alone when
// there is no candidate.
constexpr int candidatesShown = 3;

PlotLayout plotLayoutOf(const output::IndexReport& report);

}  // namespace kavri::plot
