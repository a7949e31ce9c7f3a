// The tetragonal and hexagonal stages: two base lines with assumed indices
// fix the h-k coefficient X and the l² coefficient Y.
#include "search/tetragonal_hexagonal_stage.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "search/index_enumerators.h"
#include "search/indexed_line_count.h"
#include "search/interrupt_check.h"
#include "search/kept_trials.h"
#include "search/stage_end.h"
#include "search/tetragonal_hexagonal_pair_filter.h"
#include "search/trial_arithmetic.h"
#include "search/trial_store.h"

namespace kavri {

namespace {

// Sets the coefficient minima of the system and writes its headers. Returns
// the determinant threshold of X·X·Y.
float startStage(Context& ctx, int system) {
  RunParameters& params = ctx.params;
  ReportStreams& report = ctx.report;
  const std::initializer_list<Channel> allThree = {Channel::longOutput, Channel::condensed,
                                                   Channel::console};
  float threshold = ctx.search.determinantLimit;
  if (system == hexagonal) {
    // For the same longest edge the hexagonal X = λ²/(3a²) is 4/3 of the tetragonal λ²/(4a²).
    params.minCoefficient = params.minCoefficientHex * 4.0f / 3.0f;
    report.write(allThree, R"(" ** HEXAGONAL test ***************** Max. volume=" F6.0)",
                 params.VOL);
    // X·X·Y is 4/3 of the form's determinant; 16/9 of the limit admits
    // hexagonal cells up to √3/2 of VOL.
    threshold = threshold * 16.0f / 9.0f;
  } else {
    params.minCoefficientHex = params.minCoefficient;
    report.write(allThree, R"(" ** TETRAGONAL test **************** Max. volume=" F6.0)",
                 params.VOL);
  }
  for (Channel channel : {Channel::longOutput, Channel::condensed}) {
    report.write(channel, R"fmt(" Selected base lines (1,2) (1,3) (2,3)")fmt");
    report.write(channel, R"(" Base line one.(HKL)-Max=" 3I5 " Max H+K+L=" I5)", params.THH,
                 params.THK, params.THL, params.THS);
    report.write(channel, R"(" Base line two.(HKL)-Max=" 3I5 " Max H+K+L=" I5)", params.THH,
                 params.THK, params.THL, params.THS);
  }
  return threshold;
}

// A solved form X, Y against the determinant threshold, counted (once: the
// count is kept in the trial), listed and stored.
void screenAndStore(Context& ctx, const ScaledLineMatches& lines, int system, KeptTrial& trial,
                    float threshold) {
  const RunParameters& params = ctx.params;
  const float X = trial.X, Y = trial.Y;
  if (!(X * X * Y - threshold > 0.0f)) return;
  ++ctx.search.statistics.screened[system];
  int K = trial.indexedLines;
  if (K < 0) {
    K = countIndexedLinesCubicToHexagonal(lines, X, Y, system, params.IQ);
    trial.indexedLines = static_cast<std::int8_t>(K);
  }
  if (K < params.IQ) return;
  if (params.LIST != 0) {
    if (system == hexagonal) {
      ctx.report.write(Channel::console, R"(" Hexagonal test.K=" I3 " XY=" 2F10.6)", K, X, Y);
    } else {
      ctx.report.write(Channel::console, R"(" Tetragonal test.K=" I3 " XY=" 2F10.6)", K, X, Y);
    }
  }
  ctx.search.X = X;
  ctx.search.Y = Y;
  storeTrial(ctx, K);
}

// What the trials of a pair of base lines and their counts depend on.
std::vector<std::int32_t> basePairKey(const Context& ctx, int system, float q1, float q2) {
  const RunParameters& p = ctx.params;
  std::vector<std::int32_t> key = {system,      keyBits(q1),  keyBits(q2),
                                   keyBits(p.minCoefficient), keyBits(p.minCoefficientHex),
                                   p.THH,       p.THK,        p.THL,
                                   p.THS};
  appendCountKey(ctx, key);
  return key;
}

// Tries every pair of index triples on the base values q1, q2; the pair of
// base lines comes back at the next volume level and reading, and its kept
// trials are screened then.
void tryBasePair(Context& ctx, const ScaledLineMatches& lines, int system, float q1, float q2,
                 float threshold) {
  const RunParameters& params = ctx.params;
  KeptTrialSets& memory = ctx.search.uniaxialSets;
  KeptTrials set;
  set.key = basePairKey(ctx, system, q1, q2);
  if (KeptTrials* kept = findKeptTrials(memory, set.key)) {
    for (KeptTrial* trial = keptTrialsBegin(memory, *kept); trial != keptTrialsEnd(memory, *kept);
         ++trial) {
      screenAndStore(ctx, lines, system, *trial, threshold);
    }
    return;
  }
  KeptTrials* record = startRecording(memory, set) ? &set : nullptr;
  int h1 = 0, k1 = 0, l1 = 0;
  while (nextOrderedIndexTriple(params.THH, params.THK, params.THL, params.THS, 1, h1, k1, l1)) {
    checkForInterrupt(ctx);
    int h2 = 0, k2 = 0, l2 = 0;
    while (nextOrderedIndexTriple(params.THH, params.THK, params.THL, params.THS, 1, h2, k2, l2)) {
      if (!basePairTried(system, h1, k1, l1, h2, k2, l2)) continue;
      float X = 0.0f, Y = 0.0f;
      if (!solveTwoParameterTrial(h1, k1, l1, h2, k2, l2, system, q1, q2, X, Y,
                                  params.minCoefficient, params.minCoefficientHex)) {
        continue;
      }
      KeptTrial trial{X, Y, 0.0f, 0.0f, 0.0f, 0, -1};
      KeptTrial* kept = recordTrial(memory, record, trial);
      screenAndStore(ctx, lines, system, kept != nullptr ? *kept : trial, threshold);
    }
  }
  finishRecording(memory, record, std::move(set));
}

}  // namespace

void runTetragonalHexagonalStage(Context& ctx) {
  const int system = ctx.state.crystalSystem == hexagonal ? hexagonal : tetragonal;
  const float threshold = startStage(ctx, system);
  ctx.search.trials.trialCount = 0;

  const ScaledLineMatches& lines = scaledLineMatchesOf(ctx, LineMatchRule::ascendingScan);
  constexpr int basePairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
  for (const auto& pair : basePairs) {
    ctx.search.baseLines[1] = pair[0];
    ctx.search.baseLines[2] = pair[1];
    ctx.search.baseValues[1] = ctx.pattern.sst[pair[0]];
    ctx.search.baseValues[2] = ctx.pattern.sst[pair[1]];
    tryBasePair(ctx, lines, system, ctx.search.baseValues[1], ctx.search.baseValues[2], threshold);
  }
  endStage(ctx);
}

}  // namespace kavri
