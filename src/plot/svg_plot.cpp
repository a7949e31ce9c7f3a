// The stick plot of a report as SVG: observed lines against the calculated lines of the best candidates (NAME.svg).
#include "plot/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "output/candidate_names.h"
#include "output/value_format.h"
#include "plot/candidate_text.h"
#include "plot/markup_writer.h"
#include "plot/plot_layout.h"
#include "plot/plot_style.h"
#include "plot/scan_panel.h"

namespace kavri::plot {
namespace {

using output::IndexReport;

// Appends without comparing names, so an attribute given in both lists stays in the result twice,
// while XML allows a name once per element. Callers pass position in one list and style in the
// other.
Attributes with(Attributes attributes, const Attributes& more) {
  attributes.insert(attributes.end(), more.begin(), more.end());
  return attributes;
}

void line(MarkupWriter& w, double x1, double y1, double x2, double y2, const Attributes& style) {
  w.empty("line", with({{"x1", number(x1)}, {"y1", number(y1)}, {"x2", number(x2)}, {"y2", number(y2)}}, style));
}

void text(MarkupWriter& w, double x, double y, std::string_view content, const Attributes& style) {
  w.element("text", with({{"x", number(x)}, {"y", number(y)}}, style), content);
  w.markup("\n");
}

// A line of text of the given role that must not run past the width: a
// smaller type when the estimate says it would (a long title, many unindexed lines).
void textWithin(MarkupWriter& w, double x, double y, double width, std::string_view content, TextRole role) {
  // The style is a copy, so a size changed here affects this one text and not the role.
  Attributes style = textStyleOf(role);
  const double size = fontSizeOf(role);
  const double estimate = textWidth(content, size) * (role == TextRole::title ? 1.13 : 1.0);  // bold is wider
  // Overwrites the first attribute, so textStyleOf must put the font size first. The size shrinks
  // in proportion: 20 with an estimate of 1000 for a width of 900 becomes 18. It does not go below
  // 8.
  if (estimate > width) style.front().second = number(std::max(8.0, size * width / estimate));
  text(w, x, y, content, style);
}

// A vertical line from y1 to y2 at x, added to path data.
void appendVertical(std::string& path, double x, double y1, double y2) {
  // Writes "Mx y1Vy2". Both commands are absolute, so any number of such pieces can follow one
  // another in one path element without a separator.
  path += 'M';
  path += number(x);
  path += ' ';
  path += number(y1);
  path += 'V';
  path += number(y2);
}

// Text turned to read upwards, centred on x, starting at y.
void upwardText(MarkupWriter& w, double x, double y, std::string_view content, Attributes style) {
  // Turned by −90° the baseline is vertical and the letters extend to its left. Moving it right by
  // about half a letter's height puts their middle on x; a font size of 10 would move it by 3.5.
  const double centred = x + 0.35 * labelFontSize;
  // The pivot is the text's own starting point, so turning leaves that point in place and the text
  // runs upwards from y.
  style.emplace_back("transform", "rotate(-90 " + number(centred) + " " + number(y) + ")");
  text(w, centred, y, content, style);
}

// The title of a vertical axis, reading upwards, centred on the span from top to bottom.
void verticalTitle(MarkupWriter& w, double x, double top, double bottom, std::string_view content) {
  // The anchor and the pivot are the same point, so the middle of the words stays at half height
  // whatever their length: a span from 100 to 300 centres them on 200.
  const double y = (top + bottom) / 2;
  w.element("text",
            with({{"x", number(x)}, {"y", number(y)}, {"text-anchor", "middle"},
                  {"transform", "rotate(-90 " + number(x) + " " + number(y) + ")"}},
                 textStyleOf(TextRole::axisTitle)),
            content);
  w.markup("\n");
}

std::string positionText(double position, const PositionAxis& axis) {
  return axis.dSpacing ? "d " + output::fixed(position, 4) + " Å" : "2θ " + output::fixed(position, 3) + "°";
}

std::string residualText(double residual, const PositionAxis& axis) {
  return (axis.dSpacing ? "Δd " : "Δ2θ ") + output::fixed(residual, 4) + (axis.dSpacing ? " Å" : "°");
}

// ---- header and legend -------------------------------------------------

void drawHeader(MarkupWriter& w, const IndexReport& report, const PlotLayout& layout) {
  const double x = layout.x.start;
  const double width = layout.x.end - layout.x.start;
  textWithin(w, x, 24, width, report.title.empty() ? "(no title)" : report.title, TextRole::title);
  // Only the name is shown, without its folders, to keep the line short and independent of where
  // the file lies.
  const std::string file = std::filesystem::path(report.inputFile).filename().string();
  std::string about = file + " · " + std::to_string(report.data.lines.size()) + " lines · λ = " +
                      output::fixed(report.data.wavelength, 5) + " Å · ";
  const std::size_t count = report.verdict.candidates.size();
  if (count == 0) {
    about += "no cell found";
  } else {
    about += std::to_string(count) + (count == 1 ? " candidate" : " candidates, best first");
    // With 8 candidates and a limit of 5 the line reads "8 candidates, best first (5 shown)"; up
    // to the limit the bracket is left out.
    if (count > static_cast<std::size_t>(candidatesShown)) about += " (" + std::to_string(candidatesShown) + " shown)";
  }
  // Any other ending is named, since the candidates listed then come from a search that did not
  // run to its end.
  if (report.searchEnd != "completed") about += " · search " + report.searchEnd;
  textWithin(w, x, 44, width, about, TextRole::about);
}

// A legend entry: its sample drawn at x, its words after it; returns the x after the entry.
double legendEntry(MarkupWriter& w, double x, double y, const LineStyle& style, bool marker, std::string_view words) {
  // The marker sits on the top end of the sample, as drawStick puts it on an unindexed line. Words
  // 100 wide in an entry at x = 60 make the next entry start at 60 + 16 + 100 + 22 = 198.
  line(w, x + 6, y + 9, x + 6, y - 7, strokeOf(style));
  if (marker) w.empty("circle", markerOf(x + 6, y - 7));
  text(w, x + 16, y + 4, words, textStyleOf(TextRole::legend));
  return x + 16 + textWidth(words, legendFontSize) + 22;
}

void drawLegend(MarkupWriter& w, const PlotLayout& layout, const PositionAxis& axis) {
  const double y = layout.legendTop + 12;
  double x = layout.x.start;
  // Relies on the layout having at least one panel, even when no cell was found; that panel then
  // has a null candidate. With nothing calculated, one entry explains the whole plot.
  if (layout.panels.front().candidate == nullptr) {
    legendEntry(w, x, y, indexedStyle, false, "observed line");
    return;
  }
  x = legendEntry(w, x, y, indexedStyle, false, "observed line, indexed");
  x = legendEntry(w, x, y, unindexedStyle, true, "observed line, not indexed");
  // Drawn by hand because this sample is shorter than the one legendEntry draws. The step to the
  // next entry repeats the 16 and 22 used there, so the two must change together.
  line(w, x + 6, y + 9, x + 6, y - 1, strokeOf(calculatedStyle));
  text(w, x + 16, y + 4, "calculated line", textStyleOf(TextRole::legend));
  x += 16 + textWidth("calculated line", legendFontSize) + 22;
  w.empty("circle", with({{"cx", number(x + 6)}, {"cy", number(y)}, {"r", number(residualDotRadius)}}, inkOf(Ink::residual)));
  text(w, x + 16, y + 4, axis.dSpacing ? "Δd = observed − calculated" : "Δ2θ = observed − calculated",
       textStyleOf(TextRole::legend));
}

// ---- one panel ---------------------------------------------------------

void drawCaption(MarkupWriter& w, const IndexReport& report, const Panel& panel, std::size_t rank) {
  const double x = panel.sticks.x;
  const double y = panel.captionTop + 16;
  const verdict::Candidate* c = panel.candidate;
  // A null candidate marks the panel of a report without a cell. Everything below this branch
  // dereferences the candidate.
  if (c == nullptr) {
    text(w, x, y, "No cell was found: the search accepted no cell.", textStyleOf(TextRole::captionHead));
    text(w, x, y + 18, "The observed lines as read.", textStyleOf(TextRole::caption));
    return;
  }
  // The head is a tspan inside the text element, so the cell parameters follow it on the same line
  // without its width having to be estimated.
  w.open("text", with({{"x", number(x)}, {"y", number(y)}}, textStyleOf(TextRole::caption)));
  w.element("tspan", textStyleOf(TextRole::captionHead),
            std::to_string(rank) + ". " + output::latticeName(*c) + ", " + output::centringName(c->fit.centring));
  w.text("   " + cellText(*c));
  w.close("text");
  std::string figures = volumeText(*c) + " · " + meritText(*c);
  // An empty text means there is no zero point to mention; testing for it keeps a stray separator
  // out of the line.
  const std::string zero = zeroText(*c, report.refineZero);
  if (!zero.empty()) figures += " · " + zero;
  figures += " · unindexed: " + unindexedText(*c);
  if (!c->flags.empty()) figures += " · " + output::flagsText(*c);
  textWithin(w, x, y + 18, panel.sticks.width, figures, TextRole::caption);
}

// All grid lines go into one path element. They cross the sticks and the residuals but leave out
// the strip of calculated lines between them, where they could be taken for marks.
void drawGrid(MarkupWriter& w, const PlotLayout& layout, const Panel& panel, const std::vector<double>& ticks) {
  std::string path;
  for (const double value : ticks) {
    appendVertical(path, layout.x(value), panel.sticks.y, panel.sticks.bottom());
    if (panel.residuals.height > 0) appendVertical(path, layout.x(value), panel.residuals.y, panel.residuals.bottom());
  }
  if (!path.empty()) w.empty("path", with({{"d", path}}, inkOf(Ink::grid)));
}

// Intensity scale on the left of the sticks: 0, 50 and 100 % of the strongest line.
void drawIntensityScale(MarkupWriter& w, const IndexReport& report, const Panel& panel) {
  const Box& box = panel.sticks;
  line(w, box.x, box.y, box.x, box.bottom(), inkOf(Ink::frame));
  // Without an intensity for every line the sticks all have height 1, so percentages would state
  // something that was not measured. The axis line stays, with a title saying so.
  if (!hasIntensities(report.data)) {
    verticalTitle(w, box.x - 14, box.bottom() - panel.stickHeight, box.bottom(), "equal heights");
    return;
  }
  for (const int percent : {0, 50, 100}) {
    // The scale covers stickHeight, measured up from the bottom of the box, as drawSticks does.
    // With the bottom at 300 and a stickHeight of 100, the marks 0, 50 and 100 lie at 300, 250 and
    // 200.
    const double y = box.bottom() - panel.stickHeight * percent / 100.0;
    line(w, box.x - 4, y, box.x, y, inkOf(Ink::frame));
    text(w, box.x - 7, y + 4, std::to_string(percent), with(textStyleOf(TextRole::number), {{"text-anchor", "end"}}));
  }
  verticalTitle(w, box.x - 44, box.bottom() - panel.stickHeight, box.bottom(), "I (%)");
}

void drawStick(MarkupWriter& w, const Stick& stick, double x, double bottom, double top, bool withCandidate,
               const PositionAxis& axis) {
  // In a panel without a candidate no stick is indexed, and marking them all as failures would be
  // wrong; they are drawn in the ordinary style.
  const bool unindexed = withCandidate && !stick.indexed;
  // The line is opened rather than written empty because it holds a title element, which browsers
  // show as a tooltip.
  w.open("line", with({{"x1", number(x)}, {"y1", number(bottom)}, {"x2", number(x)}, {"y2", number(top)}},
                      strokeOf(unindexed ? unindexedStyle : indexedStyle)));
  std::string tip = "line " + std::to_string(stick.number) + ": " + positionText(stick.position, axis);
  if (stick.indexed) tip += ", hkl " + stick.hkl + ", " + residualText(stick.residual, axis);
  if (unindexed) tip += ", not indexed";
  w.element("title", {}, tip);
  w.close("line");
  // The marker comes after the line is closed, since an SVG line cannot contain a shape, and so it
  // is painted over the line's end.
  if (unindexed) w.empty("circle", markerOf(x, top));
}

// Labels above the sticks: first the number of every unindexed line, then
// the hkl of the first indexed lines in the labelled panel; a label that
// would touch one already placed is left out.
void drawLabels(MarkupWriter& w, const std::vector<Stick>& sticks, const PlotLayout& layout, const Panel& panel,
                const std::vector<double>& tops) {
  // Shared by both passes, so the unindexed lines, placed first, keep their labels and an hkl
  // gives way to them.
  std::vector<double> placed;
  const auto free = [&](double x) {
    // The comparison is strict: if the spacing were 10, labels at 100 and 110 would both stand,
    // and one at 109 would be dropped.
    return std::none_of(placed.begin(), placed.end(), [&](double p) { return std::fabs(p - x) < labelSpacing; });
  };
  for (std::size_t i = 0; i < sticks.size(); ++i) {
    const double x = layout.x(sticks[i].position);
    if (sticks[i].indexed || !layout.x.contains(sticks[i].position) || !free(x)) continue;
    // Starts higher than an hkl label does, to clear the circle that drawStick puts on the top of
    // an unindexed line.
    upwardText(w, x, tops[i] - markerRadius - 3.0, "line " + std::to_string(sticks[i].number),
               textStyleOf(TextRole::unindexedLabel));
    placed.push_back(x);
  }
  if (!panel.labelled) return;
  int labelled = 0;
  for (std::size_t i = 0; i < sticks.size() && labelled < maxHklLabels; ++i) {
    if (!sticks[i].indexed || !layout.x.contains(sticks[i].position)) continue;
    // Counted before the test for room, so a label left out still uses up one of maxHklLabels. The
    // labels thus stay within the first lines of the pattern and do not spread further right when
    // those are crowded.
    ++labelled;
    const double x = layout.x(sticks[i].position);
    if (!free(x)) continue;
    upwardText(w, x, tops[i] - 4.0, sticks[i].hkl, textStyleOf(TextRole::hkl));
    placed.push_back(x);
  }
}

void drawSticks(MarkupWriter& w, const PlotLayout& layout, const Panel& panel, const std::vector<Stick>& sticks) {
  // One entry for each stick, including those outside the axis, because drawLabels reads tops with
  // the index of the stick. The push must therefore stay ahead of the continue.
  std::vector<double> tops;
  w.open("g");
  for (const Stick& stick : sticks) {
    // A very weak line would shrink to nothing at its true height, so it is raised to the minimum
    // and remains visible.
    const double height = std::max(minimumStickHeight, stick.height * panel.stickHeight);
    tops.push_back(panel.sticks.bottom() - height);
    if (!layout.x.contains(stick.position)) continue;
    drawStick(w, stick, layout.x(stick.position), panel.sticks.bottom(), tops.back(), panel.candidate != nullptr,
              layout.axis);
  }
  w.close("g");
  // Runs after all sticks are drawn, so that no stick is painted over a label.
  if (panel.candidate != nullptr) drawLabels(w, sticks, layout, panel, tops);
  line(w, panel.sticks.x, panel.sticks.bottom(), panel.sticks.right(), panel.sticks.bottom(), inkOf(Ink::frame));
}

void drawCalculated(MarkupWriter& w, const PlotLayout& layout, const Panel& panel, const std::vector<double>& lines) {
  const Box& strip = panel.calculated;
  w.empty("rect", with({{"x", number(strip.x)}, {"y", number(strip.y)}, {"width", number(strip.width)},
                   {"height", number(strip.height)}}, inkOf(Ink::strip)));
  // A large cell predicts thousands of lines: one mark per half pixel is all that shows.
  std::string path;
  double last = -1.0;
  for (const double position : lines) {
    // Rounds to the nearest half: 100.1 and 100.2 both become 100, while 100.3 becomes 100.5.
    // Halves are exact in binary, so the test for equality below is reliable.
    const double x = std::round(2.0 * layout.x(position)) / 2.0;
    // Compares with the previous mark only, so it thins out the marks fully when equal positions
    // come one after another, as in a sorted list.
    if (x == last) continue;
    appendVertical(path, x, strip.y + 3, strip.bottom() - 3);
    last = x;
  }
  if (!path.empty()) w.empty("path", with({{"d", path}, {"fill", "none"}}, strokeOf(calculatedStyle)));
}

// Δ per indexed line, on a symmetric scale of a round size.
void drawResiduals(MarkupWriter& w, const PlotLayout& layout, const Panel& panel, const std::vector<Stick>& sticks) {
  const Box& box = panel.residuals;
  const bool d = layout.axis.dSpacing;
  double largest = 0.0;
  for (const Stick& s : sticks) {
    // A residual that is not finite is left out here and again when the dots are drawn; an
    // infinite one would stretch the scale until the others lay on zero.
    if (s.indexed && std::isfinite(s.residual)) largest = std::max(largest, std::fabs(s.residual));
  }
  // The lower limit keeps the range above zero when all residuals are 0 or no line is indexed, and
  // stops tiny ones from filling the strip. In 2θ, 0.02 gives 0.023 to be rounded, while 0.003
  // gives 0.00345 and is replaced by 0.005.
  const double range = roundUp(std::max(1.15 * largest, d ? 0.0005 : 0.005));  // room above the largest
  // SVG's y grows downwards, so the negative end is mapped to the bottom. The 4 units left at each
  // end keep a dot at the limit off the border.
  const LinearScale y{-range, range, box.bottom() - 4, box.y + 4};
  w.empty("rect", with({{"x", number(box.x)}, {"y", number(box.y)}, {"width", number(box.width)},
                   {"height", number(box.height)}}, inkOf(Ink::box)));
  line(w, box.x, y(0.0), box.right(), y(0.0), inkOf(Ink::zero));
  const int decimals = decimalsFor(range);
  for (const double value : {range, 0.0, -range}) {
    if (value == 0.0 && box.height < 60) continue;  // a small strip has room for the ends only
    // The sign is added by hand to the magnitude, which gives a true minus sign, a plus on the
    // upper end and none on zero.
    std::string label = (value > 0 ? "+" : value < 0 ? "−" : "") + output::fixed(std::fabs(value), decimals);
    text(w, box.x - 7, y(value) + 4, label, with(textStyleOf(TextRole::number), {{"text-anchor", "end"}}));
  }
  verticalTitle(w, box.x - 58, box.y, box.bottom(), d ? "Δd (Å)" : "Δ2θ (°)");
  // The ink is set once on the group, so each dot carries only its position and radius.
  w.open("g", inkOf(Ink::residual));
  for (const Stick& s : sticks) {
    if (!s.indexed || !layout.x.contains(s.position) || !std::isfinite(s.residual)) continue;
    w.empty("circle", {{"cx", number(layout.x(s.position))}, {"cy", number(y(s.residual))},
                       {"r", number(residualDotRadius)}});
  }
  w.close("g");
}

void drawAxisNumbers(MarkupWriter& w, const PlotLayout& layout, const Panel& panel, const std::vector<double>& ticks,
                     double step) {
  // The numbers belong under the lowest box of the panel, which is the calculated strip when the
  // panel has no residuals.
  const double axisY = panel.residuals.height > 0 ? panel.residuals.bottom() : panel.calculated.bottom();
  for (const double value : ticks) {
    const double x = layout.x(value);
    line(w, x, axisY, x, axisY + 4, inkOf(Ink::frame));
    text(w, x, panel.axisNumbers, output::fixed(value, decimalsFor(step)),
         with(textStyleOf(TextRole::number), {{"text-anchor", "middle"}}));
  }
}

void drawPanel(MarkupWriter& w, const IndexReport& report, const PlotLayout& layout, const Panel& panel,
               std::size_t rank) {
  // For d-spacings the axis decreases to the right, so the difference is negative and tickStep has
  // to accept either sign. The grid and the axis numbers share the resulting ticks, which keeps
  // each number under its grid line.
  const double step = tickStep(layout.axis.right - layout.axis.left, 12);
  const std::vector<double> ticks = tickValues(layout.x, step);
  // Without a candidate the sticks are the bare observed lines and the calculated list is empty,
  // so the drawing steps below work on the same structure in both cases.
  const CandidatePattern pattern = panel.candidate != nullptr
                                       ? candidatePattern(report.data, *panel.candidate, layout.axis)
                                       : CandidatePattern{observedSticks(report.data, layout.axis), {}};
  w.open("g");
  drawCaption(w, report, panel, rank);
  drawGrid(w, layout, panel, ticks);
  drawIntensityScale(w, report, panel);
  if (panel.calculated.height > 0) drawCalculated(w, layout, panel, pattern.calculated);
  drawSticks(w, layout, panel, pattern.sticks);
  if (panel.residuals.height > 0) drawResiduals(w, layout, panel, pattern.sticks);
  drawAxisNumbers(w, layout, panel, ticks, step);
  w.close("g");
}

// The wavelength is part of the 2θ title because the angles mean nothing without it; a d-spacing
// does not depend on it.
std::string axisTitleOf(const PositionAxis& axis, const IndexReport& report) {
  if (axis.dSpacing) return "d (Å), decreasing to the right";
  return "2θ (degrees), λ = " + output::fixed(report.data.wavelength, 5) + " Å";
}

}  // namespace

std::string svgPlotOf(const IndexReport& report) {
  // Computed before anything is written, because the root element already needs the full height,
  // which the drawing steps then have to respect.
  const PlotLayout layout = plotLayoutOf(report);
  MarkupWriter w;
  // The viewBox equals the width and height, so one unit of the layout is one pixel at natural
  // size, and the drawing scales as a whole if a page resizes it.
  w.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                 {"width", number(layout.width)},
                 {"height", number(layout.height)},
                 {"viewBox", "0 0 " + number(layout.width) + " " + number(layout.height)},
                 {"font-family", fontFamily},
                 {"role", "img"}});
  w.markup("\n");
  w.element("title", {}, "kavri index: " + report.title);
  w.markup("\n");
  // SVG paints in document order, so the background has to come before everything else; without it
  // the plot would be transparent.
  w.empty("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#ffffff"}});
  drawHeader(w, report, layout);
  drawLegend(w, layout, layout.axis);
  // Gets the same axis and x scale as the panels, so a peak in the scan stands directly above its
  // stick.
  drawScanPanel(w, report, layout.axis, layout.x, layout.scanTop);
  // Ranks in the captions count from 1 and follow the order of the panels.
  for (std::size_t i = 0; i < layout.panels.size(); ++i) drawPanel(w, report, layout, layout.panels[i], i + 1);
  text(w, (layout.x.start + layout.x.end) / 2, layout.axisTitle, axisTitleOf(layout.axis, report),
       with(textStyleOf(TextRole::axisTitle), {{"text-anchor", "middle"}}));
  w.close("svg");
  return w.finish();
}

// The declaration is added here and not in svgPlotOf because XML allows it only at the very start
// of a document, so it could not stand in the middle of an HTML page.
std::string svgDocumentOf(const IndexReport& report) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svgPlotOf(report);
}

}  // namespace kavri::plot
