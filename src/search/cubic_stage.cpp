// The cubic stage: one base line with one assumed index triple fixes the
// single coefficient X = sin²θ / (h² + k² + l²).
#include "search/cubic_stage.h"

#include <cmath>

#include "search/index_enumerators.h"
#include "search/indexed_line_count.h"
#include "search/interrupt_check.h"
#include "search/stage_end.h"
#include "search/trial_arithmetic.h"
#include "search/trial_store.h"

namespace kavri {

namespace {

// A cubic cell of volume VOL has X = determinantLimit^(1/3); a larger X is a
// smaller cell. The exponent 0.3333 is a little below a third, which for these
// tiny determinants raises the minimum by about 0.06 %.
float cubicMinimum(const Context& ctx) {
  const float c = std::pow(ctx.search.determinantLimit, 0.3333f);
  return c - ctx.params.minCoefficient >= 0.0f ? c : ctx.params.minCoefficient;
}

void writeHeader(Context& ctx) {
  const RunParameters& p = ctx.params;
  ctx.report.write({Channel::longOutput, Channel::condensed, Channel::console},
                   R"(" ** CUBIC test ********************* Max. volume=" F6.0)", p.VOL);
  ctx.report.write({Channel::longOutput, Channel::condensed}, R"f(" Selected base lines (1) (2)")f");
  ctx.report.write({Channel::longOutput, Channel::condensed},
                   R"(" Base line one.(HKL)-Max=" 3I5 " Max H+K+L=" I5)", p.KH, p.KK, p.KL, p.KS);
}

// Tries every ordered triple on one base line.
void tryBaseLine(Context& ctx, int line, float minimum, const ScaledLineMatches& lines) {
  const RunParameters& p = ctx.params;
  SearchState& s = ctx.search;
  s.baseLines[1] = line;
  s.baseValues[1] = ctx.pattern.sst[line];
  int* t = s.triples[1];
  t[0] = t[1] = t[2] = 0;
  while (nextOrderedIndexTriple(p.KH, p.KK, p.KL, p.KS, 0, t[0], t[1], t[2])) {
    checkForInterrupt(ctx);
    float unusedY = 0.0f;
    if (!solveTwoParameterTrial(t[0], t[1], t[2], 0, 0, 0, cubic, s.baseValues[1], 0.0f, s.X,
                                unusedY, minimum, 0.0f)) {
      continue;
    }
    ++s.statistics.screened[cubic];
    const int K = countIndexedLinesCubicToHexagonal(lines, s.X, 0.0f, cubic, p.IQ);
    if (K < p.IQ) continue;
    if (p.LIST != 0) {
      ctx.report.write(Channel::console, R"(" Cubic test.K=" I3 " X=" F10.6)", K, s.X);
    }
    storeTrial(ctx, K);
  }
}

}  // namespace

void runCubicStage(Context& ctx) {
  const float minimum = cubicMinimum(ctx);
  writeHeader(ctx);
  const ScaledLineMatches& lines = scaledLineMatchesOf(ctx, LineMatchRule::ascendingScan);
  tryBaseLine(ctx, 1, minimum, lines);
  tryBaseLine(ctx, 2, minimum, lines);
  endStage(ctx);
}

}  // namespace kavri
