// Advice on MERIT and NIX after a solution, and the overrides it sets for the next reading.
#include "evaluate/advice.h"

namespace kavri {

namespace {

// The next reading asks for a figure of merit above the best one seen, so a
// repeated search can only report a better cell.
void raiseMerit(Context& ctx, int mTest) {
  const int savedMerit = ctx.evaluation.savedMerit;
  ctx.state.meritOverrideOn = 1;
  ctx.state.meritOverride = (savedMerit > mTest ? savedMerit : mTest) + 1;
}

}  // namespace

void giveAdvice(Context& ctx, int mTest, int unindexedInTest) {
  RunState& state = ctx.state;
  state.evaluationState = 2;
  if (unindexedInTest == 0) {
    ctx.report.write({Channel::condensed, Channel::longOutput},
                     R"(/ " If you want to look for a better solution you " /)"
                     R"( " may try to increase the parameter MERIT above " I5 /)"
                     R"( "....or perhaps this was the best solution...")",
                     mTest);
    state.adviceCount += 1;
    if (state.mode90 == 1) raiseMerit(ctx, mTest);
  } else {
    ctx.report.write({Channel::condensed, Channel::longOutput},
                     R"(/ " As a test you may decrease the parameter NIX " /)"
                     R"( " (unless it is already 0) " /)"
                     R"( " or increase the parameter MERIT above " I5 /)"
                     R"( "....or perhaps this was the best solution...")",
                     mTest);
    state.adviceCount += 1;
    if (state.mode90 == 1) {
      if (ctx.params.NIX == 0) {
        raiseMerit(ctx, mTest);
      } else {
        state.nixOverride = ctx.params.NIX - 1;
        state.nixOverrideOn = 1;
      }
    }
  }
  state.solutionReported = 1;
}

}  // namespace kavri
