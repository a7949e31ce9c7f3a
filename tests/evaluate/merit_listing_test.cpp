// The indexed-line listing: pairing, rows, figures of merit and summary on small hand-made tables.
#include "evaluate/merit_listing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kavri {
namespace {

// Feeds the listing by hand, without an indexing pass: observe() sets the pattern and its
// thresholds, calculated() appends table lines, the test sets the calculated counts itself, and
// list() runs the listing. The two attached string streams catch what is printed. keyboard and
// console stand before streams because members are built in order of declaration and streams is
// built from them.
struct ListingFixture {
  std::istringstream keyboard;
  std::ostringstream console, longOutput, condensed;
  ReportStreams streams{keyboard, console};
  ObservedPattern pattern;
  CalculatedLineTable table;
  PassThresholds thresholds;
  RunParameters params;

  ListingFixture() {
    streams.attachLongOutput(longOutput);
    streams.attachCondensed(condensed);
  }

  void observe(const std::vector<float>& sst) {
    pattern.lineCount = static_cast<int>(sst.size());
    // Moves from the vector's count from 0 to the pattern's count from 1.
    for (int i = 1; i <= pattern.lineCount; ++i) pattern.sst[i] = sst[static_cast<size_t>(i - 1)];
    thresholds.lastObserved = pattern.sst[pattern.lineCount];
    // A threshold of 0 means that the pattern has no 20th line, and then no figure for 20 lines is
    // formed; q30 works likewise.
    thresholds.q20 = pattern.lineCount >= 20 ? pattern.sst[20] : 0.0f;
    thresholds.q30 = pattern.lineCount >= 30 ? pattern.sst[30] : 0.0f;
  }

  // Appends in call order without sorting or merging, so tests can hand over an unsorted table.
  void calculated(float key, int h, int k, int l) {
    CalculatedLine& line = table.lines[++table.count];
    line.key = key;
    line.h = h;
    line.k = k;
    line.l = l;
    line.singleIndexed = 1;
  }

  ListingResult list(int printToOutput, int printToCondensed) {
    return listIndexedLines(streams, pattern, table, thresholds, params, {printToOutput, printToCondensed});
  }
};

// Five observed lines against five calculated ones given out of order: two
// lines pair exactly, one within D1, a calculated line that a closer one
// follows stands alone, the line at SSQTL itself gets the narrow tolerance
// D1 and stays unindexed, and the last observed line lies past the table.
void fillSmallCubicCase(ListingFixture& f) {
  f.observe({0.01f, 0.0201f, 0.04f, 0.05f, 0.07f});
  f.calculated(0.02f, 1, 1, 0);
  f.calculated(0.01f, 1, 0, 0);
  f.calculated(0.03f, 1, 1, 1);
  f.calculated(0.04f, 2, 0, 0);
  f.calculated(0.0503f, 2, 1, 0);
  // Set by hand and independent of the five table lines. It enters the figure of merit: the mean
  // deviation is 0.0001/3 = 0.0000333 over the three paired lines, and M(5) = 0.07 /
  // (2·6·0.0000333) = 175.
  f.table.calculatedToLast = 6;
}

// Rows run in ascending sin², observed and calculated lines interleaved. An unpaired line leaves
// the columns of the other side blank, and the two observed lines without indices, .050000 and
// .070000, make up the unindexed count of 2.
const char* const smallCubicListing =
    "    H   K   L SST-OBS  SST-CALC   DELTA   2TH-OBS 2TH-CALC D-OBS   FREE PARAM.\n"
    "    1   0   0  .010000  .010000   .000000  11.478  11.478  7.7030\n"
    "    1   1   0  .020100  .020000   .000100  16.301  16.260  5.4333\n"
    "    1   1   1           .030000                    19.948\n"
    "    2   0   0  .040000  .040000   .000000  23.074  23.074  3.8515\n"
    "               .050000                     25.842          3.4449\n"
    "    2   1   0           .050300                    25.921\n"
    "               .070000                     30.683          2.9115\n"
    " NUMBER OF OBS. LINES =    5\n"
    " NUMBER OF CALC. LINES =    5\n"
    " M(  5)= 175  AV.EPS.=  .0000333\n"
    " F  5 =  62.( .013625,    6)\n"
    "  M   CF. J.Appl.Crystallogr. 1(1968)108 \n"
    "  F  CF. J.Appl.Crystallogr. 12(1979)60 \n"
    "     2  lines are unindexed \n"
    " M-test=  175 unindexed in the test=    2\n"
    "\n"
    "\n";

TEST(IndexedLineListing, SmallTableGivesTheExactRowsAndFigures) {
  ListingFixture f;
  fillSmallCubicCase(f);
  const ListingResult result = f.list(1, 0);
  // Compares the text as a whole, so a change in column width, rounding or trailing blanks shows
  // up here.
  EXPECT_EQ(f.longOutput.str(), smallCubicListing);
  EXPECT_EQ(f.condensed.str(), "");
  EXPECT_EQ(result.mTest, 175);
  EXPECT_EQ(result.unindexedInTest, 2);
  EXPECT_EQ(result.listingRequested, 1);
  // The table is left sorted.
  EXPECT_EQ(f.table.lines[1].key, 0.01f);
  EXPECT_EQ(f.table.lines[2].h, 1);
  EXPECT_EQ(f.table.lines[2].k, 1);
  EXPECT_EQ(f.table.lines[2].l, 0);
}

TEST(IndexedLineListing, CondensedPrintingGetsTheSameListingAndClearsTheRequest) {
  ListingFixture f;
  fillSmallCubicCase(f);
  const ListingResult result = f.list(0, 1);
  EXPECT_EQ(f.condensed.str(), smallCubicListing);
  EXPECT_EQ(f.longOutput.str(), "");
  EXPECT_EQ(result.mTest, 175);
  // Having gone to the condensed output, the listing is no longer asked for, although the figures
  // are the same as in the other two tests on this table, which expect 1.
  EXPECT_EQ(result.listingRequested, 0);
}

TEST(IndexedLineListing, WithoutPrintingOnlyTheFiguresAreComputed) {
  ListingFixture f;
  fillSmallCubicCase(f);
  const ListingResult result = f.list(0, 0);
  EXPECT_EQ(f.longOutput.str() + f.condensed.str(), "");
  EXPECT_EQ(result.mTest, 175);
  EXPECT_EQ(result.unindexedInTest, 2);
  // The request depends on the figures here, not on printing: the caller can run the listing
  // silently first and use this result to decide whether to print.
  EXPECT_EQ(result.listingRequested, 1);
}

TEST(IndexedLineListing, IntensitiesAddAColumnToObservedRows) {
  ListingFixture f;
  f.observe({0.01f, 0.05f});
  f.pattern.hasIntensities = 1;
  f.pattern.intensity[1] = 100;
  f.pattern.intensity[2] = 7;
  f.calculated(0.01f, 1, 0, 0);
  f.table.calculatedToLast = 1;
  f.list(1, 0);
  // The rows are read in order: header, then 100 at 0.01, then the unindexed line at 0.05.
  std::istringstream lines(f.longOutput.str());
  std::string header, indexed, unindexed;
  std::getline(lines, header);
  std::getline(lines, indexed);
  std::getline(lines, unindexed);
  EXPECT_EQ(indexed, "    1   0   0  .010000  .010000   .000000  11.478  11.478  7.7030         100");
  // The intensity keeps its column even though the calculated values are blank.
  EXPECT_EQ(unindexed, "               .050000                     25.842          3.4449           7");
}

// Lines i/100 (i = 1..n) indexed exactly except for a shift of 0.0001 on
// every line: each range sees the same mean |Δsin²θ|.
void fillRegularCase(ListingFixture& f, int n, int calculatedTo20, int calculatedTo30) {
  std::vector<float> sst;
  for (int i = 1; i <= n; ++i) sst.push_back(0.002f * static_cast<float>(i));
  f.observe(sst);
  // The shift of 0.0001 is a twentieth of the line spacing, so each observed line pairs with its
  // own calculated one. The indices (i, 0, 0) are mere labels and need not fit a cell.
  for (int i = 1; i <= n; ++i) f.calculated(0.002f * static_cast<float>(i) - 0.0001f, i, 0, 0);
  f.table.calculatedTo20 = calculatedTo20;
  f.table.calculatedTo30 = calculatedTo30;
  // Gives the last-line figure a count of its own: 30 for 25 lines, 20 for 15.
  f.table.calculatedToLast = n + 5;
}

std::vector<std::string> meritLabels(const std::string& text) {
  std::vector<std::string> labels;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // rfind with position 0 tests only the start of the line. The opening bracket keeps out the
    // M-test summary line, and the seven characters kept are a label such as " M( 20)".
    if (line.rfind(" M(", 0) == 0) labels.push_back(line.substr(0, 7));
  }
  return labels;
}

TEST(IndexedLineListing, FigureOfMeritBlocksFollowTheNumberOfLines) {
  struct Case {
    int n;
    std::vector<std::string> labels;
  };
  // Blocks appear for 20 and 30 lines once the pattern reaches them, and one for the last line.
  // With 15 lines only the last is left.
  const Case cases[] = {
      {15, {" M( 15)"}},
      {25, {" M( 20)", " M( 25)"}},
      {32, {" M( 20)", " M( 30)", " M( 32)"}},
  };
  for (const Case& c : cases) {
    ListingFixture f;
    fillRegularCase(f, c.n, 25, 35);
    f.list(1, 0);
    EXPECT_EQ(meritLabels(f.longOutput.str()), c.labels) << c.n << " lines";
  }
}

TEST(IndexedLineListing, MTestIsM20WhenThereAreTwentyLines) {
  ListingFixture f;
  fillRegularCase(f, 25, 25, 0);
  const ListingResult result = f.list(0, 0);
  // M(20) = 0.04 / (2·25·0.0001) = 8; M(25) would be 0.05 / (2·30·0.0001) = 8.3.
  EXPECT_EQ(result.mTest, 8);
}

TEST(IndexedLineListing, WithFifteenLinesTheTestLimitIsTheLastLine) {
  ListingFixture f;
  fillRegularCase(f, 15, 0, 0);
  // Moving the key far away leaves 14 pairs. The mean deviation stays 0.0001, because an unpaired
  // line adds nothing to it.
  f.table.lines[15].key = 0.5f;  // the last observed line is now unindexed
  const ListingResult result = f.list(0, 0);
  EXPECT_EQ(result.unindexedInTest, 1);
  // M(15) over 14 lines: 0.03 / (2·20·0.0001) = 7.5 → 8.
  EXPECT_EQ(result.mTest, 8);
}

TEST(IndexedLineListing, ListingIsRequestedUpToThreeUnindexedTestLines) {
  for (int unindexed = 3; unindexed <= 4; ++unindexed) {
    ListingFixture f;
    // 20 lines, the last `unindexed` of them far from any calculated line;
    // M(20) = 0.04 / (2·Nc·0.0001) with Nc chosen to give 6.
    fillRegularCase(f, 20, 33, 0);
    for (int i = 0; i < unindexed; ++i) f.table.lines[20 - i].key = 0.5f + 0.01f * static_cast<float>(i);
    const ListingResult result = f.list(0, 0);
    // 0.04 / (2·33·0.0001) = 6.06 rounds to 6 in both rounds, so only the number of unindexed
    // lines can change the request.
    EXPECT_EQ(result.mTest, 6) << unindexed;
    EXPECT_EQ(result.unindexedInTest, unindexed);
    EXPECT_EQ(result.listingRequested, unindexed <= 3 ? 1 : 0) << unindexed;
  }
}

TEST(IndexedLineListing, PerfectFitSkipsTheFiguresButWritesTheSummary) {
  ListingFixture f;
  f.observe({0.01f, 0.02f});
  f.calculated(0.01f, 1, 0, 0);
  f.calculated(0.02f, 1, 1, 0);
  f.table.calculatedToLast = 2;
  const ListingResult result = f.list(1, 0);
  // The mean deviation is the divisor of M. With both lines fitting exactly it is 0, so no figure
  // is formed and the test value stays 0.
  EXPECT_EQ(result.mTest, 0);
  EXPECT_EQ(f.longOutput.str().find(" M("), std::string::npos);
  EXPECT_NE(f.longOutput.str().find(" M-test=    0 unindexed in the test=    0\n"), std::string::npos);
}

TEST(IndexedLineListing, TheCloserOfTwoFlankingCalculatedLinesIsPaired) {
  ListingFixture f;
  f.observe({0.0300f});
  f.calculated(0.02985f, 1, 1, 1);  // farther, first in the table
  f.calculated(0.03005f, 2, 0, 0);
  f.table.calculatedToLast = 2;
  f.list(1, 0);
  // The calculated lines are 0.00015 and 0.00005 from the observed one. The first must wait for
  // its closer neighbour and then gets a row with a blank observed column.
  EXPECT_NE(f.longOutput.str().find("    1   1   1           .029850"), std::string::npos);
  EXPECT_NE(f.longOutput.str().find("    2   0   0  .030000  .030050"), std::string::npos);
}

}  // namespace
}  // namespace kavri
