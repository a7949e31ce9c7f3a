// Reflection enumeration, the tolerance rule, systematic coincidences and indexing passes.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "core/crystal_system.h"
#include "evaluate/line_indexing.h"
#include "evaluate/quadratic_form_cell.h"

namespace kavri {
namespace {

using Triple = std::array<int, 3>;

// Walks the whole enumeration the way an indexing pass does: h, k and l start at the origin and
// are both the result of one call to nextReflection and the state for the next, so they must not
// be changed in between. The origin itself is not reported.
std::vector<Triple> enumerate(int system, IndexLimits limits) {
  const QuadraticForm form{0.01f, 0.02f, 0.03f, 0.001f, 0.001f, 0.001f};
  std::vector<Triple> out;
  int h = 0, k = 0, l = 0;
  float s = 0.0f;
  while (nextReflection(form, system, limits, h, k, l, s)) {
    out.push_back({h, k, l});
    // Exact equality is meant: the value handed out with a reflection must be the same float that
    // a direct evaluation gives, since sin² values also serve as table keys that are compared for
    // equality.
    EXPECT_EQ(s, computeSinSquared(form, system, h, k, l));
    // Stops an enumeration that fails to end; the longest list expected below has 13 reflections.
    if (out.size() > 1000) break;
  }
  return out;
}

// Comparing whole vectors pins the order as well as the set. The order matters because the first
// reflection to reach a key is the one the line table keeps.
TEST(NextReflection, EveryEnumerationOrder) {
  struct OrderCase {
    const char* name;
    int system;
    IndexLimits limits;
    std::vector<Triple> expected;
  };
  // In these lists l runs slowest and h fastest, and a positive h comes before its negative. For
  // cubic with limits of 2, layer l = 1 starts at k = 1, h = 1 and gives 111, 211, 221.
  const OrderCase cases[] = {
      {"cubic h >= k >= l", cubic, {2, 2, 2},
       {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {2, 2, 2}}},
      {"tetragonal h >= k per layer", tetragonal, {1, 1, 1},
       {{1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}},
      {"hexagonal like tetragonal", hexagonal, {1, 1, 1},
       {{1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}},
      {"orthorhombic all non-negative", orthorhombic, {1, 1, 1},
       {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}},
      {"monoclinic signed h for l > 0", monoclinic, {1, 0, 1},
       {{1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {-1, 0, 1}}},
      {"triclinic half space", triclinic, {1, 1, 1},
       {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {-1, 0, 1},
        {0, 1, 1}, {1, 1, 1}, {-1, 1, 1}, {0, -1, 1}, {1, -1, 1}, {-1, -1, 1}}},
      {"nothing to enumerate", cubic, {0, 0, 0}, {}},
  };
  for (const OrderCase& c : cases) EXPECT_EQ(enumerate(c.system, c.limits), c.expected) << c.name;
}

TEST(ComputeIndexLimits, LastLayerInsideTheLimitAndOneMoreForL) {
  const QuadraticForm ortho{0.01f, 0.02f, 0.006f, 0, 0, 0};
  // Each index is bounded by the root of limit over coefficient, rounded down: √(0.045/0.01) =
  // 2.12 gives 2, √(0.045/0.02) = 1.5 gives 1, and √(0.045/0.006) = 2.74 gives 2, to which l adds
  // one.
  const IndexLimits o = computeIndexLimits(ortho, orthorhombic, 0.045f);
  EXPECT_EQ(o.hMax, 2);
  EXPECT_EQ(o.kMax, 1);
  EXPECT_EQ(o.lMax, 3);
  // Cubic takes its three bounds from A11 alone, so the other coefficients have no effect, and l
  // gets no extra layer.
  const IndexLimits c = computeIndexLimits(ortho, cubic, 0.045f);
  EXPECT_EQ(c.hMax, 2);
  EXPECT_EQ(c.kMax, 2);
  EXPECT_EQ(c.lMax, 2);
  // Tetragonal keeps the l² coefficient in the second slot: k shares the bound 2 of h, and l gets
  // 1 + 1 = 2 from 0.02.
  const IndexLimits t = computeIndexLimits({0.01f, 0.02f, 0, 0, 0, 0}, tetragonal, 0.045f);
  EXPECT_EQ(t.kMax, 2);
  EXPECT_EQ(t.lMax, 2);
}

TEST(ComputeIndexLimits, DegenerateCoefficientsStillEndTheCount) {
  // A coefficient that is not positive leaves its index at 0; a vanishing
  // one is bounded.
  const IndexLimits z = computeIndexLimits({0.0f, -0.01f, 1e-12f, 0, 0, 0}, orthorhombic, 0.5f);
  EXPECT_EQ(z.hMax, 0);
  EXPECT_EQ(z.kMax, 0);
  // Without the bound, √(0.5/1e-12) would give about 707107 layers.
  EXPECT_EQ(z.lMax, 501);
}

TEST(MatchObservedLine, ToleranceRuleAndFirstLineWins) {
  // Observed lines are counted from 1, so element 0 is a filler and the count passed below is 4
  // for five elements.
  const float sst[] = {0.0f, 0.0300f, 0.0302f, 0.0500f, 0.0510f};
  struct MatchCase {
    const char* name;
    float calculated;
    int flag;
    float matched;
  };
  // With SSQTL = 0.05, D1 = 0.0002 applies below it and D2 = 0.0004 from it upwards. A distance of
  // 0.0003 therefore fails at 0.0297 but passes at 0.0513, while 0.0516 is 0.0006 away and fails
  // under D2 too.
  const MatchCase cases[] = {
      {"two lines within tolerance: the first wins", 0.0301f, 1, 0.0300f},
      {"outside D1 below SSQTL", 0.0297f, 0, 0.0f},
      {"exactly SSQTL takes D2", 0.05f, 1, 0.0500f},
      {"D2 above SSQTL", 0.0513f, 1, 0.0510f},
      {"beyond D2", 0.0516f, 0, 0.0f},
  };
  for (const MatchCase& c : cases) {
    float matched = 0.0f;
    EXPECT_EQ(matchObservedLine(c.calculated, sst, 4, 0.05f, 0.0002f, 0.0004f, matched), c.flag) << c.name;
    // The matched value is compared only after a hit; what it holds after a miss is not laid down
    // here.
    if (c.flag) {
      EXPECT_EQ(matched, c.matched) << c.name;
    }
  }
  // D1 applies just below SSQTL: 0.0497 is 0.0003 from 0.05.
  float matched = 0.0f;
  EXPECT_EQ(matchObservedLine(0.0497f, sst, 4, 0.05f, 0.0002f, 0.0004f, matched), 0);
  // A calculated value equal to SSQTL gets D2: 0.0507 is 0.0003 from 0.0510.
  EXPECT_EQ(matchObservedLine(0.0507f, sst, 4, 0.0507f, 0.0002f, 0.0004f, matched), 1);
  EXPECT_EQ(matched, 0.0510f);
}

TEST(SystematicCoincidence, InvariantsOfEachSystem) {
  struct CoincidenceCase {
    const char* name;
    int system;
    Triple recorded, arriving;
    int expected;
  };
  // Two reflections coincide systematically when the symmetry forces equal sin² for whatever cell:
  // 300 and 221 both have h²+k²+l² = 9, and hexagonal 210 and 120 both have h²+hk+k² = 7. Where
  // the lattice does not force it, equal keys are mere accident and 0 is expected.
  const CoincidenceCase cases[] = {
      {"cubic 300 and 221", cubic, {3, 0, 0}, {2, 2, 1}, 1},
      {"tetragonal 211 and 121", tetragonal, {2, 1, 1}, {1, 2, 1}, 1},
      {"tetragonal different l", tetragonal, {1, 0, 0}, {0, 0, 1}, 0},
      {"hexagonal 210 and 120", hexagonal, {2, 1, 0}, {1, 2, 0}, 1},
      {"orthorhombic 200 and 010", orthorhombic, {2, 0, 0}, {0, 1, 0}, 0},
      {"monoclinic sign of h·l", monoclinic, {1, 0, 1}, {-1, 0, 1}, 0},
      {"monoclinic k sign only", monoclinic, {1, 1, 1}, {1, -1, 1}, 1},
      {"triclinic sign of k", triclinic, {1, 1, 1}, {1, -1, 1}, 0},
      {"triclinic Friedel mate", triclinic, {1, -1, 1}, {-1, 1, -1}, 1},
  };
  for (const CoincidenceCase& c : cases) {
    CalculatedLineTable table;
    recordIndexedLine(0.05f, table, c.recorded[0], c.recorded[1], c.recorded[2], c.system);
    // Ask before recording the arriving reflection, as recording it can change the flag of the
    // line already in the table.
    EXPECT_EQ(isSystematicCoincidence(0.05f, table, c.arriving[0], c.arriving[1], c.arriving[2], c.system),
              c.expected)
        << c.name;
    EXPECT_EQ(isSystematicCoincidence(0.0501f, table, c.recorded[0], c.recorded[1], c.recorded[2], c.system), 0)
        << c.name << ": another key never coincides";
    // The key is already there, so nothing is appended and 0 comes back. The stored line stays
    // single-indexed if the coincidence is systematic and loses the flag otherwise.
    EXPECT_EQ(recordIndexedLine(0.05f, table, c.arriving[0], c.arriving[1], c.arriving[2], c.system), 0);
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(table.lines[1].singleIndexed, c.expected) << c.name;
  }
}

TEST(RecordIndexedLine, FullTableAppendsNothing) {
  CalculatedLineTable table;
  for (int i = 1; i <= maxCalculatedLines; ++i) {
    // Different keys keep the lines from merging, so each call must append one and return 1. Lines
    // are numbered from 1 up to and including maxCalculatedLines.
    ASSERT_EQ(recordIndexedLine(0.001f * static_cast<float>(i), table, i, 0, 0, orthorhombic), 1);
  }
  EXPECT_EQ(recordIndexedLine(0.9f, table, 1, 1, 1, orthorhombic), 0);
  EXPECT_EQ(table.count, maxCalculatedLines);
}

// Holds observed lines with default parameters and runs one indexing pass on them. Tests may alter
// pattern and params between construction and pass(), because thresholds and limits are worked out
// afresh in each call.
struct PassFixture {
  ObservedPattern pattern;
  RunParameters params;

  explicit PassFixture(std::initializer_list<float> lines) {
    // The increment comes first, so the first value lands in sst[1] and lineCount ends as the
    // index of the last line. Values are to be given in ascending order, since the last one sets
    // the range.
    for (float s : lines) pattern.sst[++pattern.lineCount] = s;
  }
  CalculatedLineTable pass(const QuadraticForm& form, int system, IndexingKey key) const {
    // The order is fixed by the data: the thresholds give sinSqLimit, which bounds the indices,
    // and the pass needs both.
    const PassThresholds t = computePassThresholds(pattern, params);
    const IndexLimits limits = computeIndexLimits(form, system, t.sinSqLimit);
    CalculatedLineTable table;
    runIndexingPass(form, system, pattern, params, limits, t, key, table);
    return table;
  }
};

TEST(IndexingPass, CubicCoincidentReflectionIsMergedAndCountedOnce) {
  const float a = 0.01f;
  PassFixture f({a * 1, a * 2, a * 3, a * 4, a * 5, a * 6, a * 8, a * 9});
  const CalculatedLineTable t = f.pass({a, 0, 0, 0, 0, 0}, cubic, IndexingKey::calculated);
  EXPECT_EQ(t.count, 8);
  EXPECT_EQ(t.calculatedToLast, 8);  // (3,0,0) and (2,2,1) count once
  // Both counts stay 0 because eight lines give no 20th or 30th line to count up to.
  EXPECT_EQ(t.calculatedTo20, 0);
  EXPECT_EQ(t.calculatedTo30, 0);
  // Table order is the enumeration order: 100, 200, 300, 110, 210, 220, 111, 211.
  const Triple expected[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 1, 1}, {2, 1, 1}};
  for (int i = 1; i <= t.count; ++i) {
    EXPECT_EQ((Triple{t.lines[i].h, t.lines[i].k, t.lines[i].l}), expected[i - 1]) << i;
    // The flag survives on 300 as well, although 221 arrives at the same key later, because that
    // overlap is systematic.
    EXPECT_EQ(t.lines[i].singleIndexed, 1) << i;
  }
}

TEST(IndexingPass, UnmatchedCalculatedLinesAreCountedButNotRecorded) {
  const float a = 0.01f;
  // No observed line at 3·A11 or 5·A11.
  PassFixture f({a * 1, a * 2, a * 4, a * 6});
  const CalculatedLineTable t = f.pass({a, 0, 0, 0, 0, 0}, cubic, IndexingKey::calculated);
  EXPECT_EQ(t.count, 4);
  EXPECT_EQ(t.calculatedToLast, 6);  // 1, 2, 3, 4, 5, 6
}

TEST(IndexingPass, OrthorhombicAccidentalOverlapIsNotSingleIndexed) {
  // (2,0,0) and (0,1,0) fall together by accident of the cell.
  PassFixture f({0.01f, 0.04f});
  const CalculatedLineTable t = f.pass({0.01f, 0.04f, 0.09f, 0, 0, 0}, orthorhombic, IndexingKey::calculated);
  // Counted are 100 at 0.01 and both 200 and 010 at 0.04: an accidental overlap counts twice,
  // unlike a systematic one. 110 at 0.05 lies beyond the limit.
  EXPECT_EQ(t.calculatedToLast, 3);
  ASSERT_EQ(t.count, 2);
  // h runs faster than k, so 200 arrives first and keeps the line; 010 only clears its flag.
  EXPECT_EQ((Triple{t.lines[2].h, t.lines[2].k, t.lines[2].l}), (Triple{2, 0, 0}));
  EXPECT_EQ(t.lines[2].singleIndexed, 0);
  EXPECT_EQ(t.lines[1].singleIndexed, 1);
}

TEST(IndexingPass, RefinementPassKeysAreTheObservedValues) {
  PassFixture f({0.0101f, 0.0199f, 0.0402f});
  const CalculatedLineTable t = f.pass({0.01f, 0, 0, 0, 0, 0}, cubic, IndexingKey::observed);
  ASSERT_EQ(t.count, 3);
  EXPECT_EQ(t.lines[1].key, 0.0101f);
  EXPECT_EQ(t.lines[2].key, 0.0402f);  // (2,0,0) comes before (1,1,0)
  EXPECT_EQ(t.lines[3].key, 0.0199f);
}

TEST(IndexingPass, FigureOfMeritCountsFollowTheNumberOfLines) {
  // The 25 first sums h²+k²+l² of a primitive cubic lattice.
  const int sums[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27, 29};
  const float a = 0.005f;
  PassFixture f({});
  for (int n : sums) f.pattern.sst[++f.pattern.lineCount] = a * static_cast<float>(n);
  const CalculatedLineTable t25 = f.pass({a, 0, 0, 0, 0, 0}, cubic, IndexingKey::calculated);
  EXPECT_EQ(t25.calculatedToLast, 25);
  // The 20th sum is 22, and twenty different sums lie at or below it, since 7 and 15 are not sums
  // of three squares.
  EXPECT_EQ(t25.calculatedTo20, 20);
  EXPECT_EQ(t25.calculatedTo30, 0);
  // Lowering the count alone shortens the pattern; the values beyond it stay in sst but must no
  // longer be used.
  f.pattern.lineCount = 19;
  const CalculatedLineTable t19 = f.pass({a, 0, 0, 0, 0, 0}, cubic, IndexingKey::calculated);
  EXPECT_EQ(t19.calculatedToLast, 19);
  EXPECT_EQ(t19.calculatedTo20, 0);
  EXPECT_EQ(t19.calculatedTo30, 0);
}

TEST(IndexingPass, FullTableEndsThePass) {
  // A tolerance that matches everything and a form with many distinct lines.
  PassFixture f({0.5f});
  f.params.D1 = f.params.D2 = 1.0f;
  const QuadraticForm form{0.0011f, 0.0013f, 0.0017f, 0, 0, 0};
  const CalculatedLineTable t = f.pass(form, orthorhombic, IndexingKey::calculated);
  EXPECT_EQ(t.count, maxCalculatedLines);
  // Repeats the limit used inside the pass: the last line plus twice the tolerance of 1.
  const IndexLimits limits = computeIndexLimits(form, orthorhombic, 0.5f + 2.0f);
  // Lines are stored in enumeration order with l slowest, so the l of the last line shows how far
  // the pass came before the table filled up.
  EXPECT_LT(t.lines[t.count].l, limits.lMax);  // the enumeration had further layers
}

TEST(PassThresholds, LimitsFromTheLinesInUse) {
  PassFixture f({0.01f, 0.02f, 0.03f});
  const PassThresholds t = computePassThresholds(f.pattern, f.params);
  EXPECT_EQ(t.lastObserved, 0.03f);
  // The margin of 0.0008 past the last line, giving 0.0308, lets calculated lines slightly above
  // it still be matched.
  EXPECT_EQ(t.sinSqLimit, 0.03f + 2.0f * 0.0004f);
  EXPECT_EQ(t.q20, 0.0f);
  EXPECT_EQ(t.q30, 0.0f);
}

}  // namespace
}  // namespace kavri
