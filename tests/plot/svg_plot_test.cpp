// The stick plot as a real renderer draws it: ink in every panel, the unindexed line in its own colour, titles as text.
#include "plot/svg_plot.h"

#include <gtest/gtest.h>

#include "plot/plot_layout.h"
#include "plot/png_image.h"
#include "plot/report_fixture.h"
#include "support/document_tools.h"

namespace kavri::plot {
namespace {

using testing::PngImage;

// The SVG file of the report rendered by librsvg.
struct Rendered {
  kavri::testing::ScratchFolder scratch;
  std::string svgFile;
  kavri::testing::ToolRun render;
  PngImage image;
  bool read = false;
};

void renderInto(Rendered& r, const output::IndexReport& report) {
  r.svgFile = r.scratch.write("plot.svg", svgDocumentOf(report));
  r.render = kavri::testing::renderSvg(r.svgFile, r.scratch.file("plot.png"));
  r.read = r.image.read(r.scratch.file("plot.png"));
}

TEST(SvgPlot, RendersWithLinesInEveryPanel) {
  const output::IndexReport report = testing::tetragonalReport();
  Rendered r;
  renderInto(r, report);
  ASSERT_EQ(r.render.exitStatus, 0) << r.render.output;
  ASSERT_TRUE(r.read);
  const PlotLayout layout = plotLayoutOf(report);
  EXPECT_EQ(r.image.width(), static_cast<int>(layout.width));
  EXPECT_EQ(r.image.height(), static_cast<int>(std::ceil(layout.height)));
  ASSERT_EQ(layout.panels.size(), 3u);
  for (const Panel& panel : layout.panels) {
    SCOPED_TRACE(panel.captionTop);
    const Box& s = panel.sticks;
    EXPECT_GT(r.image.count(s.x + 2, s.y, s.width - 4, s.height - 2, testing::isInk), 200);  // the sticks
    const Box& c = panel.calculated;
    EXPECT_GT(r.image.count(c.x, c.y, c.width, c.height, testing::isBlue), 100);  // the calculated lines
    const Box& d = panel.residuals;
    EXPECT_GT(r.image.count(d.x + 2, d.y + 2, d.width - 4, d.height - 4, testing::isInk), 100);  // the residuals
  }
  // The first lines of the best cell carry their indices.
  EXPECT_EQ(kavri::testing::xpathValue(r.svgFile, "count(//*[local-name()='text'][.='1 1 0'])"), "1");
}

TEST(SvgPlot, TheUnindexedLineStandsOutInItsOwnColour) {
  const output::IndexReport report = testing::tetragonalReport();
  ASSERT_EQ(report.verdict.candidates[0].merit.unindexedAll, 1);
  Rendered r;
  renderInto(r, report);
  ASSERT_TRUE(r.read) << r.render.output;
  const PlotLayout layout = plotLayoutOf(report);
  const Box& sticks = layout.panels[0].sticks;
  const double impurity = layout.x(testing::impurityTwoTheta);
  const double indexed = layout.x(report.data.lines.front().twoTheta);
  EXPECT_GT(r.image.count(impurity - 4, sticks.y, 8, sticks.height, testing::isVermillion), 20);
  EXPECT_EQ(r.image.count(indexed - 4, sticks.y, 8, sticks.height, testing::isVermillion), 0);
  // The legend names it.
  EXPECT_EQ(kavri::testing::xpathValue(r.svgFile, "count(//*[local-name()='text'][.='observed line, not indexed'])"),
            "1");
}

TEST(SvgPlot, WithoutACandidateShowsTheObservedLinesAndSaysNoCellWasFound) {
  const output::IndexReport report = testing::reportWithoutCandidate();
  Rendered r;
  renderInto(r, report);
  ASSERT_EQ(r.render.exitStatus, 0) << r.render.output;
  ASSERT_TRUE(r.read);
  const PlotLayout layout = plotLayoutOf(report);
  ASSERT_EQ(layout.panels.size(), 1u);
  const Box& s = layout.panels[0].sticks;
  EXPECT_GT(r.image.count(s.x + 2, s.y, s.width - 4, s.height - 2, testing::isInk), 200);
  EXPECT_EQ(r.image.count(0, 0, layout.width, layout.height, testing::isVermillion), 0);
  EXPECT_EQ(kavri::testing::xpathValue(r.svgFile, "count(//*[local-name()='text'][starts-with(., 'No cell was found')])"),
            "1");
}

TEST(SvgPlot, ATitleWithMarkupComesOutAsText) {
  const std::string title = "<script>alert('x')</script> & \"co\" \xC5";
  Rendered r;
  renderInto(r, testing::tetragonalReport(title));
  const kavri::testing::ToolRun parse = kavri::testing::parseAsXml(r.svgFile);
  ASSERT_EQ(parse.exitStatus, 0) << parse.output;
  EXPECT_EQ(r.render.exitStatus, 0) << r.render.output;
  EXPECT_EQ(kavri::testing::xpathValue(r.svgFile, "count(//*[local-name()='script'])"), "0");
  EXPECT_EQ(kavri::testing::xpathValue(r.svgFile, "string(//*[local-name()='text'][1])"),
            "<script>alert('x')</script> & \"co\" Å");
}

TEST(SvgPlot, TheAxisIsInTheUnitOfTheData) {
  output::IndexReport report = testing::tetragonalReport();
  const std::string angles = svgPlotOf(report);
  EXPECT_NE(angles.find("2θ (degrees)"), std::string::npos);
  report.data.unit = input::PositionUnit::dSpacing;
  const std::string spacings = svgPlotOf(report);
  EXPECT_NE(spacings.find("d (Å)"), std::string::npos);
  EXPECT_EQ(spacings.find("2θ (degrees)"), std::string::npos);
}

}  // namespace
}  // namespace kavri::plot
