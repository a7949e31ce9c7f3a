// The batch summary page: one row per file, links that reach the per-file pages, names from the input as text.
#include "plot/summary_html.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "input/input_file.h"
#include "plot/html_page.h"
#include "plot/report_fixture.h"
#include "support/document_tools.h"

namespace kavri::plot {
namespace {

namespace fs = std::filesystem;
using kavri::testing::xpathValue;

std::vector<output::FileSummary> batchIn(const fs::path& directory) {
  output::FileSummary indexed;
  indexed.input = "data/a #1 & <b>.dat";
  indexed.status = "indexed";
  indexed.candidates = 3;
  indexed.best = testing::tetragonalReport().verdict.candidates.front();
  verdict::Confidence confidence;
  confidence.word = verdict::ConfidenceWord::certain;
  confidence.reason = "every one of the first 20 lines indexed";
  indexed.verdict = confidence;
  indexed.html = (directory / "a #1 & <b>.html").string();
  indexed.json = (directory / "a #1 & <b>.json").string();
  output::FileSummary none;
  none.input = "data/empty.dat";
  none.status = "no candidate";
  none.html = (directory / "sub" / "empty.html").string();
  output::FileSummary refused;
  refused.input = "data/bad.dat";
  refused.status = "refused";
  refused.message = "line 3: \"x<y\" is not a number" + std::string(400, '.');
  return {indexed, none, refused};
}

TEST(SummaryHtml, OneRowPerFileWithItsBestCellAndALinkThatReachesItsPage) {
  const kavri::testing::ScratchFolder scratch;
  const std::vector<output::FileSummary> files = batchIn(scratch.path());
  const std::string page = scratch.file("summary.html");
  std::ofstream(page, std::ios::binary) << summaryHtmlOf(files, scratch.path());
  const kavri::testing::ToolRun parse = kavri::testing::parseAsXml(page);
  ASSERT_EQ(parse.exitStatus, 0) << parse.output;
  EXPECT_EQ(xpathValue(page, "count(//*[local-name()='tr'])"), "4");
  EXPECT_EQ(xpathValue(page, "count(//*[local-name()='b'])"), "0");
  const std::string firstLink = xpathValue(page, "string((//*[local-name()='a'])[1]/@href)");
  EXPECT_EQ(firstLink, "a%20%231%20%26%20%3Cb%3E.html");
  EXPECT_EQ(xpathValue(page, "string((//*[local-name()='a'])[1])"), "data/a #1 & <b>.dat");
  EXPECT_EQ(xpathValue(page, "string((//*[local-name()='a'])[3]/@href)"), "sub/empty.html");
  // The verdict and X20 lead; then the status, the best cell's lattice and a.
  EXPECT_EQ(xpathValue(page, "string(//*[local-name()='tr'][2]/*[2])"), "certain");
  EXPECT_EQ(xpathValue(page, "string(//*[local-name()='tr'][2]/*[3])"), "1 of 17");
  EXPECT_EQ(xpathValue(page, "string(//*[local-name()='tr'][2]/*[4])"), "indexed");
  EXPECT_EQ(xpathValue(page, "string(//*[local-name()='tr'][2]/*[6])"), "tP tetragonal");
  EXPECT_EQ(xpathValue(page, "string(//*[local-name()='tr'][2]/*[7])"), "4.59374");
  // The zero, as summary.csv has it.
  EXPECT_EQ(xpathValue(page, "string(//*[local-name()='th'][14])"), "zero (°)");
  // The refused file's long reason in the last, wrapped column, after every figure; no link for it.
  EXPECT_EQ(xpathValue(page, "string(//*[local-name()='tr'][4]/*[4])"), "refused");
  EXPECT_EQ(xpathValue(page, "string(//*[local-name()='tr'][4]/*[last()]/@class)"), "text message");
  EXPECT_EQ(xpathValue(page, "string(//*[local-name()='tr'][4]/*[last()])"), files[2].message);
  EXPECT_EQ(xpathValue(page, "count(//*[local-name()='tr'][4]//*[local-name()='a'])"), "0");
  EXPECT_NE(xpathValue(page, "string(//*[local-name()='p'])").find("3 files: 1 indexed, 1 no candidate, 1 refused"),
            std::string::npos);
}

TEST(HtmlLinks, RelativeWhereTheyCanBeAndEscapedForHref) {
  const struct {
    const char* target;
    const char* from;
    const char* link;
  } cases[] = {
      {"/r/out/p01.html", "/r/out", "p01.html"},
      {"/r/out/sub/p 01.html", "/r/out", "sub/p%2001.html"},
      {"/r/other/p01.html", "/r/out", "../other/p01.html"},
      {"/r/out/a:b?c%d.html", "/r/out", "a%3Ab%3Fc%25d.html"},
      {"/r/out/Å.html", "/r/out", "%C3%85.html"},
  };
  // An unescaped colon in a:b could be read as a scheme, and ? would start a query. The % is
  // escaped as well, so that c%d is not taken for an escape. Å becomes its two UTF-8 bytes, C3 and
  // 85.
  for (const auto& c : cases) EXPECT_EQ(linkTo(c.target, c.from), c.link) << c.target;
  EXPECT_EQ(linkTo("out/x.html", "out"), "x.html");  // relative paths against the same working folder
}

}  // namespace
}  // namespace kavri::plot
