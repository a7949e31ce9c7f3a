// Where the parts of the stick plot go: the header, the legend and one panel per candidate shown, in SVG pixels.
#include "plot/plot_layout.h"

#include <algorithm>

#include "plot/scan_panel.h"

namespace kavri::plot {
namespace {

constexpr double plotWidth = 960.0;
constexpr double leftMargin = 78.0, rightMargin = 24.0;
constexpr double headerHeight = 58.0, legendHeight = 30.0;
constexpr double captionHeight = 44.0;
constexpr double labelBand = 44.0;     // room for the rotated hkl labels above the strongest line
constexpr double calculatedStrip = 16.0;
constexpr double residualGap = 6.0;
constexpr double axisNumbersHeight = 24.0;
constexpr double panelGap = 16.0;
constexpr double axisTitleHeight = 26.0;

// The best candidate's panel is the large one.
struct PanelSize {
  double sticks, residuals;
};
constexpr PanelSize largePanel{230.0, 64.0};
constexpr PanelSize smallPanel{120.0, 50.0};

// Stacks the parts downwards, each placed from the bottom of the one above. A large panel with a
// candidate at top 88 has its sticks from 132 to 362, calculated lines to 378, residuals from 384
// to 448 and axis numbers at 464. Without a candidate the lower strips have height 0 and the
// numbers move up under the sticks.
Panel panelAt(double top, const verdict::Candidate* candidate, bool large) {
  const PanelSize size = large ? largePanel : smallPanel;
  const double width = plotWidth - leftMargin - rightMargin;
  Panel panel;
  panel.candidate = candidate;
  panel.labelled = large && candidate != nullptr;
  panel.captionTop = top;
  panel.sticks = {leftMargin, top + captionHeight, width, size.sticks};
  // The strongest line stops short of the box's top: 186 of 230 pixels when hkl labels need room,
  // otherwise all but 8 pixels.
  panel.stickHeight = size.sticks - (panel.labelled ? labelBand : 8.0);
  panel.calculated = {leftMargin, panel.sticks.bottom(), width, candidate != nullptr ? calculatedStrip : 0.0};
  const double residualTop = panel.calculated.bottom() + (candidate != nullptr ? residualGap : 0.0);
  panel.residuals = {leftMargin, residualTop, width, candidate != nullptr ? size.residuals : 0.0};
  panel.axisNumbers = panel.residuals.bottom() + 16.0;
  return panel;
}

double panelBottom(const Panel& panel) { return panel.residuals.bottom() + axisNumbersHeight; }

}  // namespace

PlotLayout plotLayoutOf(const output::IndexReport& report) {
  PlotLayout layout;
  layout.width = plotWidth;
  layout.legendTop = headerHeight;
  // These point into the report and are handed on to the panels, so the report must outlive the
  // layout.
  std::vector<const verdict::Candidate*> shown;
  const auto& candidates = report.verdict.candidates;
  for (std::size_t i = 0; i < candidates.size() && i < static_cast<std::size_t>(candidatesShown); ++i) {
    shown.push_back(&candidates[i]);
  }
  layout.axis = positionAxisOf(report.data, shown);
  // A scan is measured in 2θ, so its ends can widen the axis only when the axis is not in d
  // spacing. Taking front() and back() as the ends relies on ascending angles.
  if (report.scan && !report.scan->scan.twoTheta.empty() && !layout.axis.dSpacing) {
    // The whole scan in view: the stick panels share its range.
    layout.axis.left = std::min(layout.axis.left, report.scan->scan.twoTheta.front());
    layout.axis.right = std::max(layout.axis.right, report.scan->scan.twoTheta.back());
  }
  // Built after the widening, so that sticks and scan share the final range.
  layout.x = {layout.axis.left, layout.axis.right, leftMargin, plotWidth - rightMargin};

  double top = headerHeight + legendHeight;
  layout.scanTop = top;
  // Adds 0 without a scan, and the first panel then starts at 88.
  top += scanPanelHeight(report);
  // The null entry asks for one panel of observed lines alone. It is added only after
  // positionAxisOf() has been given the real candidates.
  if (shown.empty()) shown.push_back(nullptr);
  for (const verdict::Candidate* candidate : shown) {
    // The list of panels is still empty for the first candidate only, which makes that one large.
    layout.panels.push_back(panelAt(top, candidate, layout.panels.empty()));
    top = panelBottom(layout.panels.back()) + panelGap;
  }
  // The loop leaves a gap after the last panel too; it is taken back here and in the height.
  layout.axisTitle = top - panelGap + 18.0;
  layout.height = top - panelGap + axisTitleHeight;
  return layout;
}

}  // namespace kavri::plot
