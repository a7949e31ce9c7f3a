// The hinge between search and evaluation: hands out stored trials and picks the next stage.
#include "analysis/end_of_search.h"

#include "analysis/difference_analysis.h"
#include "core/trial_table.h"

namespace kavri {
namespace {

// Copies a stored trial into the current form. The orthorhombic and
// monoclinic entries keep their largest coefficient first, so it goes to A33
// and the smallest to A11: a becomes the longest axis.
void loadTrial(QuadraticForm& form, const TrialSolution& trial, int system) {
  const float* v = trial.values;
  switch (system) {
    case cubic:
      form.A11 = v[1];
      break;
    case tetragonal:
    case hexagonal:
      form.A11 = v[1];
      form.A22 = v[2];
      break;
    case orthorhombic:
      form.A11 = v[3];
      form.A22 = v[2];
      form.A33 = v[1];
      break;
    case monoclinic:
      form.A11 = v[3];
      form.A22 = v[2];
      form.A33 = v[1];
      form.A13 = v[4];
      break;
    default:  // triclinic: values(4..6) hold the h·k, h·l and k·l coefficients
      form.A11 = v[1];
      form.A22 = v[2];
      form.A33 = v[3];
      form.A13 = v[5];
      form.A12 = v[4];
      form.A23 = v[6];
      break;
  }
}

// Takes the next entry in table order; false when the count points outside the table.
bool takeNextTrial(Context& ctx) {
  TrialTable& table = ctx.search.trials;
  const int entry = ctx.search.trialsFound - table.trialCount + 1;
  if (entry < 1 || entry > triclinicTrialTableCapacity) {
    table.trialCount = 0;
    return false;
  }
  ctx.evaluation.cyclesLeft = 3;
  table.trialCount -= 1;
  loadTrial(ctx.form, table.entries[entry], ctx.state.crystalSystem);
  return true;
}

int nextSystemAfter(int system) {
  switch (system) {
    case cubic:
      return tetragonal;
    case tetragonal:
      return hexagonal;
    case hexagonal:
      return orthorhombic;
    default:
      return monoclinic;
  }
}

// Cubic to orthorhombic: in the half-volume modes each system is searched
// at level 1 and again at level 2 before the next system starts at level 1.
int chooseNextStage(RunState& state) {
  if (state.volumeLevel == 0) {
    state.crystalSystem = nextSystemAfter(state.crystalSystem);
  } else if (state.volumeLevel == 1) {
    state.volumeLevel = 2;
  } else {
    state.volumeLevel = 1;
    state.crystalSystem = nextSystemAfter(state.crystalSystem);
  }
  return searchAgain;
}

int endOfMonoclinicStage(Context& ctx) {
  // Passes 1 and 2 are the (020)-search and the dominant zone test; while
  // MONOGAM is on, the general test returns after every base-line set.
  if (ctx.state.monoclinicPass < 3) return searchAgain;
  if (ctx.params.MONOGAM != 0) return searchAgain;
  if (ctx.state.mode90 == 1) return searchFinished;
  differenceAnalysis(ctx, ctx.params.USE);
  return searchFinished;
}

void writeBestResultOfCycling(Context& ctx) {
  RunState& state = ctx.state;
  const auto channels = {Channel::longOutput, Channel::condensed, Channel::console};
  state.meritOverrideOn = 0;
  state.nixOverrideOn = 0;
  state.meritOverride -= 1;
  if (state.meritOverride > 0) {
    ctx.report.write(channels, R"(" Max. De Wolff figure of merit found =" I5)", state.meritOverride);
  } else if (state.nixGiven > ctx.params.NIX) {
    ctx.report.write(channels, R"(" Min. number of unindexed lines among the first " / I5 " lines = " I5)",
                     ctx.params.USE, state.nixGiven);
  }
}

int endOfTriclinicStage(Context& ctx) {
  const auto channels = {Channel::longOutput, Channel::condensed, Channel::console};
  // A general trial that indexed every test line interrupted the test.
  if (ctx.search.tricComplete != 0) return searchAgain;
  if (ctx.state.tricStage != 3) {
    ctx.report.write(channels, R"(" End of triclinic dominant zone test ")");
    return searchAgain;
  }
  ctx.report.write(channels, R"(" End of triclinic test ")");
  if (ctx.state.mode97 != 0) writeBestResultOfCycling(ctx);
  return searchFinished;
}

}  // namespace

int endOfSearchAnalysis(Context& ctx) {
  RunState& state = ctx.state;
  SearchState& search = ctx.search;
  ctx.form.A11 = 0.0f;
  ctx.form.A22 = 0.0f;
  ctx.form.A33 = 0.0f;

  // Evaluation may change the system of its candidate; the next stage is
  // chosen from the system that was searched.
  if (search.analysisStarted == 0) {
    search.stageSystem = state.crystalSystem;
    search.analysisStarted = 1;
  }
  state.crystalSystem = search.stageSystem;

  if (search.trials.trialCount != 0 && takeNextTrial(ctx)) return evaluateNextCandidate;

  // The monoclinic stage returns at once when there are too few test lines,
  // leaving the previous stage recorded; choosing from that stage would send
  // the search back to the monoclinic stage for ever.
  if (state.tricStage == 5) return searchFinished;

  switch (state.crystalSystem) {
    case cubic:
    case tetragonal:
    case hexagonal:
    case orthorhombic:
      return chooseNextStage(state);
    case monoclinic:
      return endOfMonoclinicStage(ctx);
    default:
      return endOfTriclinicStage(ctx);
  }
}

}  // namespace kavri
