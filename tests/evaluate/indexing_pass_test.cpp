// The indexing pass against its plain form over random forms, line lists and tolerances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "core/crystal_system.h"
#include "evaluate/line_indexing.h"
#include "evaluate/quadratic_form_cell.h"
#include "plain_indexing_pass.h"

namespace kavri {
namespace {

// Forms with coefficients on a coarse grid, so that reflections fall on one
// another (and on observed lines taken from them) exactly, as well as forms
// with arbitrary coefficients.
QuadraticForm randomForm(std::mt19937& rng, int system, bool coarse) {
  std::uniform_real_distribution<float> any(0.002f, 0.04f);
  std::uniform_int_distribution<int> step(1, 8);
  auto coefficient = [&] { return coarse ? 0.0025f * static_cast<float>(step(rng)) : any(rng); };
  QuadraticForm f{coefficient(), coefficient(), coefficient(), 0, 0, 0};
  if (system == monoclinic || system == triclinic) f.A13 = (coarse ? 0.5f : 0.3f) * f.A11 * (rng() % 2 ? 1.0f : -1.0f);
  if (system == triclinic) {
    f.A12 = coarse ? 0.0025f : 0.2f * f.A22;
    f.A23 = coarse ? -0.0025f : -0.1f * f.A33;
  }
  if (system == tetragonal || system == hexagonal) f.A33 = 0.0f;
  return f;
}

// Lines taken from the form's own reflections (some moved a little, some
// repeated), random lines, in rising order or, now and then, not.
ObservedPattern randomPattern(std::mt19937& rng, const QuadraticForm& form, int system) {
  ObservedPattern p;
  std::uniform_int_distribution<int> index(0, 4);
  std::uniform_real_distribution<float> noise(-0.0004f, 0.0004f);
  std::uniform_real_distribution<float> anywhere(0.001f, 0.3f);
  const int n = 1 + static_cast<int>(rng() % 45);
  for (int i = 1; i <= n; ++i) {
    const unsigned kind = rng() % 5;
    float s = 0.0f;
    if (kind == 4) {
      s = anywhere(rng);
    } else {
      const int h = index(rng), k = index(rng), l = index(rng);
      s = computeSinSquared(form, system, h == 0 && k == 0 && l == 0 ? 1 : h, k, l);
      if (kind == 3) s += noise(rng);
    }
    if (kind == 2 && i > 1) s = p.sst[i - 1];
    p.sst[i] = s;
  }
  p.lineCount = n;
  if (rng() % 6 != 0) std::sort(p.sst + 1, p.sst + n + 1);
  if (rng() % 40 == 0) p.sst[1 + rng() % n] = std::numeric_limits<float>::quiet_NaN();
  return p;
}

void expectSameTables(const CalculatedLineTable& fast, const CalculatedLineTable& plain, int trial,
                      bool withCounters = true) {
  ASSERT_EQ(fast.count, plain.count) << trial;
  if (withCounters) {
    EXPECT_EQ(fast.calculatedToLast, plain.calculatedToLast) << trial;
    EXPECT_EQ(fast.calculatedTo20, plain.calculatedTo20) << trial;
    EXPECT_EQ(fast.calculatedTo30, plain.calculatedTo30) << trial;
  }
  for (int i = 1; i <= fast.count; ++i) {
    const CalculatedLine& a = fast.lines[i];
    const CalculatedLine& b = plain.lines[i];
    ASSERT_TRUE(a.key == b.key && a.h == b.h && a.k == b.k && a.l == b.l && a.singleIndexed == b.singleIndexed)
        << "trial " << trial << " entry " << i;
  }
}

// Both passes of the form, fast and plain, within the given limits or those
// of the form; returns the table keyed by the calculated sin²θ.
CalculatedLineTable compareWithThePlainPass(const QuadraticForm& form, int system, const ObservedPattern& pattern,
                                            const RunParameters& params, int trial,
                                            const IndexLimits* givenLimits = nullptr) {
  const PassThresholds thresholds = computePassThresholds(pattern, params);
  const IndexLimits limits =
      givenLimits != nullptr ? *givenLimits : computeIndexLimits(form, system, thresholds.sinSqLimit);
  CalculatedLineTable plain;
  CalculatedLineTable plainObserved;
  for (IndexingKey key : {IndexingKey::observed, IndexingKey::calculated}) {
    CalculatedLineTable fast;
    runIndexingPass(form, system, pattern, params, limits, thresholds, key, fast);
    testing::plainIndexingPass(form, system, pattern, params, limits, thresholds, key, plain);
    expectSameTables(fast, plain, trial);
    if (key == IndexingKey::observed) plainObserved = plain;
  }
  // Both keys over one enumeration: the same lines as the two passes.
  CalculatedLineTable observedKeys, calculatedKeys;
  runIndexingPassWithBothKeys(form, system, pattern, params, limits, thresholds, observedKeys, calculatedKeys);
  expectSameTables(calculatedKeys, plain, trial);
  expectSameTables(observedKeys, plainObserved, trial, false);
  return plain;
}

TEST(IndexingPass, SameTableAsThePlainPass) {
  std::mt19937 rng(20261225);
  const int systems[] = {cubic, tetragonal, orthorhombic, hexagonal, monoclinic, triclinic, 0};
  std::uniform_real_distribution<float> tolerance(0.00005f, 0.0008f);
  for (int trial = 0; trial < 6000; ++trial) {
    const int system = systems[trial % 7];
    const QuadraticForm form = randomForm(rng, system == 0 ? cubic : system, rng() % 2 == 0);
    const ObservedPattern pattern = randomPattern(rng, form, system);
    RunParameters params;
    params.D1 = tolerance(rng);
    params.D2 = rng() % 3 == 0 ? params.D1 : tolerance(rng);
    params.SSQTL = std::uniform_real_distribution<float>(0.0f, 0.2f)(rng);
    compareWithThePlainPass(form, system, pattern, params, trial);
  }
}

// Small cells against a hundred close lines: the table keyed by the
// calculated sin²θ fills up and the pass ends there.
TEST(IndexingPass, FullTableEndsThePassAsInThePlainPass) {
  std::mt19937 rng(270);
  std::uniform_real_distribution<float> small(0.0004f, 0.002f);
  const int systems[] = {cubic, tetragonal, orthorhombic, hexagonal, monoclinic, triclinic};
  for (int trial = 0; trial < 60; ++trial) {
    const int system = systems[trial % 6];
    QuadraticForm form{small(rng), small(rng), small(rng), 0, 0, 0};
    if (system == monoclinic || system == triclinic) form.A13 = 0.3f * form.A11;
    if (system == triclinic) form.A12 = form.A23 = 0.1f * form.A22;
    if (system == tetragonal || system == hexagonal) form.A33 = 0.0f;
    ObservedPattern pattern;
    pattern.lineCount = maxObservedLines;
    for (int i = 1; i <= maxObservedLines; ++i) pattern.sst[i] = 0.003f * static_cast<float>(i);
    RunParameters params;
    params.D1 = params.D2 = 0.0015f;
    const CalculatedLineTable calculatedKeys = compareWithThePlainPass(form, system, pattern, params, trial);
    if (system != cubic) {
      EXPECT_EQ(calculatedKeys.count, maxCalculatedLines) << trial;
    }
  }
}

// Limits beyond the table of square terms, as no form within the index
// bound gives but a caller may ask for: the terms come from the form itself.
TEST(IndexingPass, LimitsBeyondTheSquareTermsAsInThePlainPass) {
  std::mt19937 rng(511);
  for (int system : {orthorhombic, monoclinic, triclinic}) {
    const QuadraticForm form = randomForm(rng, system, false);
    const ObservedPattern pattern = randomPattern(rng, form, system);
    for (const IndexLimits limits : {IndexLimits{520, 2, 3}, IndexLimits{3, 520, 2}, IndexLimits{2, 3, 520}}) {
      compareWithThePlainPass(form, system, pattern, RunParameters{}, system, &limits);
    }
  }
}

// The pass steps over the reflections beyond the sin²θ limit only where no
// coefficient is negative (or NaN); with one that is, and with limits of any
// shape, it must still enter every line the plain pass enters.
TEST(IndexingPass, ForeignCoefficientsAndLimitShapesAsInThePlainPass) {
  std::mt19937 rng(2027);
  const int systems[] = {cubic, tetragonal, orthorhombic, hexagonal};
  const float odd[] = {-0.004f, 0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()};
  std::uniform_int_distribution<int> limit(0, 14);
  for (int trial = 0; trial < 2000; ++trial) {
    const int system = systems[trial % 4];
    QuadraticForm form = randomForm(rng, system, rng() % 2 == 0);
    const ObservedPattern pattern = randomPattern(rng, form, system);
    if (trial % 3 == 0) {
      float* slot[] = {&form.A11, &form.A22, &form.A33};
      *slot[rng() % 3] = odd[rng() % 5];
    }
    const IndexLimits limits{limit(rng), limit(rng), limit(rng)};
    RunParameters params;
    params.D1 = params.D2 = 0.0004f;
    compareWithThePlainPass(form, system, pattern, params, trial, &limits);
  }
}

}  // namespace
}  // namespace kavri
