// The scan above the stick panels: measured counts, background, fitted profile, difference, found peaks and the best cell's lines.
#include "plot/scan_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "output/value_format.h"
#include "plot/plot_style.h"
#include "plot/scan_peak_lines.h"
#include "plot/stick_pattern.h"

namespace kavri::plot {
namespace {

// scanPanelHeight() adds these up (314 pixels) and drawScanPanel() places the parts by them, so a
// new strip has to enter both.
constexpr double captionHeight = 22.0;
constexpr double curveHeight = 190.0;
constexpr double peakStrip = 14.0;       // the marks of the found peaks
constexpr double calculatedStrip = 14.0;  // the best cell's lines
constexpr double differenceHeight = 56.0;
constexpr double gapAfter = 18.0;

constexpr const char* measuredColour = "#000000";
constexpr const char* backgroundColour = "#009E73";  // Okabe & Ito's bluish green
constexpr const char* fittedColour = "#0072B2";
constexpr const char* differenceColour = "#666666";

// Appends without replacing: a name present in both lists would be written twice, which XML does
// not allow in one tag.
Attributes with(Attributes attributes, const Attributes& more) {
  attributes.insert(attributes.end(), more.begin(), more.end());
  return attributes;
}

void textAt(MarkupWriter& w, double x, double y, std::string_view content, const Attributes& style) {
  w.element("text", with({{"x", number(x)}, {"y", number(y)}}, style), content);
  // element() writes no line end of its own.
  w.markup("\n");
}

// One curve as a path, at most a minimum and a maximum per pixel column:
// a scan of 10 000 points draws as some 1800 path points and looks the same.
std::string curvePath(const std::vector<double>& twoTheta, const std::vector<double>& values, const LinearScale& x,
                      const LinearScale& y) {
  std::string path;
  // Lists of unequal length are drawn up to the end of the shorter one.
  const std::size_t n = std::min(twoTheta.size(), values.size());
  auto add = [&](double px, double py) {
    path += path.empty() ? 'M' : 'L';
    path += number(px) + " " + number(py);
  };
  std::size_t i = 0;
  while (i < n) {
    // Neighbouring points whose x falls in the same whole pixel form one run, drawn at that
    // pixel's left edge.
    const double column = std::floor(x(twoTheta[i]));
    double low = values[i], high = values[i], first = values[i], last = values[i];
    std::size_t j = i + 1;
    while (j < n && std::floor(x(twoTheta[j])) == column) {
      low = std::min(low, values[j]);
      high = std::max(high, values[j]);
      last = values[j];
      ++j;
    }
    // The run's first point decides for the whole run whether it lies on the axis.
    if (x.contains(twoTheta[i])) {
      add(column, y(first));
      // With one or two points, first and last already cover the extremes. A run of 5, 2, 9, 6 is
      // drawn as 5, 9, 2, 6: all at one x, so the order of high and low does not change the
      // vertical stroke, while first and last join it to the neighbouring columns.
      if (j - i > 2) {
        add(column, y(high));
        add(column, y(low));
      }
      add(column, y(last));
    }
    // j is at least i + 1, so the loop moves on even when a point stands alone in its column.
    i = j;
  }
  return path;
}

void drawCurve(MarkupWriter& w, const std::string& path, const char* colour, double width, const char* dashes) {
  // No point fell inside the axis, so no path element is written.
  if (path.empty()) return;
  Attributes style{{"d", path}, {"fill", "none"}, {"stroke", colour}, {"stroke-width", number(width, 2)},
                   {"stroke-linejoin", "round"}};
  if (dashes) style.emplace_back("stroke-dasharray", dashes);
  w.empty("path", style);
}

// Draws a sample line of 18 pixels and its words, then moves x past them by the estimated text
// width and a gap, so that successive calls set the items side by side. The sample lies 4 pixels
// above the baseline, at about the middle of the letters.
void legendItem(MarkupWriter& w, double& x, double y, const char* colour, const char* dashes, std::string_view words) {
  Attributes style{{"x1", number(x)}, {"y1", number(y - 4)}, {"x2", number(x + 18)}, {"y2", number(y - 4)},
                   {"stroke", colour}, {"stroke-width", "2"}};
  if (dashes) style.emplace_back("stroke-dasharray", dashes);
  w.empty("line", style);
  textAt(w, x + 23, y, words, textStyleOf(TextRole::legend));
  x += 23 + textWidth(words, legendFontSize) + 18;
}

// The found peaks the best cell leaves unindexed.
std::vector<bool> unindexedPeaks(const output::IndexReport& report, const std::vector<int>& lines) {
  // Everything starts as false, and stays so when there is no best cell to judge by.
  std::vector<bool> unindexed(lines.size(), false);
  const verdict::Candidate* best = report.verdict.best();
  if (!best) return unindexed;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int line = lines[k];
    // The number of an observed line also serves as index into the cell's matches. A peak without
    // a line has -1 and stays false here; drawPeakMarks() treats it as a case of its own. The
    // range is tested before the cast to an unsigned index.
    unindexed[k] = line >= 0 && line < static_cast<int>(best->fit.matches.size()) &&
                   !best->fit.matches[static_cast<std::size_t>(line)].indexed;
  }
  return unindexed;
}

void drawPeakMarks(MarkupWriter& w, const output::IndexReport& report, const LinearScale& x, double top) {
  const std::vector<peaks::FoundPeak>& found = report.scan->search.peaks;
  // linesOfPeaks() gives one entry per found peak in the same order, so k serves found, lines and
  // unindexed alike.
  const std::vector<int> lines = linesOfPeaks(report);
  const std::vector<bool> unindexed = unindexedPeaks(report, lines);
  w.open("g");
  for (std::size_t k = 0; k < found.size(); ++k) {
    const peaks::FoundPeak& p = found[k];
    if (!x.contains(p.twoTheta)) continue;
    const double px = x(p.twoTheta);
    // Negative means that no observed line lies within 0.02° of the peak.
    const bool left = lines[k] < 0;
    const LineStyle& style = unindexed[k] ? unindexedStyle : indexedStyle;
    Attributes stroke = strokeOf(style);
    // Grey replaces the style chosen above, which for such a peak would be that of an indexed
    // line.
    if (left) stroke = {{"stroke", "#999999"}, {"stroke-width", "1.2"}};
    // Opened as an element with content rather than written with empty(), because the title inside
    // it is what SVG viewers show as a tooltip.
    w.open("line", with({{"x1", number(px)}, {"y1", number(top + 2)}, {"x2", number(px)}, {"y2", number(top + peakStrip - 2)}},
                        stroke));
    std::string tip = "peak " + std::to_string(k + 1) + ": 2θ " + output::fixed(p.twoTheta, 4) + "° (" +
                      output::fixed(p.twoThetaEsd, 4) + "), FWHM " + output::fixed(p.fwhm, 3) + "°";
    // An empty flag name adds nothing to the tip.
    if (const char* flag = scan::flagName(p.flag); *flag) tip += ", " + std::string(flag);
    if (left) tip += ", not indexed (left out of the search)";
    if (unindexed[k]) tip += ", not indexed by the best cell";
    w.element("title", {}, tip);
    w.close("line");
    if (unindexed[k]) {
      w.empty("circle", markerOf(px, top + 2));
      // The number counts from 1 and is the same as in the tooltip, so that label and tip name the
      // same peak.
      textAt(w, px + 3, top - 2, "peak " + std::to_string(k + 1), textStyleOf(TextRole::unindexedLabel));
    }
  }
  w.close("g");
}

void drawCalculatedLines(MarkupWriter& w, const output::IndexReport& report, const PositionAxis& axis,
                         const LinearScale& x, double top) {
  const verdict::Candidate* best = report.verdict.best();
  if (!best) return;
  std::string path;
  // Left of the picture, where the layout's x scale starts at 78, so the first line is not taken
  // for a repeat.
  double last = -1.0;
  for (const double position : candidatePattern(report.data, *best, axis).calculated) {
    if (!x.contains(position)) continue;
    // Positions snap to half pixels: 100.2 becomes 100 and 100.3 becomes 100.5. Lines that land on
    // the same half pixel as the one before are skipped, which keeps the path short where
    // calculated lines crowd together.
    const double px = std::round(2.0 * x(position)) / 2.0;
    if (px == last) continue;
    // All marks go into one path, each as a move and a vertical stroke, instead of one element per
    // line.
    path += "M" + number(px) + " " + number(top + 2) + "V" + number(top + calculatedStrip - 2);
    last = px;
  }
  if (!path.empty()) w.empty("path", with({{"d", path}, {"fill", "none"}}, strokeOf(calculatedStyle)));
}

}  // namespace

double scanPanelHeight(const output::IndexReport& report) {
  // The same condition under which plotLayoutOf() widens the axis to the scan, apart from the
  // d-spacing case. The 0 also tells drawScanPanel() to draw nothing.
  if (!report.scan || report.scan->scan.twoTheta.empty()) return 0.0;
  return captionHeight + curveHeight + peakStrip + calculatedStrip + differenceHeight + gapAfter;
}

void drawScanPanel(MarkupWriter& w, const output::IndexReport& report, const PositionAxis& axis, const LinearScale& x,
                   double top) {
  // Has to come before the dereference below: past this point the scan exists and has at least one
  // angle.
  if (scanPanelHeight(report) == 0.0) return;
  const scan::ScanAnalysis& a = *report.scan;
  const std::vector<double>& tt = a.scan.twoTheta;
  const std::vector<double>& counts = a.scan.counts;
  const std::vector<double>& background = a.search.curves.background;
  const std::vector<double>& fitted = a.search.curves.fitted;
  // Background and fit are drawn only when both have one value per scan point; otherwise the panel
  // shows the measured counts without the difference curve. As the scan is not empty, this also
  // means that the background has a minimum to take further down.
  const bool curves = background.size() == tt.size() && fitted.size() == tt.size();
  w.open("g");
  // Each legendItem() call moves this on to the place of the next item.
  double legendX = x.start;
  const double legendY = top + 14;
  legendItem(w, legendX, legendY, measuredColour, nullptr, "measured scan");
  if (curves) {
    legendItem(w, legendX, legendY, backgroundColour, "6 3", "background");
    legendItem(w, legendX, legendY, fittedColour, nullptr, "fitted profile");
    legendItem(w, legendX, legendY, differenceColour, nullptr, "measured − fitted");
  }
  const double curveTop = top + captionHeight;
  // The result is dereferenced at once, so counts must hold at least one value.
  double low = *std::min_element(counts.begin(), counts.end());
  double high = *std::max_element(counts.begin(), counts.end());
  if (curves) low = std::min(low, *std::min_element(background.begin(), background.end()));
  // A flat scan would give a scale without span; counts that are all 7 are drawn on a range from 7
  // to 8.
  if (!(high > low)) high = low + 1.0;
  // SVG y grows downwards, so the low end is at the bottom edge. The range gets 5 % of headroom:
  // with counts from 0 to 1000 it ends at 1050, and the highest point stays about 9 pixels below
  // the frame.
  const LinearScale y{low, high + 0.05 * (high - low), curveTop + curveHeight, curveTop};
  w.empty("rect", {{"x", number(x.start)}, {"y", number(curveTop)}, {"width", number(x.end - x.start)},
                   {"height", number(curveHeight)}, {"fill", "none"}, {"stroke", "#bbbbbb"}});
  // SVG paints later elements over earlier ones, so background and fit lie on top of the measured
  // curve.
  drawCurve(w, curvePath(tt, counts, x, y), measuredColour, 0.8, nullptr);
  if (curves) {
    drawCurve(w, curvePath(tt, background, x, y), backgroundColour, 1.4, "6 3");
    drawCurve(w, curvePath(tt, fitted, x, y), fittedColour, 1.0, nullptr);
  }
  // The label gives the highest count itself, without the headroom, and its baseline is 10 pixels
  // down so that the digits stay beside the frame.
  textAt(w, x.start - 7, curveTop + 10, output::fixed(high, 0), with(textStyleOf(TextRole::number), {{"text-anchor", "end"}}));
  textAt(w, x.start - 7, curveTop + curveHeight, output::fixed(low, 0), with(textStyleOf(TextRole::number), {{"text-anchor", "end"}}));
  const double peaksTop = curveTop + curveHeight;
  drawPeakMarks(w, report, x, peaksTop);
  drawCalculatedLines(w, report, axis, x, peaksTop + peakStrip);
  if (curves) {
    // The difference strip follows the two strips of marks.
    const double differenceTop = peaksTop + peakStrip + calculatedStrip;
    std::vector<double> difference(tt.size());
    // Starting at 1 keeps the scale from collapsing when the fit is exact, and keeps differences
    // of less than one count from being blown up to full height.
    double largest = 1.0;
    for (std::size_t i = 0; i < tt.size(); ++i) {
      difference[i] = counts[i] - fitted[i];
      largest = std::max(largest, std::fabs(difference[i]));
    }
    // Equal reach on both sides puts zero in the middle of the strip, 28 pixels below its top,
    // where the grey line and the Δ go. A largest difference of 40 gives a range from -40 to 40.
    const LinearScale dy{-largest, largest, differenceTop + differenceHeight, differenceTop};
    w.empty("line", {{"x1", number(x.start)}, {"y1", number(dy(0.0))}, {"x2", number(x.end)}, {"y2", number(dy(0.0))},
                     {"stroke", "#bbbbbb"}});
    drawCurve(w, curvePath(tt, difference, x, dy), differenceColour, 0.8, nullptr);
    textAt(w, x.start - 7, dy(0.0) + 4, "Δ", with(textStyleOf(TextRole::number), {{"text-anchor", "end"}}));
  }
  w.close("g");
}

}  // namespace kavri::plot
