// The trial search driver: sets up the limits of a stage and runs that stage.
#include "search/trial_search.h"

#include <cmath>

#include "report/run_ended.h"
#include "search/cubic_stage.h"
#include "search/monoclinic_stage.h"
#include "search/orthorhombic_stage.h"
#include "search/tetragonal_hexagonal_stage.h"
#include "search/triclinic_stage.h"

namespace kavri {

namespace {

// The fewest test lines with which the monoclinic and the triclinic tests
// can fix their four and six coefficients and still test the form.
constexpr int fewestMonoclinicLines = 8;
constexpr int fewestTriclinicLines = 10;

// Limits that every stage uses, set afresh on every call since the run loop
// and the analysis may have changed the volume level in between.
void setUpStageLimits(Context& ctx) {
  RunParameters& params = ctx.params;
  RunState& state = ctx.state;
  SearchState& search = ctx.search;
  params.VOL = state.volumeLevel == 2 ? state.fullVolume : state.searchVolume;
  search.determinantLimit = state.detScale / (params.VOL * params.VOL);
  // The hexagonal test raises the working minimum; every stage starts from the saved one.
  params.minCoefficient = params.minCoefficientSaved;
  // Scaled line values lie between 0 and 100000, so an SSQTL beyond [-1, 1]
  // splits them as its bound does; holding it there keeps the scale inside int.
  const float ssqtl = std::fmin(std::fmax(params.SSQTL, -1.0f), 1.0f);
  search.scaledSsqtl = static_cast<int>(ssqtl * 100000.0f + 0.5f);
  int last = params.USE;
  if (last < 0) last = 0;
  if (last > maxObservedLines) last = maxObservedLines;
  search.triclinicCountBound = ctx.pattern.sst[last] + params.D1 + params.D2;
}

void runMonoclinicStageIfEnoughLines(Context& ctx) {
  if (ctx.params.USE < fewestMonoclinicLines) {
    const char* message = " Too few lines for monoclinic test ";
    ctx.report.writeText(Channel::longOutput, message);
    ctx.report.writeText(Channel::condensed, message);
    ctx.report.writeText(Channel::console, message);
    ctx.search.trials.trialCount = 0;
    ctx.state.tricStage = 5;
    return;
  }
  runMonoclinicStage(ctx);
}

void startTriclinicStage(Context& ctx) {
  if (ctx.params.USE < fewestTriclinicLines) {
    const char* message = " Too few lines for triclinic tests ";
    ctx.report.writeText(Channel::longOutput, message);
    ctx.report.writeText(Channel::console, message);
    ctx.report.writeText(Channel::condensed, message);
    ctx.state.tricStage = 6;
    return;
  }
  // In the repeated searches of the KAVRI97 mode a solution already found
  // by the higher-symmetry tests makes the long triclinic search pointless.
  if (ctx.state.mode97 == 1 && ctx.state.mode97Solutions != 0) {
    ctx.state.finishAfterSearch = 1;
    return;
  }
  runTriclinicStage(ctx, false);
}

}  // namespace

void pollForInterrupt(Context& ctx) {
  const int key = ctx.report.pollKeyboard();
  if (key == 'i' || key == 'I') endRun(RunEnded::Reason::interrupted);
}

void runTrialSearch(Context& ctx) {
  pollForInterrupt(ctx);
  setUpStageLimits(ctx);

  if (ctx.state.tricStage == 2) {
    startTriclinicStage(ctx);
    return;
  }
  if (ctx.state.tricStage == 3) {
    runTriclinicStage(ctx, true);
    return;
  }
  switch (ctx.state.crystalSystem) {
    case tetragonal:
    case hexagonal:
      runTetragonalHexagonalStage(ctx);
      break;
    case orthorhombic:
      runOrthorhombicStage(ctx);
      break;
    case monoclinic:
      runMonoclinicStageIfEnoughLines(ctx);
      break;
    default:
      runCubicStage(ctx);
      break;
  }
}

}  // namespace kavri
