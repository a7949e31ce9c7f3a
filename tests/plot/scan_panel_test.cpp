// The picture and the page of a scan: the curves drawn, the peaks marked (unindexed and not searched apart), the peak table.
#include "plot/scan_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "plot/html_report.h"
#include "plot/plot_layout.h"
#include "plot/png_image.h"
#include "plot/report_fixture.h"
#include "plot/svg_plot.h"
#include "support/document_tools.h"

namespace kavri::plot {
namespace {

constexpr double weakPeakTwoTheta = 33.3;  // a weak peak, not given to the search

// The rutile-like report as if its lines had come from a scan: a flat
// background of 100 counts and a Gaussian for each line, fitted exactly;
// the peaks are the lines, and a weak one besides.
output::IndexReport scanReport() {
  output::IndexReport report = testing::tetragonalReport();
  auto analysis = std::make_shared<scan::ScanAnalysis>();
  scan::MeasuredScan& s = analysis->scan;
  s.sourceFile = "data/rutile.xy";
  s.format = "xy-columns";
  for (double x = 20.0; x <= 100.0; x += 0.02) {
    double y = 100.0;
    for (const verdict::ObservedLine& line : report.data.lines) {
      y += 5000.0 * std::exp(-std::pow((x - line.twoTheta) / 0.05, 2));
    }
    y += 300.0 * std::exp(-std::pow((x - weakPeakTwoTheta) / 0.05, 2));
    s.twoTheta.push_back(x);
    s.counts.push_back(y);
  }
  analysis->search.curves.background.assign(s.twoTheta.size(), 100.0);
  analysis->search.curves.fitted = s.counts;
  for (const verdict::ObservedLine& line : report.data.lines) {
    analysis->search.peaks.push_back({line.twoTheta, 0.001, 5000.0, 443.0, 0.083, peaks::PeakFlag::None});
  }
  analysis->search.peaks.push_back({weakPeakTwoTheta, 0.004, 300.0, 26.0, 0.083, peaks::PeakFlag::Weak});
  std::sort(analysis->search.peaks.begin(), analysis->search.peaks.end(),
            [](const auto& a, const auto& b) { return a.twoTheta < b.twoTheta; });
  analysis->radiation.alpha1 = 1.5405981;
  report.scan = analysis;
  report.peakList = "out/rutile.peaks.csv";
  return report;
}

TEST(ScanPanel, TheScanIsDrawnAboveTheSticksWithItsPeaksMarked) {
  const output::IndexReport report = scanReport();
  kavri::testing::ScratchFolder scratch;
  const std::string svg = scratch.write("scan.svg", svgDocumentOf(report));
  ASSERT_EQ(kavri::testing::parseAsXml(svg).exitStatus, 0);
  const kavri::testing::ToolRun render = kavri::testing::renderSvg(svg, scratch.file("scan.png"));
  ASSERT_EQ(render.exitStatus, 0) << render.output;
  testing::PngImage image;
  ASSERT_TRUE(image.read(scratch.file("scan.png")));
  const PlotLayout layout = plotLayoutOf(report);
  EXPECT_GT(scanPanelHeight(report), 0.0);
  EXPECT_GE(layout.panels.front().captionTop, layout.scanTop + scanPanelHeight(report));
  // The measured curve and the fitted profile in the curve box.
  EXPECT_GT(image.count(layout.x.start + 2, layout.scanTop + 24, layout.x.end - layout.x.start - 4, 186, testing::isInk), 300);
  EXPECT_GT(image.count(layout.x.start + 2, layout.scanTop + 24, layout.x.end - layout.x.start - 4, 186, testing::isBlue), 100);
  // The peak the best cell leaves unindexed carries its number; the weak one is grey and says why.
  const std::string xpathUnindexed = "count(//*[local-name()='text'][starts-with(., 'peak ')])";
  EXPECT_EQ(kavri::testing::xpathValue(svg, xpathUnindexed), "1");
  EXPECT_EQ(kavri::testing::xpathValue(svg, "count(//*[local-name()='line'][@stroke='#999999'])"), "1");
  EXPECT_EQ(kavri::testing::xpathValue(
                svg, "count(//*[local-name()='title'][contains(., 'not indexed (left out of the search)')])"),
            "1");
}

TEST(ScanPanel, ThePageListsThePeaksWithWhatTheBestCellMadeOfThem) {
  const output::IndexReport report = scanReport();
  kavri::testing::ScratchFolder scratch;
  const std::string page = scratch.write("scan.html", htmlReportOf(report));
  ASSERT_EQ(kavri::testing::parseAsXml(page).exitStatus, 0);
  EXPECT_EQ(kavri::testing::xpathValue(page, "count(//*[local-name()='h2'][@id='peaks'])"), "1");
  const std::string rows = "//*[local-name()='h2'][@id='peaks']/following::*[local-name()='table'][1]//*[local-name()='tr']";
  EXPECT_EQ(kavri::testing::xpathValue(page, "count(" + rows + ")"),
            std::to_string(report.scan->search.peaks.size() + 1));  // and the header row
  EXPECT_EQ(kavri::testing::xpathValue(page, "count(" + rows + "/*[.='not searched'])"), "1");
  EXPECT_EQ(kavri::testing::xpathValue(page, "count(" + rows + "/*[.='not indexed'])"), "1");
  EXPECT_EQ(kavri::testing::xpathValue(page, "count(" + rows + "/*[.='1 1 0'])"), "1");
}

TEST(ScanPanel, AReportOfAPeakListHasNoScanPanel) {
  const output::IndexReport report = testing::tetragonalReport();
  EXPECT_EQ(scanPanelHeight(report), 0.0);
  EXPECT_EQ(svgPlotOf(report).find("measured scan"), std::string::npos);
  EXPECT_EQ(htmlReportOf(report).find("Peaks found in the scan"), std::string::npos);
}

}  // namespace
}  // namespace kavri::plot
