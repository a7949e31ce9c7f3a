// The result page read by a real XML parser: its tables, the inline picture, texts from the input as text, nothing fetched.
#include "plot/html_report.h"

#include <gtest/gtest.h>

#include "plot/candidate_text.h"
#include "plot/report_fixture.h"
#include "support/document_tools.h"

namespace kavri::plot {
namespace {

using kavri::testing::xpathValue;

// The count comes back as text, so the tests compare it with strings such as "1". The path may be
// a union joined with |, which counts the elements of all its parts together.
std::string count(const std::string& file, const std::string& path) { return xpathValue(file, "count(" + path + ")"); }

// An element anywhere, whatever its namespace.
std::string any(const std::string& name) { return "//*[local-name()='" + name + "']"; }

// The page goes through a scratch file because the parser and the XPath queries take a file name.
// Well-formedness is asserted first, since the queries need a page that parses.
TEST(HtmlReport, IsOneWellFormedPageWithTheTablesAndThePictureInline) {
  const output::IndexReport report = testing::tetragonalReport();
  const kavri::testing::ScratchFolder scratch;
  const std::string file = scratch.write("rutile.html", htmlReportOf(report));
  const kavri::testing::ToolRun parse = kavri::testing::parseAsXml(file);
  ASSERT_EQ(parse.exitStatus, 0) << parse.output;

  // The svg has to be a direct child of the figure, which a picture merely referred to by the page
  // would not be.
  EXPECT_EQ(count(file, any("figure") + "/*[local-name()='svg']"), "1");
  EXPECT_EQ(count(file, any("table") + "[@class='candidates']" + any("tr")), "4");  // a header and three candidates
  EXPECT_EQ(count(file, any("table") + "[@class='lines']" + any("tr")), std::to_string(report.data.lines.size() + 1));
  // This one row is the impurity line that the fixture adds at 31.10°.
  EXPECT_EQ(count(file, any("tr") + "[@class='unindexed']"), "1");
  // The best cell with its uncertainties and the refined zero.
  EXPECT_EQ(xpathValue(file, "string(" + any("table") + "[@class='cell']//*[local-name()='tr'][1]/*[2])"),
            "4.59374(15)");
  EXPECT_EQ(count(file, any("table") + "[@class='cell']//*[local-name()='th'][.='zero']"), "1");
  // Counts every direct child of the list, whatever its element, so a setting added to or dropped
  // from the page changes this number.
  EXPECT_EQ(count(file, any("dl") + "[@class='settings']/*"), "19");
  // Self-contained: nothing to fetch, nothing to run.
  EXPECT_EQ(count(file, any("script") + "|" + any("link") + "|" + any("img") + "|//@src"), "0");
  // A colon in an href would mark a scheme such as http:, while a plain relative link has none.
  EXPECT_EQ(count(file, "//@href[contains(., ':')]"), "0");
}

// A fit that held the zero fixed (a displacement-only fit, a d-list without
// wavelength) has no zero to report: its value is the pass's trial value.
TEST(HtmlReport, AZeroTheFitDidNotRefineIsNotPrintedAsAResult) {
  output::IndexReport report = testing::tetragonalReport();
  verdict::LatticeFit& fit = report.verdict.candidates.front().fit;
  ASSERT_TRUE(fit.zeroRefined);
  EXPECT_NE(zeroText(report.verdict.candidates.front(), true), "");
  fit.zeroRefined = false;
  fit.zero = 0.15;
  fit.zeroEsd = 0.0;
  EXPECT_EQ(zeroText(report.verdict.candidates.front(), true), "");
  const kavri::testing::ScratchFolder scratch;
  const std::string file = scratch.write("rutile.html", htmlReportOf(report));
  const std::string zeroRow = any("table") + "[@class='cell']//*[local-name()='tr'][*[1]='zero']";
  EXPECT_EQ(xpathValue(file, "string(" + zeroRow + "/*[2])"), "—");
  EXPECT_EQ(xpathValue(file, "string(" + zeroRow + "/*[3])"), "not refined");
}

TEST(HtmlReport, ATitleWithMarkupComesOutAsText) {
  const std::string title = "<script>alert(\"x\")</script> & <b>bold</b>";
  output::IndexReport report = testing::tetragonalReport(title);
  report.inputFile = "odd <name> & \"quotes\".dat";
  const kavri::testing::ScratchFolder scratch;
  const std::string file = scratch.write("odd.html", htmlReportOf(report));
  const kavri::testing::ToolRun parse = kavri::testing::parseAsXml(file);
  ASSERT_EQ(parse.exitStatus, 0) << parse.output;
  // No script or b element may exist, and the string comparisons below show that the text was kept
  // rather than dropped.
  EXPECT_EQ(count(file, any("script")), "0");
  EXPECT_EQ(count(file, any("b")), "0");
  EXPECT_EQ(xpathValue(file, "string(" + any("h1") + ")"), title);
  EXPECT_EQ(xpathValue(file, "string(" + any("title") + ")"), "kavri index: " + title);
  // The XPath literal stands in single quotes because the file name contains double quotes, and
  // XPath 1.0 has no escape inside a literal.
  EXPECT_EQ(count(file, any("p") + "[contains(., 'odd <name> & \"quotes\".dat')]"), "1");
}

TEST(HtmlReport, WithoutACandidateSaysSoAndStillShowsTheLines) {
  const kavri::testing::ScratchFolder scratch;
  const std::string file = scratch.write("none.html", htmlReportOf(testing::reportWithoutCandidate()));
  ASSERT_EQ(kavri::testing::parseAsXml(file).exitStatus, 0);
  EXPECT_EQ(count(file, any("p") + "[starts-with(., 'No cell was kept')]"), "1");
  EXPECT_EQ(count(file, any("figure") + "/*[local-name()='svg']"), "1");
  EXPECT_EQ(count(file, any("table") + "[@class='lines']"), "0");
}

}  // namespace
}  // namespace kavri::plot
