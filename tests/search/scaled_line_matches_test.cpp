// The per-value table of matched test lines against reading the lines one by
// one, and the partial counts it offers.
#include "search/scaled_line_matches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "support/test_context.h"

namespace kavri {
namespace {

constexpr LineMatchRule rules[] = {LineMatchRule::ascendingScan, LineMatchRule::everyLine,
                                   LineMatchRule::everyLineStrictly};

struct Case {
  std::vector<int> scaled;  // 1-based
  ScaledTestLines lines{};
};

// Random lines (sometimes out of order or equal), tolerances from negative to
// wide, either one the wider, a scaled SSQTL anywhere.
Case randomCase(std::mt19937& random, int trial) {
  auto integer = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Case c;
  const int n = integer(1, 20);
  c.scaled.assign(1, 0);
  for (int i = 1; i <= n; ++i) c.scaled.push_back(integer(0, 35000));
  if (trial % 5 != 0) std::sort(c.scaled.begin() + 1, c.scaled.end());
  if (trial % 7 == 0 && n > 1) c.scaled[2] = c.scaled[1];
  const int d1 = trial % 11 == 0 ? -integer(1, 30) : integer(0, 80);
  const int d2 = trial % 13 == 0 ? integer(500, 5000) : integer(0, 160);
  const int largest = *std::max_element(c.scaled.begin() + 1, c.scaled.end());
  c.lines = ScaledTestLines{c.scaled.data(), n, largest + 60, d1, d2, integer(-100, 36000)};
  return c;
}

TEST(ScaledLineMatches, EveryValueFlagsTheLinesTheScanFlags) {
  std::mt19937 random(20240615u);
  for (int trial = 0; trial < 200; ++trial) {
    const Case c = randomCase(random, trial);
    for (const LineMatchRule rule : rules) {
      ScaledLineMatches table;
      prepareScaledLineMatches(c.lines, rule, table);
      // Every value from well below the lines to the limit: the table's
      // pieces and the values outside it.
      for (int v = -6000; v <= c.lines.limit; ++v) {
        ASSERT_EQ(linesMatching(table, v), linesMatchingByScan(table, v))
            << "trial " << trial << " rule " << static_cast<int>(rule) << " value " << v;
      }
    }
  }
}

TEST(ScaledLineMatches, ALimitBeyondTheTableReadsTheLinesAboveIt) {
  const std::vector<int> scaled = {0, 1000, 90000, 150000, 170000};
  const ScaledTestLines lines{scaled.data(), 4, 170060, 20, 40, 5000};
  ScaledLineMatches table;
  prepareScaledLineMatches(lines, LineMatchRule::everyLine, table);
  EXPECT_FALSE(table.wholeLimitInTable);
  EXPECT_EQ(table.stageCount, 0) << "no partial count without the whole range in the table";
  for (const int v : {980, 1000, 1021, 89960, 150000, 150041, 169999, 170040}) {
    EXPECT_EQ(linesMatching(table, v), linesMatchingByScan(table, v)) << v;
  }
}

// After every value up to a stage's bound, the lines it settles take no flag
// from any larger value up to the limit.
TEST(ScaledLineMatches, SettledLinesTakeNoFlagAboveTheBound) {
  std::mt19937 random(77u);
  int stagesSeen = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const Case c = randomCase(random, trial);
    for (const LineMatchRule rule : rules) {
      ScaledLineMatches table;
      prepareScaledLineMatches(c.lines, rule, table);
      for (int s = 0; s < table.stageCount; ++s) {
        const SettledLines& stage = table.stage[s];
        ++stagesSeen;
        ASSERT_GE(stage.bound, table.lowest);
        ASSERT_LT(stage.bound, table.limit);
        for (int v = stage.bound + 1; v <= table.limit; ++v) {
          ASSERT_EQ(linesMatching(table, v) & stage.lines, 0u) << "trial " << trial << " value " << v;
        }
      }
    }
  }
  EXPECT_GT(stagesSeen, 100);
}

TEST(ScaledLineMatches, TheSearchStatesTableIsBuiltAgainOnlyWhenTheLinesChange) {
  testing_support::TestContext t;
  Context& ctx = t.ctx;
  ctx.params.USE = 3;
  ctx.pattern.sstScaled[1] = 1000;
  ctx.pattern.sstScaled[2] = 2000;
  ctx.pattern.sstScaled[3] = 3000;
  ctx.pattern.sstScaledLimit = 3060;
  ctx.params.d1Scaled = 20;
  ctx.params.d2Scaled = 40;
  ctx.search.scaledSsqtl = 5000;
  const ScaledLineMatches& first = scaledLineMatchesOf(ctx, LineMatchRule::everyLine);
  EXPECT_EQ(linesMatching(first, 2010), 1u << 2);
  const unsigned* storage = first.linesOf.data();
  EXPECT_EQ(scaledLineMatchesOf(ctx, LineMatchRule::everyLine).linesOf.data(), storage);
  ctx.pattern.sstScaled[2] = 2500;
  const ScaledLineMatches& changed = scaledLineMatchesOf(ctx, LineMatchRule::everyLine);
  EXPECT_EQ(linesMatching(changed, 2010), 0u);
  EXPECT_EQ(linesMatching(changed, 2510), 1u << 2);
  // Each rule has a table of its own.
  EXPECT_EQ(scaledLineMatchesOf(ctx, LineMatchRule::everyLineStrictly).rule,
            LineMatchRule::everyLineStrictly);
  EXPECT_EQ(scaledLineMatchesOf(ctx, LineMatchRule::everyLine).rule, LineMatchRule::everyLine);
}

}  // namespace
}  // namespace kavri
