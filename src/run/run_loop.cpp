// The run loop: reading, searching, evaluating and deciding what comes next.
#include "run/run_loop.h"

#include <cstdint>
#include <cstring>

#include "analysis/end_of_search.h"
#include "evaluate/acceptance.h"
#include "report/run_ended.h"
#include "run/data_set_reader.h"
#include "search/trial_search.h"

namespace kavri {
namespace {

enum class Step { read, search, analyse, after, wrap, repeat, cycle, final };

// What the loop remembers of its readings to tell that a reread goes nowhere.
struct ReadingWatch {
  int readings = 0;
  std::uint64_t previousDigest = 0;  // of everything the reading before the last one wrote
  RunState lastStart;                // the carried state with which the last reading began
};

// RunState is plain ints and floats: equal bytes, equal decisions.
bool sameState(const RunState& a, const RunState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void writeSolutionCounts(Context& ctx, Channel channel) {
  const RunState& s = ctx.state;
  ctx.report.write(channel,
                   R"(" Number of cells with " I3 " or more indexable lines " /)"
                   R"(" In monoclinic (020)-tests " I5 " solutions " /)"
                   R"(" In monoclinic dominant zone tests " I5 " solutions " /)"
                   R"(" In monoclinic general tests " I5 " solutions " /)"
                   R"(" In triclinic tests " I5 " solutions ")",
                   ctx.params.IQ, s.solutions020, s.solutionsZone, s.solutionsGeneral, s.solutionsTriclinic);
}

Step afterSearch(const RunState& s) {
  // Too few lines for the monoclinic or the triclinic test: with a solution
  // in hand there is nothing more to look for.
  if ((s.tricStage == 5 || s.tricStage == 6) && s.plausibleCount > 0) return Step::final;
  if (s.finishAfterSearch == 1) return Step::final;
  return Step::analyse;
}

Step analyse(Context& ctx, const RunOperations& ops) {
  for (;;) {
    const int code = ops.endOfSearchAnalysis(ctx);
    if (code == searchAgain) return Step::search;
    if (code == searchFinished) return Step::after;
    ops.evaluateCandidate(ctx);
    if (ctx.state.evaluationState != 1) return Step::after;
  }
}

Step after(RunState& s) {
  if (s.solutionReported == 1) return Step::wrap;
  if (s.monoclinicRepeat == 2) return Step::repeat;
  if (s.mode90 != 0 && s.tricStage == 1) {
    // The triclinic tests follow on the same reading.
    s.tricStage = 2;
    return Step::search;
  }
  return Step::wrap;
}

Step wrap(Context& ctx) {
  const RunState& s = ctx.state;
  bool writeCounts = true;
  if (ctx.params.MONO == 0) {
    if (s.tricStage == 0) writeCounts = false;
    else if (s.monoclinicRepeat == 2) return Step::repeat;
  }
  if (writeCounts) writeSolutionCounts(ctx, Channel::longOutput);
  return ctx.params.CONTINUE > 0 ? Step::read : Step::cycle;
}

// The monoclinic stage once more, now with the full volume limit.
Step repeatMonoclinic(Context& ctx) {
  RunState& s = ctx.state;
  ctx.params.VOL = s.fullVolume;
  s.shortMode = 1;
  s.monoclinicPass = 0;
  s.crystalSystem = monoclinic;
  ctx.params.SELECT = 0;
  s.volumeLevel = 2;
  s.monoclinicRepeat = 3;
  return Step::search;
}

// Repeated readings of the KAVRI97 mode: each round tightens MERIT or NIX
// until no better solution turns up.
Step cycle(Context& ctx) {
  RunState& s = ctx.state;
  ReportStreams& report = ctx.report;
  if (s.mode90 == 0 || s.mode97 == 0) endRun(RunEnded::Reason::finished);
  if (s.adviceCount > 3) {
    report.writeFree({Channel::console, Channel::longOutput, Channel::condensed},
                     " Probably on the limit...?...cycling.. ");
    endRun(RunEnded::Reason::finished);
  }
  if (s.nixOverrideOn != 0 || s.meritOverrideOn != 0) return Step::read;
  if (s.meritOverride > 0) return Step::final;
  if (s.nixGiven != ctx.params.NIX) return Step::final;
  if (s.adviceCount == 0) {
    // The widened second pass: the reader sees -10 and widens D1 and D2.
    s.adviceCount = -10;
    return Step::read;
  }
  if (s.adviceCount >= -9 && s.adviceCount <= -1) return Step::final;
  writeSolutionCounts(ctx, Channel::condensed);
  report.write({Channel::console, Channel::condensed},
               R"("     Look into the long output file for high M-test" /)"
               R"("     values and a small number of unindexed lines and" /)"
               R"("     ........Check your observed data.......!")");
  endRun(RunEnded::Reason::finished);
}

[[noreturn]] void finish(Context& ctx) {
  ReportStreams& report = ctx.report;
  report.writeFree(Channel::console, " Print only the condensed output file ");
  report.writeFree(Channel::console, " Save paper..Do not print the big output file ");
  report.writeFree(Channel::console, " Number of plausible solutions =", ctx.state.plausibleCount);
  report.writeFree(Channel::condensed, " Number of plausible solutions =", ctx.state.plausibleCount);
  endRun(RunEnded::Reason::finished);
}

// Whether another reading may start. A reading that wrote exactly what the
// one before it wrote, and would start from the same settings, will be
// followed by the same again, for ever: the overrides that would end the
// rereads no longer change. With CONTINUE at a terminal the user ends the
// rereads with the key i; everywhere else the loop stops them at the first
// repeat, or after maxReadings readings (the KAVRI97 rereads of the bundled
// patterns take four at most), which means they go round in a larger circle.
bool mayReadAgain(Context& ctx, ReadingWatch& watch) {
  const std::uint64_t digest = ctx.report.takeOutputDigest();
  const RunState lastStart = watch.lastStart;
  watch.lastStart = ctx.state;
  ++watch.readings;
  if (watch.readings == 1) return true;
  if (ctx.params.CONTINUE > 0 && ctx.report.keyboardAtTerminal()) return true;
  const std::initializer_list<Channel> allThree = {Channel::console, Channel::longOutput,
                                                   Channel::condensed};
  // With CONTINUE the next reading follows without a look at the counters, so
  // the text alone decides; the KAVRI97 rereads go on by the carried state,
  // in which an unchanged text with a changed advice count leads elsewhere.
  const bool repeats = digest == watch.previousDigest &&
                       (ctx.params.CONTINUE > 0 || sameState(ctx.state, lastStart));
  if (watch.readings > 2 && repeats) {
    ctx.report.write(allThree, R"(" This search repeated the one before it: no further reading.")");
    return false;
  }
  if (watch.readings > maxReadings) {
    ctx.report.write(allThree, R"(" The data set has been read" I3 " times: no further reading.")",
                     maxReadings);
    return false;
  }
  watch.previousDigest = digest;
  return true;
}

}  // namespace

RunOperations programOperations() {
  return RunOperations{readDataSet, runTrialSearch, endOfSearchAnalysis, evaluateCandidate};
}

void clearRunStateAtStart(RunState& state) {
  state.meritOverrideOn = 0;
  state.meritOverride = 0;
  state.nixOverrideOn = 0;
  state.mode97 = 0;
  state.adviceCount = 0;
  state.ksThsReset = 0;
  state.plausibleCount = 0;
  state.mode97Solutions = 0;
  state.finishAfterSearch = 0;
}

void runLoop(Context& ctx, const RunOperations& operations) {
  Step step = Step::read;
  ReadingWatch watch;
  for (;;) {
    switch (step) {
      case Step::read:
        if (!mayReadAgain(ctx, watch)) finish(ctx);
        operations.readDataSet(ctx);
        step = Step::search;
        break;
      case Step::search:
        operations.runTrialSearch(ctx);
        step = afterSearch(ctx.state);
        break;
      case Step::analyse:
        step = analyse(ctx, operations);
        break;
      case Step::after:
        step = after(ctx.state);
        break;
      case Step::wrap:
        step = wrap(ctx);
        break;
      case Step::repeat:
        step = repeatMonoclinic(ctx);
        break;
      case Step::cycle:
        step = cycle(ctx);
        break;
      case Step::final:
        finish(ctx);
    }
  }
}

}  // namespace kavri
