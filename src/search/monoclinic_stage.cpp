// The monoclinic stage: the (020)-search, the dominant zone pass and the
// general test over base-line sets, one pass after another.
#include "search/monoclinic_stage.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "report/run_ended.h"
#include "search/index_enumerators.h"
#include "search/indexed_line_count.h"
#include "search/interrupt_check.h"
#include "search/monoclinic_base_sets.h"
#include "search/monoclinic_solver.h"
#include "search/kept_trials.h"
#include "search/monoclinic_solver_widths.h"
#include "search/stage_end.h"
#include "search/trial_arithmetic.h"
#include "search/trial_search.h"
#include "search/trial_store.h"
#include "zone/monoclinic_dominant_zone.h"

namespace kavri {

namespace {

// What a pass tells the stage loop to do next.
enum class PassOutcome { nextPass, endStage, monoclinicEnd };

// The adaptive volume limit starts again from VOL.
void restartVolumeLimit(Context& ctx) {
  ctx.state.adaptiveLimit = ctx.state.detScale / (ctx.params.VOL * ctx.params.VOL);
  ctx.state.adaptiveSum = 0.0f;
  ctx.state.adaptiveCount = 0;
}

// ---------------------------------------------------------------------------
// (020)-search

// A (020) trial that passed the checks independent of the volume limit:
// screened against the determinant limit and the density window, counted
// (once: the count is kept in the trial), listed and stored. Returns whether
// it indexed all but at most one test line.
bool screen020Trial(Context& ctx, const ScaledLineMatches& lines, KeptTrial& trial,
                    const MonoclinicLimits& limits) {
  const RunParameters& params = ctx.params;
  if (!passesDeterminantLimits(trial.determinant, limits)) return false;
  ++ctx.search.statistics.screened[monoclinic];
  int K = trial.indexedLines;
  if (K < 0) {
    K = countIndexedLinesMonoclinic(lines, trial.X, trial.Y, trial.Z, trial.U, params.IQ);
    trial.indexedLines = static_cast<std::int8_t>(K);
  }
  if (K < params.IQ) return false;
  ++ctx.state.solutions020;
  if (params.LIST != 0) {
    ctx.report.write(Channel::console, R"(" Monoclinic (-20) K=" I3 " XYZU=" 4F10.6)", K, trial.X,
                     trial.Y, trial.Z, trial.U);
  }
  ctx.search.X = trial.X;
  ctx.search.Y = trial.Y;
  ctx.search.Z = trial.Z;
  ctx.search.U = trial.U;
  storeMonoclinicTrial(ctx, K, trial.U);
  return K >= params.USE - 1;
}

// What the (020)-search finds, and the set its trials are kept in (if any).
struct Search020 {
  const ScaledLineMatches& lines;
  MonoclinicLimits limits;
  KeptTrials* record;
};

// Completes the zone (X, Y) of the (0 2 0), (n 1 0), (n 3 0) lines with the
// two lines i1, i2 outside it: Z and U from two assumed (h k l) triples.
// Returns whether a trial indexed all but at most one test line.
bool tryLinePair020(Context& ctx, Search020& search, int i1, int i2, float X, float Y) {
  const float* q = ctx.pattern.sst;
  bool nearComplete = false;
  int h1 = 0, k1 = 0, l1 = 0;
  while (nextIndexTriple(2, 2, 2, 3, 2, h1, k1, l1)) {
    const float R1 = q[i1] - X * static_cast<float>(h1 * h1) - Y * static_cast<float>(k1 * k1);
    int h2 = 0, k2 = 0, l2 = 0;
    while (nextIndexTriple(2, 2, 2, 4, 2, h2, k2, l2)) {
      const float R2 = q[i2] - X * static_cast<float>(h2 * h2) - Y * static_cast<float>(k2 * k2);
      const int d = l1 * l1 * h2 * l2 - h1 * l1 * l2 * l2;
      if (d == 0) continue;
      const float det = static_cast<float>(d);
      const float Z = (static_cast<float>(h2 * l2) * R1 - static_cast<float>(h1 * l1) * R2) / det;
      if (Z <= 0.0f) continue;
      const float U = (static_cast<float>(l1 * l1) * R2 - static_cast<float>(l2 * l2) * R1) / det;
      if (U < 0.0f) continue;
      KeptTrial trial{X, Y, Z, U, 0.0f, 0, -1};
      if (!passesMonoclinicShape(X, Y, Z, U, search.limits, trial.determinant)) continue;
      KeptTrial* kept = recordTrial(ctx.search.monoclinicSets, search.record, trial);
      if (screen020Trial(ctx, search.lines, kept != nullptr ? *kept : trial, search.limits)) {
        nearComplete = true;
      }
    }
  }
  return nearComplete;
}

// Up to three pairs of lines outside the zone (X, Y), line M left out since
// it only fits (n 3 0) within the wider tolerance. The second line of a pair
// is searched again from one line further on after each pair.
bool tryZone020(Context& ctx, Search020& search, int M, float X, float Y) {
  const RunParameters& params = ctx.params;
  const float* q = ctx.pattern.sst;
  const int N = params.USE;
  auto outside = [&](int from) {
    return nextLineOutsideZone(q, X, Y, 0.0f, from, N, params.D1, params.D2, params.SSQTL);
  };

  int p = 1;
  int i1 = outside(p);
  while (i1 == M) i1 = outside(++p);
  if (i1 == 0) return false;

  bool nearComplete = false;
  int p2 = i1 + 1;
  for (int pair = 1; pair <= 3; ++pair) {
    int i2 = outside(p2);
    while (i2 == M) i2 = outside(++p2);
    if (i2 == 0) break;
    if (tryLinePair020(ctx, search, i1, i2, X, Y)) nearComplete = true;
    ++p2;
  }
  return nearComplete;
}

// What the trials of the (020)-search and their counts depend on.
std::vector<std::int32_t> search020Key(const Context& ctx) {
  const RunParameters& p = ctx.params;
  std::vector<std::int32_t> key = {20, keyBits(p.D1), keyBits(p.D2), keyBits(p.SSQTL),
                                   keyBits(p.minCoefficient), keyBits(p.monoBetaLimit)};
  for (int i = 1; i <= p.USE && i <= maxObservedLines; ++i) key.push_back(keyBits(ctx.pattern.sst[i]));
  appendCountKey(ctx, key);
  return key;
}

// Line I as (0 2 0), J as (n 1 0) and M as (n 3 0): then q(M) − q(J) = 8·A22 = 2·q(I).
// The search comes back at the full volume and with every reading of an
// unchanged data set; its kept trials are screened then.
bool search020(Context& ctx) {
  const RunParameters& params = ctx.params;
  Search020 search{scaledLineMatchesOf(ctx, LineMatchRule::everyLineStrictly),
                   {params.minCoefficient, params.monoBetaLimit, ctx.search.determinantLimit,
                    &params},
                   nullptr};
  KeptTrialSets& memory = ctx.search.monoclinicSets;
  KeptTrials set;
  set.key = search020Key(ctx);
  bool nearComplete = false;
  if (KeptTrials* kept = findKeptTrials(memory, set.key)) {
    for (KeptTrial* trial = keptTrialsBegin(memory, *kept); trial != keptTrialsEnd(memory, *kept);
         ++trial) {
      if (screen020Trial(ctx, search.lines, *trial, search.limits)) nearComplete = true;
    }
    return nearComplete;
  }
  if (startRecording(memory, set)) search.record = &set;
  const float* q = ctx.pattern.sst;
  const int N = params.USE;
  for (int I = 1; I <= N; ++I) {
    for (int J = 1; J <= N; ++J) {
      if (J == I) continue;
      for (int M = 1; M <= N; ++M) {
        if (M == I || M == J) continue;
        if (std::fabs(q[J] + 2.0f * q[I] - q[M]) > params.D2) continue;
        const float Y = q[I] / 4.0f;
        for (int n = 1; n <= 3; ++n) {
          const float X = (q[J] - Y) / static_cast<float>(n * n);
          if (X <= 0.0f) continue;
          if (tryZone020(ctx, search, M, X, Y)) nearComplete = true;
        }
      }
    }
  }
  finishRecording(memory, search.record, std::move(set));
  return nearComplete;
}

PassOutcome run020Pass(Context& ctx) {
  RunParameters& params = ctx.params;
  if (params.MONO == 0) return PassOutcome::nextPass;
  ctx.report.write({Channel::longOutput, Channel::condensed, Channel::console},
                   R"(" ** MONOCLINIC test **************** Max. volume=" F6.0)", params.VOL);
  pollForInterrupt(ctx);
  restartVolumeLimit(ctx);
  ctx.report.write({Channel::longOutput, Channel::condensed}, R"(" Max beta allowed=" I5 " deg.")",
                   params.MONO);
  if (params.MONO < 0) return PassOutcome::nextPass;

  ctx.report.write({Channel::longOutput, Channel::condensed, Channel::console},
                   R"(" (020)-search")");
  const bool nearComplete = search020(ctx);
  ctx.report.write(Channel::console, R"(" End of (020)-search")");
  pollForInterrupt(ctx);
  return nearComplete ? PassOutcome::endStage : PassOutcome::nextPass;
}

// ---------------------------------------------------------------------------
// Dominant zone pass

PassOutcome runZonePass(Context& ctx, int shortModeAtStart) {
  if (ctx.params.MONO == 0) return PassOutcome::monoclinicEnd;
  if (shortModeAtStart == 0) return PassOutcome::nextPass;
  // A negative MONO only skips the (020)-search; the zone test reads the beta
  // limit, which is the same for either sign of the angle.
  monoclinicDominantZoneTest(ctx);
  ctx.state.shortMode = 0;
  return PassOutcome::endStage;
}

// ---------------------------------------------------------------------------
// General test

void writeGeneralHeader(Context& ctx) {
  const RunParameters& p = ctx.params;
  ReportStreams& report = ctx.report;
  if (p.SELECT > 5) {
    report.write({Channel::longOutput, Channel::condensed},
                 R"fmt(" Selected base lines (" I2 ",1,2,3) (" I2 ",1,2,4) (" I2 ",1,3,4)")fmt",
                 p.SELECT, p.SELECT, p.SELECT);
  } else {
    report.write({Channel::longOutput, Channel::condensed},
                 R"fmt(" Selected base lines (1,2,3,4) (1,2,3,5) (1,2,4,5)")fmt");
  }
  for (Channel channel : {Channel::longOutput, Channel::condensed}) {
    report.write(channel, R"(" Base line one.(HKL)-Max=" 3I5 " Max H+K+L=" I5)", p.MH1, p.MK1,
                 p.ML1, p.MS1);
    report.write(channel, R"(" Base line two.(HKL)-Max=" 3I5 " Max H+K+L=" I5)", p.MH2, p.MK2,
                 p.ML2, p.MS2);
    report.write(channel, R"(" Base line three.(HKL)-Max=" 3I5 " Max H+K+L=" I5)", p.MH3, p.MK3,
                 p.ML3, p.MS3);
    report.write(channel, R"(" Base line four.(HKL)-Max=" 3I5 " Max H+K+L=" I5)", p.MH4, p.MK4,
                 p.ML4, p.MS4);
  }
}

// Every 25 trials the volume limit moves halfway from where it is towards the
// mean volume of those trials, so the search follows the cells it finds.
// Returns whether it moved.
bool adaptVolumeLimit(Context& ctx, float determinant, MonoclinicLimits& limits) {
  RunState& state = ctx.state;
  state.adaptiveSum = state.adaptiveSum + std::sqrt(state.detScale / determinant);
  state.adaptiveCount = state.adaptiveCount + 1;
  if (state.adaptiveCount < 25) return false;
  const float V = (state.adaptiveSum / static_cast<float>(state.adaptiveCount) +
                   std::sqrt(state.detScale / state.adaptiveLimit)) /
                  2.0f;
  ctx.report.write(Channel::longOutput, R"(" New monoclinic volume limit=" F7.0 " A**3")", V);
  pollForInterrupt(ctx);
  state.adaptiveLimit = state.detScale / (V * V);
  state.adaptiveSum = 0.0f;
  state.adaptiveCount = 0;
  limits.determinantLimit = state.adaptiveLimit;
  return true;
}

// The count of the solved trial in the search state.
int countGeneralTrial(Context& ctx, const ScaledLineMatches& lines) {
  SearchState& search = ctx.search;
  ++search.statistics.screened[monoclinic];
  return countIndexedLinesMonoclinic(lines, search.X, search.Y, search.Z, search.U, ctx.params.IQ);
}

// A counted trial in the search state that reaches IQ moves the adaptive
// volume limit, is counted, listed and stored. Returns whether the limit moved.
bool acceptGeneralTrial(Context& ctx, int K, float determinant, MonoclinicLimits& limits) {
  SearchState& search = ctx.search;
  if (K < ctx.params.IQ) return false;
  const bool moved = ctx.state.mode90 != 0 && adaptVolumeLimit(ctx, determinant, limits);
  ++ctx.state.solutionsGeneral;
  if (ctx.params.LIST != 0) {
    ctx.report.write(Channel::console, R"(" Monoclinic test. K=" I3 " XYZU=" 4F10.6)", K,
                     search.X, search.Y, search.Z, search.U);
  }
  storeMonoclinicTrial(ctx, K, search.U);
  return moved;
}

// The triples of base line four are the same for every choice of the first
// three: they are enumerated once per set, in the enumerator's order.
struct FourthLineTriples {
  // Index limits are at most 9: h from -9 to 9, k and l from 0 to 9.
  static constexpr int capacity = 19 * 10 * 10;
  int triple[capacity + 1][3];  // 1-based
  int row[capacity + 1][4];     // their index rows (h², k², l², h·l)
  int count = 0;
};

// Returns false when the index limits give more triples than there is room for.
bool enumerateFourthLine(const RunParameters& p, FourthLineTriples& list) {
  list.count = 0;
  int h = 0, k = 0, l = 0;
  while (nextIndexTriple(p.MH4, p.MK4, p.ML4, p.MS4, 2, h, k, l)) {
    if (list.count == FourthLineTriples::capacity) return false;
    ++list.count;
    list.triple[list.count][0] = h;
    list.triple[list.count][1] = k;
    list.triple[list.count][2] = l;
    fillMonoclinicIndexRow(list.triple[list.count], list.row[list.count]);
  }
  return true;
}

bool canFollowTriple(const int (&earlier)[3], const int (&later)[3]) {
  return canFollow(earlier[0], earlier[1], earlier[2], later[0], later[1], later[2]);
}

// The largest index any base line may take.
int largestBaseLineIndex(const RunParameters& p) {
  int largest = 0;
  for (const int limit : {p.MH1, p.MK1, p.ML1, p.MH2, p.MK2, p.ML2, p.MH3, p.MK3, p.ML3, p.MH4,
                          p.MK4, p.ML4}) {
    largest = limit > largest ? limit : largest;
  }
  return largest;
}

// What the index triples of one base-line set are solved with.
struct BaseLineSetSolver {
  MonoclinicSolverCache cache;
  FourthLineLanes lanes;
  FourthLineSolutionTable solutions;
  bool inLanes = false;  // index limits small enough for the exact lanes
  FourthLineSolver solveInLanes = nullptr;  // at the width chosen for the machine
  KeptTrials* record = nullptr;  // where the lanes' solutions are kept, if anywhere
};

// Everything the solutions of the current base-line set (the base values in
// the search state) and their counts depend on.
std::vector<std::int32_t> baseLineSetKey(const Context& ctx) {
  const RunParameters& p = ctx.params;
  std::vector<std::int32_t> key;
  for (int i = 1; i <= 4; ++i) key.push_back(keyBits(ctx.search.baseValues[i]));
  for (const int limit : {p.MH1, p.MK1, p.ML1, p.MS1, p.MH2, p.MK2, p.ML2, p.MS2, p.MH3, p.MK3,
                          p.ML3, p.MS3, p.MH4, p.MK4, p.ML4, p.MS4}) {
    key.push_back(limit);
  }
  key.push_back(keyBits(p.minCoefficient));
  key.push_back(keyBits(p.monoBetaLimit));
  appendCountKey(ctx, key);
  return key;
}

// Bit b of the result set for each bit b of bits whose solution in the given
// word of the table passes the determinant limits. Without a density window
// the test goes without branches: the determinants pass and fail at random.
std::uint64_t withinDeterminantLimits(const FourthLineSolutionTable& s, int word,
                                      std::uint64_t bits, const MonoclinicLimits& limits) {
  const float* determinant = s.determinant + word * 64;
  std::uint64_t within = 0;
  if (limits.density->DENS - 0.00001f > 0.0f) {
    for (; bits != 0; bits &= bits - 1) {
      const int bit = __builtin_ctzll(bits);
      if (passesDeterminantLimits(determinant[bit], limits)) within |= std::uint64_t{1} << bit;
    }
    return within;
  }
  for (; bits != 0; bits &= bits - 1) {
    const int bit = __builtin_ctzll(bits);
    within |= static_cast<std::uint64_t>(!(determinant[bit] < limits.determinantLimit)) << bit;
  }
  return within;
}

// The solutions of the lanes passed in the given word, in lane order, to the kept slots.
void keepLaneSolutions(const FourthLineSolutionTable& s, const FourthLineLanes& lanes, int word,
                       std::uint64_t passed, KeptTrial* slot) {
  for (; passed != 0; passed &= passed - 1) {
    const int j = word * 64 + __builtin_ctzll(passed);
    *slot++ = {s.X[j], s.Y[j], s.Z[j], s.U[j], s.determinant[j],
               static_cast<std::uint16_t>(lanes.position[j]), -1};
  }
}

// The fourth-line triples (that can follow lines 1 and 2) against the first
// three base lines as the search state holds them, in the list's order.
void solveFourthLines(Context& ctx, const ScaledLineMatches& lines, const FourthLineTriples& fourth,
                      const int* afterSecond, int candidates, BaseLineSetSolver& solver,
                      MonoclinicLimits& limits) {
  SearchState& search = ctx.search;
  int(&t)[5][3] = search.triples;
  if (solver.inLanes) {
    const FourthLineLanes& lanes = solver.lanes;
    if (lanes.count == 0) return;
    const FourthLineSolutionTable& s = solver.solutions;
    solver.solveInLanes(solver.cache, search.baseValues, lanes, t[3], limits, solver.solutions);
    for (int word = 0; word * 64 < lanes.count; ++word) {
      const std::uint64_t passed = s.passed[word];
      if (passed == 0) continue;
      // Every solution that passed the lanes is kept, in lane order, whatever
      // the volume limit now; those within the determinant limits are counted.
      KeptTrial* kept = recordTrials(search.monoclinicSets, solver.record,
                                     __builtin_popcountll(passed));
      if (kept != nullptr) keepLaneSolutions(s, lanes, word, passed, kept);
      std::uint64_t toCount = passed & withinDeterminantLimits(s, word, passed, limits);
      while (toCount != 0) {
        const int bit = __builtin_ctzll(toCount);
        toCount &= toCount - 1;
        const int j = word * 64 + bit;
        // Nothing reads the fourth triple before the count, and the solve
        // clears it when done: it is set for the trials counted only.
        const int(&f)[3] = fourth.triple[lanes.position[j]];
        t[4][0] = f[0];
        t[4][1] = f[1];
        t[4][2] = f[2];
        search.X = s.X[j];
        search.Y = s.Y[j];
        search.Z = s.Z[j];
        search.U = s.U[j];
        const int K = countGeneralTrial(ctx, lines);
        if (solver.record != nullptr) {
          const std::uint64_t below = passed & ((std::uint64_t{1} << bit) - 1);
          kept[__builtin_popcountll(below)].indexedLines = static_cast<std::int8_t>(K);
        }
        // A moved volume limit applies from the next solution on.
        if (acceptGeneralTrial(ctx, K, s.determinant[j], limits)) {
          toCount &= withinDeterminantLimits(s, word, toCount, limits);
        }
      }
    }
    return;
  }
  for (int c = 1; c <= candidates; ++c) {
    const int n = afterSecond[c];
    const int(&f)[3] = fourth.triple[n];
    if (!canFollowTriple(t[3], f)) continue;
    t[4][0] = f[0];
    t[4][1] = f[1];
    t[4][2] = f[2];
    float determinant = 0.0f;
    if (!solveMonoclinicFourthLine(fourth.row[n], search.baseValues, search.X, search.Y, search.Z,
                                   search.U, solver.cache, limits, determinant))
      continue;
    acceptGeneralTrial(ctx, countGeneralTrial(ctx, lines), determinant, limits);
  }
}

// A set solved before: its kept solutions screened in their order, with the
// adaptive limit, the density window and what follows as they are now; a
// count is made only once. The triples are left as a full solve leaves them.
void screenKeptSet(Context& ctx, const ScaledLineMatches& lines, const FourthLineTriples& fourth,
                   KeptTrials& set, MonoclinicLimits& limits) {
  SearchState& search = ctx.search;
  int(&t)[5][3] = search.triples;
  KeptTrialSets& memory = search.monoclinicSets;
  for (KeptTrial* kept = keptTrialsBegin(memory, set); kept != keptTrialsEnd(memory, set); ++kept) {
    KeptTrial& s = *kept;
    if (!passesDeterminantLimits(s.determinant, limits)) continue;
    const int(&f)[3] = fourth.triple[s.position];
    t[4][0] = f[0];
    t[4][1] = f[1];
    t[4][2] = f[2];
    search.X = s.X;
    search.Y = s.Y;
    search.Z = s.Z;
    search.U = s.U;
    int K = s.indexedLines;
    if (K < 0) {
      K = countGeneralTrial(ctx, lines);
      s.indexedLines = static_cast<std::int8_t>(K);
    } else {
      ++search.statistics.screened[monoclinic];
    }
    acceptGeneralTrial(ctx, K, s.determinant, limits);
  }
  for (int i = 1; i <= 4; ++i) t[i][0] = t[i][1] = t[i][2] = 0;
}

// All index triples of the four base lines of the current set. A later base
// line lies higher in sin²θ, so its triple must be able to follow the earlier
// ones (canFollow); for a selected first line above line 1 that holds only
// among lines 2 to 4. The fourth-line triples that can follow lines 1 and 2
// are picked once per second-line triple.
void runBaseLineSet(Context& ctx) {
  const RunParameters& p = ctx.params;
  SearchState& search = ctx.search;
  for (int i = 1; i <= 4; ++i) {
    // A selected line beyond the observed lines gives nothing to solve with.
    if (search.baseLines[i] < 1 || search.baseLines[i] > ctx.pattern.lineCount) return;
    search.baseValues[i] = ctx.pattern.sst[search.baseLines[i]];
  }
  const bool ordered = search.baseValues[1] < search.baseValues[2];
  const ScaledLineMatches& lines = scaledLineMatchesOf(ctx, LineMatchRule::everyLineStrictly);
  MonoclinicLimits limits{p.minCoefficient, p.monoBetaLimit, ctx.state.adaptiveLimit, &p};
  FourthLineTriples fourth;
  if (!enumerateFourthLine(p, fourth)) {
    ctx.report.writeFree(Channel::console, " Index limits of base line four too large. ");
    endRun(RunEnded::Reason::error);
  }
  BaseLineSetSolver solver;
  // Positive base values keep a zero numerator +0 in the lanes as in the scalar solver.
  solver.inLanes = largestBaseLineIndex(p) <= FourthLineLanes::maxExactIndex &&
                   search.baseValues[1] > 0.0f && search.baseValues[2] > 0.0f &&
                   search.baseValues[3] > 0.0f && search.baseValues[4] > 0.0f;
  solver.solveInLanes = fourthLineSolverOfWidth(fastestFourthLineSolverWidth());
  KeptTrials record;
  if (solver.inLanes) {
    record.key = baseLineSetKey(ctx);
    if (KeptTrials* kept = findKeptTrials(search.monoclinicSets, record.key)) {
      screenKeptSet(ctx, lines, fourth, *kept, limits);
      return;
    }
    if (startRecording(search.monoclinicSets, record)) solver.record = &record;
  }
  int afterSecond[FourthLineTriples::capacity + 1];  // entries of fourth that follow lines 1, 2
  // The triples of base line three, in the enumerator's order, enumerated once.
  std::vector<std::array<int, 3>> third;
  for (int h = 0, k = 0, l = 0; nextIndexTriple(p.MH3, p.MK3, p.ML3, p.MS3, 2, h, k, l);) {
    third.push_back({h, k, l});
  }

  int(&t)[5][3] = search.triples;
  t[1][0] = t[1][1] = t[1][2] = 0;
  while (nextIndexTriple(p.MH1, p.MK1, p.ML1, p.MS1, 2, t[1][0], t[1][1], t[1][2])) {
    if (t[1][0] >= 0 && t[1][0] < t[1][2]) continue;
    solver.cache.firstNew = true;
    t[2][0] = t[2][1] = t[2][2] = 0;
    while (nextIndexTriple(p.MH2, p.MK2, p.ML2, p.MS2, 2, t[2][0], t[2][1], t[2][2])) {
      if (ordered && !canFollowTriple(t[1], t[2])) continue;
      solver.cache.secondNew = true;
      int candidates = 0;
      clearFourthLineLanes(solver.lanes);
      for (int n = 1; n <= fourth.count; ++n) {
        if (!canFollowTriple(t[2], fourth.triple[n])) continue;
        if (ordered && !canFollowTriple(t[1], fourth.triple[n])) continue;
        afterSecond[++candidates] = n;
        if (solver.inLanes) addFourthLineCandidate(solver.lanes, fourth.triple[n], fourth.row[n], n);
      }
      closeFourthLineLanes(solver.lanes);
      for (const std::array<int, 3>& triple : third) {
        t[3][0] = triple[0];
        t[3][1] = triple[1];
        t[3][2] = triple[2];
        checkForInterrupt(ctx);
        if (!canFollowTriple(t[2], t[3])) continue;
        if (ordered && !canFollowTriple(t[1], t[3])) continue;
        solver.cache.thirdNew = true;
        refreshMonoclinicSolverCache(t, solver.cache);
        solveFourthLines(ctx, lines, fourth, afterSecond, candidates, solver, limits);
        t[4][0] = t[4][1] = t[4][2] = 0;
      }
      t[3][0] = t[3][1] = t[3][2] = 0;  // as the enumerator leaves it
    }
  }
  finishRecording(search.monoclinicSets, solver.record, std::move(record));
}

PassOutcome runGeneralPass(Context& ctx) {
  RunParameters& params = ctx.params;
  SearchState& search = ctx.search;
  if (params.MONO == 0) return PassOutcome::monoclinicEnd;
  if (search.baseSetPosition <= 0) {
    search.baseSetPosition = 1;
    writeGeneralHeader(ctx);
    restartVolumeLimit(ctx);
  }
  for (;;) {
    nextMonoclinicBaseSet(search.baseLines, search.baseSetPosition, params.SELECT,
                          params.MONOSET, ctx.report);
    if (search.baseSetPosition <= 0) return PassOutcome::monoclinicEnd;
    runBaseLineSet(ctx);
    // One set per call lets evaluation see each set's trials before the next set.
    if (params.MONOGAM != 0) return PassOutcome::endStage;
  }
}

// With MONOGAM now 0, a full-volume repeat runs all its base-line sets in one call.
void monoclinicEnd(Context& ctx) {
  ctx.params.MONOGAM = 0;
  if (ctx.state.mode90 == 1 && ctx.state.monoclinicRepeat == 1) ctx.state.monoclinicRepeat = 2;
}

}  // namespace

void runMonoclinicStage(Context& ctx) {
  ctx.search.trials.trialCount = 0;
  reserveKeptTrialsOnLargePages(ctx.search.monoclinicSets);
  const int shortModeAtStart = ctx.state.shortMode;
  for (;;) {
    const int pass = ++ctx.state.monoclinicPass;
    PassOutcome outcome;
    if (pass == 1) {
      outcome = run020Pass(ctx);
    } else if (pass == 2) {
      outcome = runZonePass(ctx, shortModeAtStart);
    } else {
      outcome = runGeneralPass(ctx);
    }
    if (outcome == PassOutcome::nextPass) continue;
    if (outcome == PassOutcome::monoclinicEnd) monoclinicEnd(ctx);
    endStage(ctx);
    return;
  }
}

}  // namespace kavri
