// The run loop driven by scripted operations: every turn it takes and every way it ends.
#include "run/run_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "report/run_ended.h"
#include "support/test_context.h"

namespace kavri {
namespace {

using Action = std::function<void(Context&)>;

// Scripts the four operations. Each call takes the next action of its queue
// (none left: do nothing, analysis answers 3, evaluation rejects) and is
// recorded in the trace: R read, S search, A<code> analysis, E evaluation.
struct ScriptedRun : testing_support::TestContext {
  // Each queued action plays the part of what the real operation would leave in the context. The
  // analysis has plain codes instead, because the loop reads only its return value.
  std::deque<Action> reads, searches, evaluations;
  std::deque<int> codes;
  std::string trace;
  // Counts the steps of all four operations together, so it also stops a loop that circles between
  // only two of them.
  int calls = 0;

  // Tests that need other starting values set them after this constructor has run, or inside the
  // first reading.
  ScriptedRun() { clearRunStateAtStart(ctx.state); }

  // The step joins the trace before the count is tested, so the 201st step is still visible there.
  // Ending the run throws, and run() returns the reason error as it would for any other ending.
  void record(const std::string& step) {
    trace += trace.empty() ? step : " " + step;
    // A loop that never ends is a failure, not a hung test.
    if (++calls > 200) endRun(RunEnded::Reason::error);
  }

  static void next(std::deque<Action>& queue, Context& ctx) {
    if (queue.empty()) return;
    // The action is copied and taken off the queue before it runs: pop_front destroys the element,
    // and an action that throws must still count as used.
    Action action = queue.front();
    queue.pop_front();
    action(ctx);
  }

  // Each operation is recorded before its action runs, so one that ends the run by throwing still
  // appears in the trace. The operations capture this object and are used only within this call.
  RunEnded::Reason run() {
    RunOperations ops;
    ops.readDataSet = [this](Context& c) { record("R"); next(reads, c); };
    ops.runTrialSearch = [this](Context& c) { record("S"); next(searches, c); };
    ops.endOfSearchAnalysis = [this](Context&) {
      // The code picks the next step of the loop: 1 leads to an evaluation, 2 back to another
      // search, 3 to the steps that close the search. An empty queue therefore heads for the end.
      const int code = codes.empty() ? 3 : codes.front();
      if (!codes.empty()) codes.pop_front();
      record(std::string("A").append(std::to_string(code)));
      return code;
    };
    ops.evaluateCandidate = [this](Context& c) {
      record("E");
      // Set to 1 before the action, so an evaluation without a script is a rejection and the loop
      // asks the analysis again. An action accepts by overwriting it with 2.
      c.state.evaluationState = 1;
      next(evaluations, c);
    };
    try {
      runLoop(ctx, ops);
    } catch (const RunEnded& ended) {
      return ended.reason;
    }
    // The loop ends only by throwing RunEnded, so a normal return is a failure whatever reason a
    // test expects.
    ADD_FAILURE() << "the loop returned without ending the run";
    return RunEnded::Reason::error;
  }
};

// A reading in the KAVRI4 mode: no half volume, no cycling.
void readMode4(Context& ctx) {
  // mode97 is not touched. When this follows a KAVRI97 reading that field stays 1, and mode90 = 0
  // alone is enough to end the run.
  ctx.state.mode90 = 0;
  ctx.state.tricStage = 1;
  ctx.params.MONO = 0;
  ctx.params.CONTINUE = 0;
}

// A reading in the KAVRI97 mode whose triclinic tests are already done.
void readMode97(Context& ctx) {
  // With tricStage already at 2 and MONO at 0, one search leads straight to the CYCLE decision.
  // The fields CYCLE decides on, such as adviceCount and nixGiven, are left to the test.
  ctx.state.mode90 = 1;
  ctx.state.mode97 = 1;
  ctx.state.tricStage = 2;
  ctx.params.MONO = 0;
  ctx.params.CONTINUE = 0;
}

// These lines hold exactly the values that setCounts stores. The four counts differ, so two
// swapped counts would change the text.
const char* const solutionCounts =
    " Number of cells with  16 or more indexable lines \n"
    " In monoclinic (020)-tests     1 solutions \n"
    " In monoclinic dominant zone tests     2 solutions \n"
    " In monoclinic general tests     3 solutions \n"
    " In triclinic tests     4 solutions \n";

void setCounts(Context& ctx) {
  ctx.params.IQ = 16;
  ctx.state.solutions020 = 1;
  ctx.state.solutionsZone = 2;
  ctx.state.solutionsGeneral = 3;
  ctx.state.solutionsTriclinic = 4;
}

// The override of NIX loses only its switch, nixOverrideOn; its value 7 stays. For the merit
// override both the switch and the value are cleared.
TEST(RunLoop, StartClearsTheCarriedFields) {
  RunState state;
  state.meritOverrideOn = state.meritOverride = state.nixOverrideOn = state.mode97 = 1;
  state.adviceCount = state.ksThsReset = state.plausibleCount = state.mode97Solutions = 1;
  state.finishAfterSearch = 1;
  state.nixOverride = 7;
  clearRunStateAtStart(state);
  // Each summed field starts at 1, so a single field left uncleared makes its sum positive.
  EXPECT_EQ(state.meritOverrideOn + state.meritOverride + state.nixOverrideOn + state.mode97, 0);
  EXPECT_EQ(state.adviceCount + state.ksThsReset + state.plausibleCount + state.mode97Solutions, 0);
  EXPECT_EQ(state.finishAfterSearch, 0);
  EXPECT_EQ(state.nixOverride, 7);
}

// Code 2 returns to the search without an evaluation, and code 3 then closes the run. With mode90
// at 0 the counts go to the long output file alone and the line on plausible solutions is not
// written.
TEST(RunLoop, Mode4EndsAfterOneSearchWithTheCountsOnly) {
  ScriptedRun run;
  run.reads = {[](Context& c) { readMode4(c); c.params.MONO = 1; setCounts(c); }};
  run.codes = {2, 3};
  EXPECT_EQ(run.run(), RunEnded::Reason::finished);
  EXPECT_EQ(run.trace, "R S A2 S A3");
  EXPECT_EQ(run.longOutput.str(), solutionCounts);
  EXPECT_EQ(run.condensed.str(), "");
  EXPECT_EQ(run.console.str().find("plausible"), std::string::npos);
}

// The first evaluation leaves the state at 1, so the analysis is asked again. The second sets it
// to 2 and the loop leaves the search, which is why the third code is never taken.
TEST(RunLoop, CandidatesAreEvaluatedUntilOneIsAccepted) {
  ScriptedRun run;
  run.reads = {readMode4};
  run.codes = {1, 1, 1};
  run.evaluations = {[](Context&) {}, [](Context& c) { c.state.evaluationState = 2; }};
  run.run();
  EXPECT_EQ(run.trace, "R S A1 E A1 E");
}

// At tricStage 5 or 6 the run ends right after the search only if plausibleCount is above 0: {5,
// 1, 0} stops at "R S", while {5, 0, 0} goes on to the analysis. finishAfterSearch ends it without
// either condition.
TEST(RunLoop, SearchEndsAtFinalWhenTooFewLinesAndASolutionExists) {
  struct Case {
    int tricStage, plausibleCount, finishAfterSearch;
    const char* trace;
  };
  const Case cases[] = {
      {5, 1, 0, "R S"},
      {6, 2, 0, "R S"},
      {1, 0, 1, "R S"},
      {5, 0, 0, "R S A3"},
      {6, 0, 0, "R S A3"},
  };
  for (const Case& k : cases) {
    ScriptedRun run;
    run.reads = {readMode4};
    run.searches = {[k](Context& c) {
      c.state.tricStage = k.tricStage;
      c.state.plausibleCount = k.plausibleCount;
      c.state.finishAfterSearch = k.finishAfterSearch;
    }};
    EXPECT_EQ(run.run(), RunEnded::Reason::finished);
    EXPECT_EQ(run.trace, k.trace) << k.tricStage << " " << k.plausibleCount;
    // A trace without an analysis step means the final lines were reached directly from the
    // search. The runs that end after A3 in this mode must not write them.
    const bool final = std::string(k.trace) == "R S";
    EXPECT_EQ(run.condensed.str().find(" Number of plausible solutions =") != std::string::npos, final);
  }
}

TEST(RunLoop, FinalWritesTheClosingLines) {
  ScriptedRun run;
  run.reads = {readMode4};
  run.searches = {[](Context& c) { c.state.finishAfterSearch = 1; c.state.plausibleCount = 2; }};
  run.run();
  // The console text has one leading blank less than the file line and no newline after its last
  // line.
  EXPECT_EQ(run.console.str(),
            " Print only the condensed output file \n"
            " Save paper..Do not print the big output file \n"
            " Number of plausible solutions =     2");
  EXPECT_EQ(run.condensed.str(), "  Number of plausible solutions =     2\n");
  EXPECT_EQ(run.longOutput.str(), "");
}

// Three searches follow one reading: the normal one, the monoclinic repeat with the full volume,
// and the triclinic tests. Each is started only after the analysis has answered 3 for the one
// before.
TEST(RunLoop, Mode90RunsTheMonoclinicRepeatAndThenTheTriclinicTests) {
  ScriptedRun run;
  run.reads = {[](Context& c) {
    readMode4(c);
    c.state.mode90 = 1;
    c.state.fullVolume = 3000.0f;
    c.params.VOL = 1500.0f;
    c.params.SELECT = -1;
  }};
  // The first search requests the repeat, as the monoclinic stage does.
  run.searches = {[](Context& c) { c.state.monoclinicRepeat = 2; },
                  [](Context& c) {
                    // The checks sit inside the second search because they concern the state the
                    // loop hands to it. A request of 2 has become 3, and VOL has risen from 1500
                    // to the 3000 kept in fullVolume, while tricStage is still 1.
                    EXPECT_EQ(c.state.monoclinicRepeat, 3);
                    EXPECT_EQ(c.state.volumeLevel, 2);
                    EXPECT_EQ(c.state.crystalSystem, monoclinic);
                    EXPECT_EQ(c.state.shortMode, 1);
                    EXPECT_EQ(c.state.monoclinicPass, 0);
                    EXPECT_EQ(c.params.SELECT, 0);
                    EXPECT_EQ(c.params.VOL, 3000.0f);
                    EXPECT_EQ(c.state.tricStage, 1);
                  },
                  [](Context& c) { EXPECT_EQ(c.state.tricStage, 2); }};
  // Starts away from 0, so that the 0 checked in the second search shows a reset and not an
  // untouched default.
  run.ctx.state.monoclinicPass = 4;
  run.run();
  // mode97 is 0 (KAVRI90), so CYCLE ends the run after the counts.
  EXPECT_EQ(run.trace, "R S A3 S A3 S A3");
}

// The repeat is pending here (monoclinicRepeat 2), yet with MONO at 1 the reported solution ends
// the run after the evaluation, with no second search.
TEST(RunLoop, AReportedSolutionSkipsTheRepeatAndTheTriclinicTests) {
  ScriptedRun run;
  run.reads = {[](Context& c) { readMode4(c); c.state.mode90 = 1; c.params.MONO = 1; }};
  run.searches = {[](Context& c) { c.state.monoclinicRepeat = 2; }};
  run.codes = {1};
  run.evaluations = {[](Context& c) { c.state.evaluationState = 2; c.state.solutionReported = 1; }};
  run.run();
  EXPECT_EQ(run.trace, "R S A1 E");
}

TEST(RunLoop, WrapWithMonoZero) {
  // tricStage 0 (TRIC -1) skips the counts; a pending repeat is run even
  // after a reported solution.
  {
    ScriptedRun run;
    run.reads = {[](Context& c) { readMode4(c); c.state.tricStage = 0; }};
    run.run();
    EXPECT_EQ(run.trace, "R S A3");
    EXPECT_EQ(run.longOutput.str(), "");
  }
  {
    ScriptedRun run;
    run.reads = {readMode4};
    run.codes = {1, 3};
    run.evaluations = {[](Context& c) {
      c.state.evaluationState = 2;
      c.state.solutionReported = 1;
      c.state.monoclinicRepeat = 2;
    }};
    // The second search takes the solution back, so the closing steps now see a run without one.
    // The repeat is still not started again, since the loop has moved monoclinicRepeat from 2 to
    // 3.
    run.searches = {[](Context&) {}, [](Context& c) { c.state.solutionReported = 0; }};
    run.run();
    EXPECT_EQ(run.trace, "R S A1 E S A3");
    EXPECT_EQ(run.ctx.state.monoclinicRepeat, 3);
  }
}

TEST(RunLoop, ContinueReadsTheDataSetAgain) {
  ScriptedRun run;
  // At a terminal the user ends the rereads, so the loop lets identical ones run.
  run.streams.setKeyboardPoll([] { return 0; }, true);
  // CONTINUE 1 and 2 both ask for another reading. The third reading sets it to 0, and that ends
  // the run.
  run.reads = {[](Context& c) { readMode4(c); c.params.MONO = 1; c.params.CONTINUE = 1; },
               [](Context& c) { readMode4(c); c.params.MONO = 1; c.params.CONTINUE = 2; }, readMode4};
  run.run();
  EXPECT_EQ(run.trace, "R S A3 R S A3 R S A3");
}

// A reading that writes what the one before it wrote, from the same carried
// state, would repeat for ever: the loop ends through its final lines.
TEST(RunLoop, RereadsStopAtTheFirstRepeatOrAfterTheLimit) {
  struct Case {
    const char* name;
    bool atTerminal;
    bool eachReadingDiffers;
    int readings;  // R steps taken; -1: the scripted guard of 200 calls ended it
    const char* message;
  };
  const Case cases[] = {
      {"repeat without a terminal", false, false, 2, "This search repeated the one before it"},
      {"changing readings without a terminal", false, true, maxReadings, "The data set has been read 12 times"},
      {"repeat at a terminal", true, false, -1, ""},
  };
  for (const Case& k : cases) {
    ScriptedRun run;
    if (k.atTerminal) run.streams.setKeyboardPoll([] { return 0; }, true);
    // Shared by reference among all actions of the case, so each reading writes a new number to
    // the long output file and no two readings write the same text. It outlives the actions, as
    // run() finishes within this loop body.
    int reading = 0;
    // A hundred readings outlast every case. At a terminal a round is R, S and A3, so the guard's
    // 201st call comes in round 67.
    for (int i = 0; i < 100; ++i) {
      run.reads.push_back([&reading, k](Context& c) {
        readMode4(c);
        c.params.MONO = 1;
        c.params.CONTINUE = 1;
        if (k.eachReadingDiffers) c.report.writeFree(Channel::longOutput, "reading", ++reading);
      });
    }
    const RunEnded::Reason reason = run.run();
    int reads = 0;
    // No other step name contains the letter R, so counting the letter counts the readings.
    for (size_t at = run.trace.find('R'); at != std::string::npos; at = run.trace.find('R', at + 1)) ++reads;
    // The guard throws from inside an operation and so bypasses the final lines; there is no
    // message to look for.
    if (k.readings < 0) {
      EXPECT_EQ(reason, RunEnded::Reason::error) << k.name;
      continue;
    }
    EXPECT_EQ(reason, RunEnded::Reason::finished) << k.name;
    EXPECT_EQ(reads, k.readings) << k.name;
    EXPECT_NE(run.condensed.str().find(k.message), std::string::npos) << k.name << run.condensed.str();
    EXPECT_NE(run.condensed.str().find(" Number of plausible solutions ="), std::string::npos) << k.name;
  }
}

// The rows follow the order in which the decisions take precedence. An adviceCount of 4 ends on
// the limit even with both overrides on, while 3 without overrides asks the user to check the
// data. A nixGiven that differs from NIX, 2 against 1, leads to the final lines.
TEST(RunLoop, CycleDecisions) {
  enum Outcome { readAgain, final, checkData, onTheLimit };
  struct Case {
    const char* name;
    int adviceCount, meritOverrideOn, nixOverrideOn, meritOverride, nixGiven;
    Outcome outcome;
  };
  const Case cases[] = {
      {"limit before overrides", 4, 1, 1, 0, 1, onTheLimit},
      {"merit override on", 1, 1, 0, 0, 1, readAgain},
      {"nix override on", 1, 0, 1, 0, 1, readAgain},
      {"merit override left", 1, 0, 0, 5, 1, final},
      {"nix changed", 1, 0, 0, 0, 2, final},
      {"first pass done", 0, 0, 0, 0, 1, readAgain},
      {"widened pass after advice", -7, 0, 0, 0, 1, final},
      {"widened pass without advice", -10, 0, 0, 0, 1, checkData},
      {"advice given", 3, 0, 0, 0, 1, checkData},
  };
  for (const Case& k : cases) {
    ScriptedRun run;
    // The reading itself plants the state that earlier passes would have left, just before CYCLE
    // sees it. The second reading switches to the KAVRI4 mode, so a run that reads again stops
    // there without writing any of the texts checked below.
    run.reads = {[k](Context& c) {
                   readMode97(c);
                   setCounts(c);
                   c.params.NIX = 1;
                   c.state.adviceCount = k.adviceCount;
                   c.state.meritOverrideOn = k.meritOverrideOn;
                   c.state.nixOverrideOn = k.nixOverrideOn;
                   c.state.meritOverride = k.meritOverride;
                   c.state.nixGiven = k.nixGiven;
                 },
                 [](Context& c) { readMode4(c); }};
    EXPECT_EQ(run.run(), RunEnded::Reason::finished) << k.name;
    EXPECT_EQ(run.trace, k.outcome == readAgain ? "R S A3 R S A3" : "R S A3") << k.name;
    const std::string console = run.console.str();
    const std::string condensed = run.condensed.str();
    const bool plausible = console.find(" Number of plausible solutions =") != std::string::npos;
    EXPECT_EQ(plausible, k.outcome == final) << k.name;
    const bool limit = console.find(" Probably on the limit...?...cycling.. ") != std::string::npos;
    EXPECT_EQ(limit, k.outcome == onTheLimit) << k.name;
    const bool check = condensed.find("........Check your observed data.......!") != std::string::npos;
    EXPECT_EQ(check, k.outcome == checkData) << k.name;
  }
}

// With adviceCount 0 and no override, CYCLE sets the count to -10 and reads again. The second pass
// adds no advice, so the count is still -10 and the run ends by asking for a check of the data
// instead of a third reading.
TEST(RunLoop, FirstCycleStartsTheWidenedPass) {
  ScriptedRun run;
  run.reads = {[](Context& c) { readMode97(c); c.params.NIX = 1; c.state.nixGiven = 1; },
               [](Context& c) {
                 EXPECT_EQ(c.state.adviceCount, -10);
                 readMode97(c);
                 c.params.NIX = 1;
                 c.state.nixGiven = 1;
               }};
  run.run();
  EXPECT_EQ(run.trace, "R S A3 R S A3");
  EXPECT_NE(run.condensed.str().find("Check your observed data"), std::string::npos);
}

TEST(RunLoop, CheckYourDataLines) {
  ScriptedRun run;
  run.reads = {[](Context& c) {
    readMode97(c);
    setCounts(c);
    c.state.adviceCount = 2;
    // Keeps nixGiven equal to NIX whatever its default is; a difference would send the run to the
    // final lines instead.
    c.state.nixGiven = c.params.NIX;
  }};
  run.run();
  const std::string lines =
      "     Look into the long output file for high M-test\n"
      "     values and a small number of unindexed lines and\n"
      "     ........Check your observed data.......!\n";
  // The condensed file receives the counts only at this ending, directly before the advice.
  EXPECT_EQ(run.condensed.str(), std::string(solutionCounts) + lines);
  EXPECT_EQ(run.console.str(),
            "    Look into the long output file for high M-test\n"
            "    values and a small number of unindexed lines and\n"
            "    ........Check your observed data.......!");
  // WRAP has already written the counts to the long output file.
  EXPECT_EQ(run.longOutput.str(), solutionCounts);
}

TEST(RunLoop, OnTheLimitGoesToAllThreeChannels) {
  ScriptedRun run;
  // tricStage 0 keeps the counts out of the long output file.
  run.reads = {[](Context& c) { readMode97(c); c.state.tricStage = 0; c.state.adviceCount = 5; }};
  run.run();
  // An adviceCount of 5 is past the limit that begins at 4. The files get one more leading blank
  // than the console, and a newline.
  EXPECT_EQ(run.console.str(), " Probably on the limit...?...cycling.. ");
  EXPECT_EQ(run.longOutput.str(), "  Probably on the limit...?...cycling.. \n");
  EXPECT_EQ(run.condensed.str(), "  Probably on the limit...?...cycling.. \n");
}

// The exception passes through the loop unchanged: the reason is kept and no further operation is
// called.
TEST(RunLoop, AnOperationThatEndsTheRunEndsTheLoop) {
  ScriptedRun run;
  run.reads = {[](Context&) { endRun(RunEnded::Reason::error); }};
  EXPECT_EQ(run.run(), RunEnded::Reason::error);
  EXPECT_EQ(run.trace, "R");
}

}  // namespace
}  // namespace kavri
