// The difference analysis: table order, multiplicity counts and the listing.
#include "analysis/difference_analysis.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_context.h"

namespace kavri {
namespace {

// Checks the difference analysis in three steps: the table built from the scaled lines, the
// multiplicity count over a table, and the text the complete analysis writes. The tables count
// from 1, so small helpers copy entries 1 to count into vectors that gtest compares and prints
// whole. The listing tests fill a context through Analysis, run differenceAnalysis on its first n
// lines, and compare the long output row by row.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) result.push_back(line);
  return result;
}

struct Analysis : testing_support::TestContext {
  explicit Analysis(std::initializer_list<int> scaled, float d2 = 0.0004f) {
    int i = 0;
    // The increment comes first, so the lines start at slot 1 and slot 0 stays as it was.
    for (int s : scaled) ctx.pattern.sstScaled[++i] = s;
    ctx.params.D2 = d2;
    // Adding 0.5 rounds before the cast cuts off: the default 0.0004 gives about 40.5 and so 40,
    // even if the float product falls just below 40.
    ctx.params.d2Scaled = static_cast<int>(d2 * 100000.0f + 0.5f);
  }
};

std::vector<int> values(const DifferenceTable& table) {
  return std::vector<int>(table.value + 1, table.value + 1 + table.count);
}

std::vector<int> multiplicities(const DifferenceTable& table) {
  return std::vector<int>(table.multiplicity + 1, table.multiplicity + 1 + table.count);
}

TEST(DifferenceTable, EntriesGoFromTheLastLineDown) {
  const int s[] = {0, 1000, 1500, 2600};
  DifferenceTable table;
  buildDifferenceTable(table, s, 3);
  // Each line comes first, then its differences from the lines below it: 2600, 2600-1500,
  // 2600-1000, then 1500, 1500-1000, then 1000.
  EXPECT_EQ(values(table), (std::vector<int>{2600, 1100, 1600, 1500, 500, 1000}));
}

TEST(DifferenceTable, SizeIsNTimesNPlusOneHalf) {
  int s[maxTestLines + 1] = {};
  for (int i = 1; i <= maxTestLines; ++i) s[i] = 1000 * i;
  for (int n : {1, 5, 12, 20}) {
    DifferenceTable table;
    buildDifferenceTable(table, s, n);
    EXPECT_EQ(table.count, n * (n + 1) / 2);
  }
}

TEST(DifferenceTable, Multiplicities) {
  struct Case {
    const char* name;
    std::vector<int> values;
    int d2Scaled;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"equal values count each other", {1000, 1000}, 40, {1, 1}},
      {"a smaller value never counts", {1000, 990}, 40, {0, 1}},
      {"near a multiple from above or below", {1000, 3030, 3970, 3950}, 40, {2, 0, 0, 1}},
      {"tolerance is X/16 when smaller", {320, 665, 641}, 40, {1, 0, 1}},
      {"tolerance capped by d2Scaled", {1600, 3260}, 40, {0, 0}},
      {"wider cap", {1600, 3260}, 100, {1, 0}},
      {"zero divides nothing", {0, 500, 1000}, 40, {0, 1, 0}},
  };
  // With {1000, 3030, 3970, 3950}, X/16 is 62, so the cap of 40 holds for 1000: 3030 and 3970 lie
  // 30 from a multiple and count, 3950 lies 50 away and does not.
  for (const Case& k : cases) {
    DifferenceTable table;
    table.count = static_cast<int>(k.values.size());
    for (int i = 0; i < table.count; ++i) table.value[i + 1] = k.values[i];
    countMultiplicities(table, k.d2Scaled);
    EXPECT_EQ(multiplicities(table), k.expected) << k.name;
  }
}

TEST(DifferenceAnalysis, TwoLinesListing) {
  Analysis a({1000, 2000});
  differenceAnalysis(a.ctx, 2);
  const std::vector<std::string> out = lines(a.longOutput.str());
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(out[0], " PROGRAM FOR DIFFERENCE ANALYSIS");
  EXPECT_EQ(out[1], " (after P. M. de Wolff, Acta Cryst. 10 (1957) 590)");
  EXPECT_EQ(out[2], " Number of sine square(Theta) used=    2");
  EXPECT_EQ(out[3], "  Delta=X/16 if this is less than    .00040 otherwise Delta=    .00040");
  EXPECT_EQ(out[4], "   Nr mult. Diff.Table");
  // The table is 2000, 1000, 1000. Each 1000 counts 2000 and its twin, so both come before 2000.
  // Half of the largest value stands one step of nine columns further left.
  EXPECT_EQ(out[5], "    1    2" + std::string(72, ' ') + "  .010000");
  EXPECT_EQ(out[6], "    2    2" + std::string(72, ' ') + "  .010000");
  EXPECT_EQ(out[7], "    3    0" + std::string(81, ' ') + "  .020000");
  EXPECT_EQ(out[8], "  No solution accepted.....THINK! ");
  EXPECT_EQ(out[9], " Test finished");
  EXPECT_EQ(a.condensed.str(), "  No solution accepted.....THINK! \n");
  EXPECT_EQ(a.console.str(), "");
}

TEST(DifferenceAnalysis, RowsAreAtMostTwenty) {
  struct Case {
    int n, rows;
  };
  for (const Case k : {Case{5, 15}, Case{12, 20}}) {
    Analysis a({1210, 2050, 3630, 4100, 6150, 7260, 8200, 9050, 10250, 11600, 12300, 13300});
    differenceAnalysis(a.ctx, k.n);
    // Header, reference, two parameter lines, column heads, rows, two closing lines.
    EXPECT_EQ(lines(a.longOutput.str()).size(), static_cast<size_t>(5 + k.rows + 2)) << k.n;
  }
}

TEST(DifferenceAnalysis, EqualCountsAreListedInTableOrderOnce) {
  // Table: 3000, 1000, 2000, 2000, 1000, 1000 — the three entries of 1000
  // have the highest count and come first, in table order; each 2000
  // counts only the other one.
  Analysis a({1000, 2000, 3000});
  differenceAnalysis(a.ctx, 3);
  const std::vector<std::string> out = lines(a.longOutput.str());
  ASSERT_EQ(out.size(), 13u);
  std::vector<std::string> rows(out.begin() + 5, out.begin() + 11);
  // Keeps the 10 characters of number and count and the 9 of the value; the blanks between them
  // depend on the scale.
  for (std::string& row : rows) row.erase(10, row.size() - 19);
  EXPECT_EQ(rows, (std::vector<std::string>{"    1    5  .010000", "    2    5  .010000", "    3    5  .010000",
                                            "    4    1  .020000", "    5    1  .020000", "    6    0  .030000"}));
}

TEST(DifferenceAnalysis, ScalePlacesLargeValuesRightAndSmallValuesLeft) {
  // sMax = 100000: 70000 ≥ 0.66667·sMax goes after 81 blanks; 2000 lies
  // below 0.66667^9·sMax (about 2601) and follows the counts directly.
  Analysis a({2000, 70000, 100000});
  differenceAnalysis(a.ctx, 3);
  const std::string text = a.longOutput.str();
  EXPECT_NE(text.find("    0" + std::string(81, ' ') + "  .700000\n"), std::string::npos);
  // 2000 counts 100000, 30000, 98000, 70000 and 68000, its multiples by 50, 15, 49, 35 and 34.
  EXPECT_NE(text.find("    5  .020000\n"), std::string::npos);
}

}  // namespace
}  // namespace kavri
