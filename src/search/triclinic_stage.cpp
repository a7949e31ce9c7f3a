// The triclinic stage: the dominant zone phase, then the general test, which
// takes line 1 as (100) and solves the other five coefficients from five
// further base lines with assumed low-index triples.
#include "search/triclinic_stage.h"

#include "evaluate/linear_solver.h"
#include "search/indexed_line_count.h"
#include "search/interrupt_check.h"
#include "search/stage_end.h"
#include "search/trial_search.h"
#include "search/trial_store.h"
#include "search/triclinic_base_sets.h"
#include "search/triclinic_general_screens.h"
#include "search/triclinic_trial_screen.h"
#include "zone/triclinic_dominant_zone.h"

namespace kavri {

namespace {

void runDominantZonePhase(Context& ctx) {
  ctx.report.write({Channel::longOutput, Channel::condensed, Channel::console},
                   R"(" ** TRICLINIC test ***************** Max. volume=" F6.0)", ctx.params.VOL);
  ctx.state.crystalSystem = triclinic;
  ctx.search.trials.trialCount = 0;
  ctx.state.indexSetPosition = 0;
  // The zone test starts its own adaptive volume limit.
  triclinicDominantZoneTest(ctx);
  ctx.search.tricComplete = 0;
  ctx.state.tricStage = 2;
  ctx.search.triclinicPhase = 2;
  endStage(ctx);
}

void setUpGeneralTest(Context& ctx) {
  ctx.search.triclinicPhase = 3;
  ctx.state.tricStage = 3;
  ctx.state.indexSetPosition = 0;
  ctx.search.trials.trialCount = 0;
  ctx.state.crystalSystem = triclinic;
  ctx.state.adaptiveLimit = ctx.params.VOL;
  ctx.state.adaptiveSum = 0.0f;
  ctx.state.adaptiveCount = 0;
  TriclinicSearchState& t = ctx.search.triclinic;
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      t.matrix[i][j] = 0.0f;
      t.savedMatrix[i][j] = 0.0f;
    }
    t.rightSide[i] = 0.0f;
    t.savedRightSide[i] = 0.0f;
  }
  t.step = 0;
}

// Writes the progress lines of one general trial cell.
void listGeneralTrial(Context& ctx, int K, const QuadraticForm& form, const CellParameters& cell) {
  ctx.report.write(Channel::console,
                   R"(1X " TRICL. K=" I3 " A11-A23=" 6F9.6 / " VOLYM=" F7.1 " A**3")", K,
                   form.A11, form.A22, form.A33, form.A12, form.A13, form.A23, cell.volume);
  ctx.report.write(Channel::console, R"(" A,B,C=" 3F6.2 " AL,BE,GA=" 3F8.2)", cell.a, cell.b,
                   cell.c, printedAngle(cell.alpha), printedAngle(cell.beta),
                   printedAngle(cell.gamma));
}

// Screens the current solution of the current line set, the walk's next
// trial; true when the trial indexes every test line, which ends the stage.
bool screenGeneralTrial(Context& ctx, const TriclinicLineTable& lines,
                        GeneralTestScreening& screening) {
  TriclinicSearchState& t = ctx.search.triclinic;
  const RunParameters& params = ctx.params;
  QuadraticForm form;
  form.A11 = t.A11;
  form.A22 = t.solution[0];
  form.A33 = t.solution[1];
  form.A12 = t.solution[2];
  form.A13 = t.solution[3];
  form.A23 = t.solution[4];
  ++t.step;
  const StepCell cell = cellOfStep(ctx, screening, t.step, form);
  if (!cell.passes) return false;
  if (!passesTriclinicDensity(params, ctx.state.detScale, cell.volume)) return false;
  ++ctx.search.statistics.screened[triclinic];
  int K = cell.indexedLines != nullptr ? *cell.indexedLines : -1;
  if (K < 0) {
    K = countIndexedLinesTriclinic(lines, form.A11, form.A22, form.A33, form.A12, form.A13,
                                   form.A23, params.IQ);
    if (cell.indexedLines != nullptr) *cell.indexedLines = static_cast<std::int8_t>(K);
  }
  if (K < params.IQ) return false;
  ctx.state.solutionsTriclinic = ctx.state.solutionsTriclinic + 1;
  if (adaptTriclinicVolumeLimit(ctx, cell.volume)) pollForInterrupt(ctx);
  if (params.LIST != 0) {
    // The checks need no angles; the listing does.
    CellParameters listed;
    passesFixedCellChecks(ctx, form, true, listed);
    listGeneralTrial(ctx, K, form, listed);
  }
  storeTriclinicTrial(ctx, cell.volume, form.A11, form.A22, form.A33, form.A12, form.A13,
                      form.A23, K);
  return K >= params.USE;
}

// Restarts the line sets at set 1 and moves to the next index assignment whose
// matrix is regular; false when the assignments are exhausted.
bool startNextAssignment(Context& ctx) {
  TriclinicSearchState& t = ctx.search.triclinic;
  ctx.state.lineSetPosition = 0;
  nextTriclinicLineSet(ctx.pattern.sst, t.A11, t.lineValues, ctx.state.lineSetPosition,
                       t.previousLineValues);
  for (;;) {
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) t.matrix[i][j] = t.savedMatrix[i][j];
      t.rightSide[i] = t.savedRightSide[i];
    }
    nextTriclinicIndexSet(t.matrix, t.rightSide, t.lineValues, ctx.state.indexSetPosition, t.A11,
                          t.indexNumbers);
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) t.savedMatrix[i][j] = t.matrix[i][j];
      t.savedRightSide[i] = t.rightSide[i];
    }
    if (ctx.state.indexSetPosition == 0) return false;
    for (int i = 0; i < 6; ++i) t.runningRightSide[i] = t.rightSide[i];
    if (solveLinearSystem(t.matrix, 5, t.rightSide) == 0) continue;
    for (int j = 0; j < 5; ++j) t.solution[j] = t.rightSide[j];
    return true;
  }
}

// The loop over index assignments and, for each, over the nine line sets.
// With resume set it goes on at the line set after the one that ended the last call.
void runGeneralTest(Context& ctx, bool resume) {
  TriclinicSearchState& t = ctx.search.triclinic;
  const TriclinicLineTable& lines = triclinicLineTableOf(ctx);
  GeneralTestScreening screening = startGeneralTestScreening(ctx);
  bool nextLineSet = resume;
  for (;;) {
    checkForInterrupt(ctx);
    if (nextLineSet) {
      nextTriclinicLineSet(ctx.pattern.sst, t.A11, t.lineValues, ctx.state.lineSetPosition,
                           t.previousLineValues);
      nextLineSet = ctx.state.lineSetPosition != 0;
    }
    if (nextLineSet) {
      updateTriclinicSolution(t.matrix, t.lineValues, t.previousLineValues, t.runningRightSide,
                              t.solution);
    } else if (!startNextAssignment(ctx)) {
      ctx.search.tricComplete = 0;
      endStage(ctx);
      return;
    }
    if (screenGeneralTrial(ctx, lines, screening)) {
      ctx.search.tricComplete = 1;
      endStage(ctx);
      return;
    }
    nextLineSet = true;
  }
}

// The general test read from lines beyond the test lines without this check,
// which the stage start otherwise makes.
bool tooFewLinesForGeneralTest(Context& ctx) {
  if (ctx.params.USE >= 10) return false;
  ctx.report.write({Channel::longOutput, Channel::console, Channel::condensed},
                   R"(" Too few lines for triclinic tests ")");
  ctx.state.tricStage = 6;
  return true;
}

}  // namespace

void runTriclinicStage(Context& ctx, bool continueGeneral) {
  const int phase = ctx.search.triclinicPhase;
  if (phase == 3) {
    if (ctx.state.indexSetPosition == 0) {
      // The assignments are exhausted: the test has ended and there is no
      // solved matrix to continue from.
      ctx.search.tricComplete = 0;
      endStage(ctx);
      return;
    }
    runGeneralTest(ctx, true);
    return;
  }
  if (continueGeneral) {
    // Asked to continue a general test that never started (the search was
    // told to begin there): set it up first instead of reading stale state.
    if (tooFewLinesForGeneralTest(ctx)) return;
    setUpGeneralTest(ctx);
    runGeneralTest(ctx, false);
    return;
  }
  if (phase == 2) {
    setUpGeneralTest(ctx);
    runGeneralTest(ctx, false);
    return;
  }
  runDominantZonePhase(ctx);
}

}  // namespace kavri
