// The stick plot as a real renderer draws it: ink in every panel, the unindexed line in its own colour, titles as text.
#include "plot/svg_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "plot/plot_layout.h"
#include "plot/png_image.h"
#include "plot/report_fixture.h"
#include "support/document_tools.h"

namespace kavri::plot {
namespace {

using testing::PngImage;

// The SVG file of the report rendered by librsvg, and where its parts should be.
struct Rendered {
  // Takes the report through the whole chain: SVG file, PNG file, pixels. The layout is computed
  // from the same report, so the tests look for ink where the plot's own geometry puts it and not
  // at fixed pixels.
  explicit Rendered(const output::IndexReport& report) : layout(plotLayoutOf(report)) {
    svgFile = scratch.write("plot.svg", svgDocumentOf(report));
    render = kavri::testing::renderSvg(svgFile, scratch.file("plot.png"));
    // The && stops at the first failure, so the PNG is opened only after a successful rendering.
    // The tests must assert read before they count pixels.
    read = render.exitStatus == 0 && image.read(scratch.file("plot.png"));
  }
  // The pixels inside the box (2 pixels off its edges, which are drawn) that pass the test.
  int inside(const Box& box, const std::function<bool(testing::Rgba)>& test) const {
    // Taking 2 pixels off each side makes the box 4 narrower and 4 lower.
    return image.count(box.x + 2, box.y + 2, box.width - 4, box.height - 4, test);
  }

  // A member and not a local of the constructor, so that the folder lasts as long as svgFile,
  // which the tests query later.
  kavri::testing::ScratchFolder scratch;
  PlotLayout layout;
  std::string svgFile;
  kavri::testing::ToolRun render;
  PngImage image;
  bool read = false;
};

TEST(SvgPlot, RendersWithLinesInEveryPanel) {
  const Rendered r(testing::tetragonalReport());
  // An image that was not read has no size and counts 0 for every colour, which would let the
  // checks for an absent colour pass.
  ASSERT_TRUE(r.read) << r.render.output;
  EXPECT_EQ(r.image.width(), static_cast<int>(r.layout.width));
  // The layout height may be a fraction, and the picture has whole pixels, rounded up.
  EXPECT_EQ(r.image.height(), static_cast<int>(std::ceil(r.layout.height)));
  ASSERT_EQ(r.layout.panels.size(), 3u);
  for (const Panel& panel : r.layout.panels) {
    SCOPED_TRACE(panel.captionTop);
    // These are lower limits and not exact counts, which would depend on how the renderer smooths
    // the edges.
    EXPECT_GT(r.inside(panel.sticks, testing::isInk), 200);
    EXPECT_GT(r.inside(panel.calculated, testing::isBlue), 50);
    EXPECT_GT(r.inside(panel.residuals, testing::isInk), 100);
  }
  // The first lines of the best cell carry their indices.
  EXPECT_EQ(kavri::testing::xpathValue(r.svgFile, "count(//*[local-name()='text'][.='1 1 0'])"), "1");
}

TEST(SvgPlot, TheUnindexedLineStandsOutInItsOwnColour) {
  const output::IndexReport report = testing::tetragonalReport();
  // Exactly one line is unindexed, the impurity, so its colour must show there and not at an
  // indexed line.
  ASSERT_EQ(report.verdict.candidates[0].merit.unindexedAll, 1);
  const Rendered r(report);
  ASSERT_TRUE(r.read) << r.render.output;
  const Box& sticks = r.layout.panels[0].sticks;
  // The box is 8 pixels wide around the stick; inside() takes 2 off each side, which leaves 2
  // pixels to the left and right of its centre.
  const auto around = [&](double twoTheta) { return Box{r.layout.x(twoTheta) - 4, sticks.y, 8, sticks.height}; };
  EXPECT_GT(r.inside(around(testing::impurityTwoTheta), testing::isVermillion), 20);
  // The counterpart at an indexed line: without it a plot with every stick in vermillion would
  // pass.
  EXPECT_EQ(r.inside(around(report.data.lines.front().twoTheta), testing::isVermillion), 0);
  // The legend names it.
  EXPECT_EQ(kavri::testing::xpathValue(r.svgFile, "count(//*[local-name()='text'][.='observed line, not indexed'])"),
            "1");
}

TEST(SvgPlot, WithoutACandidateShowsTheObservedLinesAndSaysNoCellWasFound) {
  const Rendered r(testing::reportWithoutCandidate());
  ASSERT_TRUE(r.read) << r.render.output;
  // One panel remains for the observed lines, where otherwise each candidate has its own.
  ASSERT_EQ(r.layout.panels.size(), 1u);
  EXPECT_GT(r.inside(r.layout.panels[0].sticks, testing::isInk), 200);
  // Counts over the whole picture, legend included. With no cell to compare against, no line may
  // be marked as unindexed.
  EXPECT_EQ(r.image.count(0, 0, r.layout.width, r.layout.height, testing::isVermillion), 0);
  EXPECT_EQ(kavri::testing::xpathValue(r.svgFile, "count(//*[local-name()='text'][starts-with(., 'No cell was found')])"),
            "1");
}

TEST(SvgPlot, ATitleWithMarkupComesOutAsText) {
  // The last byte is Å in Latin-1 and not valid UTF-8 on its own; it has to arrive as the
  // character Å.
  const std::string title = "<script>alert('x')</script> & \"co\" \xC5";
  const Rendered r(testing::tetragonalReport(title));
  const kavri::testing::ToolRun parse = kavri::testing::parseAsXml(r.svgFile);
  ASSERT_EQ(parse.exitStatus, 0) << parse.output;
  EXPECT_EQ(r.render.exitStatus, 0) << r.render.output;
  EXPECT_EQ(kavri::testing::xpathValue(r.svgFile, "count(//*[local-name()='script'])"), "0");
  // string() takes the first match in document order, so the title has to be the first text
  // element of the plot.
  EXPECT_EQ(kavri::testing::xpathValue(r.svgFile, "string(//*[local-name()='text'][1])"),
            "<script>alert('x')</script> & \"co\" Å");
}

TEST(SvgPlot, TheAxisIsInTheUnitOfTheData) {
  output::IndexReport report = testing::tetragonalReport();
  const std::string angles = svgPlotOf(report);
  EXPECT_NE(angles.find("2θ (degrees)"), std::string::npos);
  // Only the unit changes between the two plots. The label for angles must then be gone, not just
  // joined by the one for d.
  report.data.unit = input::PositionUnit::dSpacing;
  const std::string spacings = svgPlotOf(report);
  EXPECT_NE(spacings.find("d (Å)"), std::string::npos);
  EXPECT_EQ(spacings.find("2θ (degrees)"), std::string::npos);
}

}  // namespace
}  // namespace kavri::plot
