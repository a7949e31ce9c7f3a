// The advice after a solution and the overrides it leaves for the next reading.
#include "evaluate/advice.h"

#include <gtest/gtest.h>

#include "support/test_context.h"

namespace kavri {
namespace {

// Checks giveAdvice case by case: a table pairs the number of unindexed lines, NIX, the mode and
// the saved merit with the expected text and overrides. Each row gets its own context, and both
// output streams must receive the same text. The 12 in the texts is the merit passed to the call,
// not the saved one.
const char* const meritAdvice =
    "\n"
    " If you want to look for a better solution you \n"
    " may try to increase the parameter MERIT above    12\n"
    "....or perhaps this was the best solution...\n";

// Chosen whenever lines are unindexed, even if NIX is already 0 and the override falls on MERIT.
const char* const nixAdvice =
    "\n"
    " As a test you may decrease the parameter NIX \n"
    " (unless it is already 0) \n"
    " or increase the parameter MERIT above    12\n"
    "....or perhaps this was the best solution...\n";

struct AdviceCase {
  const char* name;
  int unindexed, nix, mode90, savedMerit;
  const char* text;
  int meritOverrideOn, meritOverride, nixOverrideOn, nixOverride;
};

TEST(Advice, TextAndOverridesByUnindexedLinesAndMode) {
  // The MERIT override is one above the larger of 12 and the saved merit: 0 and 5 give 13, 20
  // gives 21. A NIX of 2 is lowered to 1.
  const AdviceCase cases[] = {
      {"all test lines indexed: MERIT above mTest", 0, 1, 1, 0, meritAdvice, 1, 13, 0, 0},
      {"an earlier better solution raises MERIT above it", 0, 1, 1, 20, meritAdvice, 1, 21, 0, 0},
      {"unindexed lines: NIX one lower", 2, 2, 1, 0, nixAdvice, 0, 0, 1, 1},
      {"NIX already 0: MERIT instead", 1, 0, 1, 5, nixAdvice, 1, 13, 0, 0},
      {"single-search mode sets no override", 0, 1, 0, 0, meritAdvice, 0, 0, 0, 0},
      {"single-search mode, NIX advice, no override", 2, 2, 0, 0, nixAdvice, 0, 0, 0, 0},
  };
  for (const AdviceCase& c : cases) {
    testing_support::TestContext f;
    f.ctx.params.NIX = c.nix;
    f.ctx.state.mode90 = c.mode90;
    // Starting from 2 shows that the call adds one to the count and does not set it.
    f.ctx.state.adviceCount = 2;
    f.ctx.evaluation.savedMerit = c.savedMerit;
    giveAdvice(f.ctx, 12, c.unindexed);
    EXPECT_EQ(f.condensed.str(), c.text) << c.name;
    EXPECT_EQ(f.longOutput.str(), c.text) << c.name;
    EXPECT_EQ(f.ctx.state.meritOverrideOn, c.meritOverrideOn) << c.name;
    EXPECT_EQ(f.ctx.state.meritOverride, c.meritOverride) << c.name;
    EXPECT_EQ(f.ctx.state.nixOverrideOn, c.nixOverrideOn) << c.name;
    EXPECT_EQ(f.ctx.state.nixOverride, c.nixOverride) << c.name;
    EXPECT_EQ(f.ctx.state.adviceCount, 3) << c.name;
    EXPECT_EQ(f.ctx.state.evaluationState, 2) << c.name;
    EXPECT_EQ(f.ctx.state.solutionReported, 1) << c.name;
  }
}

}  // namespace
}  // namespace kavri
