// The orthorhombic stage: a dominant (hk0) zone part and the general test
// over a short list of base-line sets.
#include "search/orthorhombic_stage.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "report/run_ended.h"
#include "search/index_enumerators.h"
#include "search/indexed_line_count.h"
#include "search/interrupt_check.h"
#include "search/kept_trials.h"
#include "search/orthorhombic_base_sets.h"
#include "search/orthorhombic_triple_order.h"
#include "search/stage_end.h"
#include "search/trial_arithmetic.h"
#include "search/trial_store.h"

namespace kavri {

namespace {

void writeHeaders(Context& ctx) {
  const RunParameters& params = ctx.params;
  ReportStreams& report = ctx.report;
  report.write({Channel::longOutput, Channel::condensed, Channel::console},
               R"(" ** ORTHORHOMBIC test ************** Max. volume=" F6.0)", params.VOL);
  for (Channel channel : {Channel::longOutput, Channel::condensed}) {
    if (params.SELECT != 0) {
      report.write(channel, R"fmt(" Selected base lines (" I2 ",1,2) (" I2 ",1,3) (" I2 ",2,3)")fmt",
                   params.SELECT, params.SELECT, params.SELECT);
    } else {
      report.write(channel,
                   R"fmt(" Selected base lines (1,2,3) (1,2,4) (1,2,5) (1,3,4) (2,3,4) (1,2,6) ")fmt");
    }
  }
  for (Channel channel : {Channel::longOutput, Channel::condensed}) {
    report.write(channel, R"(" Base line one.(HKL)-Max=" 3I5 " Max H+K+L=" I5)", params.OH1,
                 params.OK1, params.OL1, params.OS1);
    report.write(channel, R"(" Base line two.(HKL)-Max=" 3I5 " Max H+K+L=" I5)", params.OH2,
                 params.OK2, params.OL2, params.OS2);
    report.write(channel, R"(" Base line three.(HKL)-Max=" 3I5 " Max H+K+L=" I5)", params.OH3,
                 params.OK3, params.OL3, params.OS3);
  }
}

// Screens a solved form X, Y, Z from the determinant on and stores it when it
// indexes enough test lines; its count is kept in the trial. The dominant
// zone part switches the density window on at a higher DENS than the general test.
void screenAndStore(Context& ctx, const ScaledLineMatches& lines, KeptTrial& trial,
                    float densityOn) {
  const RunParameters& params = ctx.params;
  const float D = trial.determinant;
  if (ctx.search.determinantLimit - D > 0.0f) return;
  if (params.DENS - densityOn > 0.0f && !inDensityWindow(params, D)) return;
  ++ctx.search.statistics.screened[orthorhombic];
  int K = trial.indexedLines;
  if (K < 0) {
    K = countIndexedLinesOrthorhombic(lines, trial.X, trial.Y, trial.Z, params.IQ);
    trial.indexedLines = static_cast<std::int8_t>(K);
  }
  if (K < params.IQ) return;
  if (params.LIST != 0) {
    ctx.report.write(Channel::console, R"(" Orthorhombic test.K=" I3 " XYZ=" 3F10.6)", K, trial.X,
                     trial.Y, trial.Z);
  }
  ctx.search.X = trial.X;
  ctx.search.Y = trial.Y;
  ctx.search.Z = trial.Z;
  storeTrial(ctx, K);
}

// A solved form, kept in the set being recorded (if any), then screened.
void screenSolvedForm(Context& ctx, const ScaledLineMatches& lines, KeptTrials*& record, float X,
                      float Y, float Z, float densityOn) {
  KeptTrial trial{X, Y, Z, 0.0f, X * Y * Z, 0, -1};
  KeptTrial* kept = recordTrial(ctx.search.orthorhombicSets, record, trial);
  screenAndStore(ctx, lines, kept != nullptr ? *kept : trial, densityOn);
}

// A part of the stage run before with the same inputs: its kept trials
// screened again in their order, with the determinant limit as it is now.
// Returns false when there is none; otherwise `record` is where this run
// keeps its trials (or nullptr).
bool screenKeptPart(Context& ctx, const ScaledLineMatches& lines, KeptTrials& record,
                    float densityOn, KeptTrials*& recording) {
  KeptTrialSets& memory = ctx.search.orthorhombicSets;
  if (KeptTrials* kept = findKeptTrials(memory, record.key)) {
    for (KeptTrial* trial = keptTrialsBegin(memory, *kept); trial != keptTrialsEnd(memory, *kept);
         ++trial) {
      screenAndStore(ctx, lines, *trial, densityOn);
    }
    recording = nullptr;
    return true;
  }
  recording = startRecording(memory, record) ? &record : nullptr;
  return false;
}

// What the trials of the dominant zone part and their counts depend on.
std::vector<std::int32_t> dominantZoneKey(const Context& ctx) {
  const RunParameters& p = ctx.params;
  std::vector<std::int32_t> key = {0, keyBits(p.D1), keyBits(p.D2), keyBits(p.SSQTL),
                                   keyBits(p.minCoefficient)};
  for (int i = 1; i <= p.USE && i <= maxObservedLines; ++i) key.push_back(keyBits(ctx.pattern.sst[i]));
  appendCountKey(ctx, key);
  return key;
}

// Lines 1 and 2 are taken as (hk0) reflections; the zone they fix must also
// index lines 3 and 4, and the first line outside it gives Z.
void runDominantZonePart(Context& ctx, const ScaledLineMatches& lines) {
  const RunParameters& params = ctx.params;
  const float* sst = ctx.pattern.sst;
  const float minimum = params.minCoefficient;
  ctx.report.write(Channel::console, R"(" Orthorhombic dominant zone test")");
  KeptTrials part;
  part.key = dominantZoneKey(ctx);
  KeptTrials* record = nullptr;
  if (!screenKeptPart(ctx, lines, part, 0.0001f, record)) {
    const float q1 = sst[1];
    const float q2 = sst[2];
    int h1 = 0, k1 = 0, l1 = 0;
    while (nextOrderedIndexTriple(3, 2, 0, 4, 0, h1, k1, l1)) {
      int h2 = 0, k2 = 0, l2 = 0;
      while (nextIndexTriple(4, 4, 0, 6, 1, h2, k2, l2)) {
        float X = 0.0f, Y = 0.0f;
        if (!solveZoneTrial(h1, k1, h2, k2, q1, q2, X, Y, minimum)) continue;
        const int n =
            firstLineOutsideZone(sst, X, Y, params.USE, params.D1, params.D2, params.SSQTL);
        if (n < 5) continue;
        int h3 = 0, k3 = 0, l3 = 0;
        while (nextIndexTriple(4, 4, 2, 6, 1, h3, k3, l3)) {
          if (l3 == 0) continue;
          const float Z = (sst[n] - X * static_cast<float>(h3 * h3) -
                           Y * static_cast<float>(k3 * k3)) /
                          static_cast<float>(l3 * l3);
          if (!(Z - minimum > 0.0f)) continue;
          screenSolvedForm(ctx, lines, record, X, Y, Z, 0.0001f);
        }
      }
    }
    finishRecording(ctx.search.orthorhombicSets, record, std::move(part));
  }
  ctx.report.write(Channel::console, R"(" End of orthorhombic dominant zone test")");
}

// What the trials of a base-line set and their counts depend on.
std::vector<std::int32_t> baseSetKey(const Context& ctx, float q1, float q2, float q3) {
  const RunParameters& p = ctx.params;
  std::vector<std::int32_t> key = {1, keyBits(q1), keyBits(q2), keyBits(q3),
                                   keyBits(p.minCoefficient)};
  for (const int limit : {p.OH1, p.OK1, p.OL1, p.OS1, p.OH2, p.OK2, p.OL2, p.OS2, p.OH3, p.OK3,
                          p.OL3, p.OS3}) {
    key.push_back(limit);
  }
  appendCountKey(ctx, key);
  return key;
}

void tryBaseSet(Context& ctx, const ScaledLineMatches& lines, float q1, float q2, float q3) {
  const RunParameters& params = ctx.params;
  SearchState& search = ctx.search;
  int(&t1)[3] = search.triples[1];
  int(&t2)[3] = search.triples[2];
  int(&t3)[3] = search.triples[3];
  KeptTrials set;
  set.key = baseSetKey(ctx, q1, q2, q3);
  KeptTrials* record = nullptr;
  if (screenKeptPart(ctx, lines, set, 0.00001f, record)) {
    // As the enumerations leave them.
    for (int i = 1; i <= 3; ++i) search.triples[i][0] = search.triples[i][1] = search.triples[i][2] = 0;
    return;
  }
  OrthorhombicSolverCache cache;

  t1[0] = t1[1] = t1[2] = 0;
  while (nextOrderedIndexTriple(params.OH1, params.OK1, params.OL1, params.OS1, 0, t1[0], t1[1],
                                t1[2])) {
    cache.firstNew = true;
    t2[0] = t2[1] = t2[2] = 0;
    while (nextIndexTriple(params.OH2, params.OK2, params.OL2, params.OS2, 1, t2[0], t2[1],
                           t2[2])) {
      checkForInterrupt(ctx);
      cache.secondNew = true;
      if (orthorhombicSecondTripleSkipped(t1, t2)) continue;
      t3[0] = t3[1] = t3[2] = 0;
      while (nextIndexTriple(params.OH3, params.OK3, params.OL3, params.OS3, 1, t3[0], t3[1],
                             t3[2])) {
        if (orthorhombicThirdTripleSkipped(t2, t3)) continue;
        float X = 0.0f, Y = 0.0f, Z = 0.0f;
        if (!solveOrthorhombicTrial(t1[0], t1[1], t1[2], t2[0], t2[1], t2[2], t3[0], t3[1],
                                    t3[2], q1, q2, q3, X, Y, Z, cache, params.minCoefficient)) {
          continue;
        }
        screenSolvedForm(ctx, lines, record, X, Y, Z, 0.00001f);
      }
    }
  }
  finishRecording(search.orthorhombicSets, record, std::move(set));
}

void runGeneralPart(Context& ctx, const ScaledLineMatches& lines) {
  SearchState& search = ctx.search;
  search.baseSetPosition = 1;
  while (nextOrthorhombicBaseSet(search.baseLines, search.baseSetPosition, ctx.params.SELECT)) {
    for (int i = 1; i <= 3; ++i) search.baseValues[i] = ctx.pattern.sst[search.baseLines[i]];
    tryBaseSet(ctx, lines, search.baseValues[1], search.baseValues[2], search.baseValues[3]);
  }
}

}  // namespace

void runOrthorhombicStage(Context& ctx) {
  const RunParameters& params = ctx.params;
  writeHeaders(ctx);
  ctx.search.trials.trialCount = 0;
  const float wave2 = params.WAVE * params.WAVE;
  ctx.search.determinantLimit = wave2 * wave2 * wave2 / (64.0f * params.VOL * params.VOL);
  // Checked even when OS1 = 0: the monoclinic test that follows takes the
  // selected line as a base line too.
  if (!orthorhombicSelectIsValid(params.SELECT, ctx.pattern.lineCount)) {
    ctx.report.write({Channel::longOutput, Channel::console},
                     R"fmt(" SELECT=" I5 " is not the number of an observed line (1 to" I3 "). Run stopped.")fmt",
                     params.SELECT, ctx.pattern.lineCount);
    endRun(RunEnded::Reason::error);
  }
  if (params.OS1 == 0) {
    endStage(ctx);
    return;
  }
  const ScaledLineMatches& lines = scaledLineMatchesOf(ctx, LineMatchRule::everyLine);
  runDominantZonePart(ctx, lines);
  runGeneralPart(ctx, lines);
  endStage(ctx);
}

}  // namespace kavri
