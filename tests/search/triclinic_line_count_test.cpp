// The triclinic screening count and its walk over the reflections.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "search/indexed_line_count.h"
#include "search/triclinic_reflections.h"

namespace kavri {
namespace {

// A hand-made general form whose first calculated lines are well apart:
// 0.020 (100), 0.030 (010), 0.045, 0.054, 0.062, 0.068, 0.080, 0.096, 0.100, 0.118, ...
constexpr float A11 = 0.02f, A22 = 0.03f, A33 = 0.045f;
// The cross terms enter without a factor of 2: (110) gives 0.02 + 0.03 + 0.004 = 0.054 and (101)
// gives 0.02 + 0.045 - 0.003 = 0.062.
constexpr float A12 = 0.004f, A13 = -0.003f, A23 = 0.006f;
constexpr float D1 = 0.0002f, D2 = 0.0004f, SSQTL = 0.05f;

// Expects the lines in ascending order, since the last one sets the bound.
int count(const std::vector<float>& lines, int IQ) {
  std::vector<float> sst(1, 0.0f);  // 1-based
  sst.insert(sst.end(), lines.begin(), lines.end());
  const int N = static_cast<int>(lines.size());
  // The bound lies above the last line, so a reflection slightly higher than that line can still
  // match it.
  const float bound = sst[N] + D1 + D2;
  return countIndexedLinesTriclinic(sst.data(), A11, A22, A33, A12, A13, A23, bound, D1, D2,
                                    SSQTL, N, IQ);
}

TEST(TriclinicLineCount, CountsTheLinesOfTheFormAndNotTheOthers) {
  struct Case {
    const char* what;
    std::vector<float> lines;
    int IQ;
    int expected;
  };
  const std::vector<Case> cases = {
      {"ten lines, one stage, one foreign line",
       {0.02f, 0.03f, 0.045f, 0.054f, 0.062f, 0.068f, 0.08f, 0.089f, 0.096f, 0.1f}, 7, 9},
      {"twelve lines, two misses in the first eleven, allowed",
       {0.02f, 0.025f, 0.03f, 0.045f, 0.054f, 0.062f, 0.068f, 0.075f, 0.08f, 0.096f, 0.1f, 0.118f},
       10, 10},
      // With only one miss allowed the first stage (lines 1 to 11) already
      // shows the trial cannot reach IQ, and its own count is returned.
      {"twelve lines, two misses in the first eleven, one allowed",
       {0.02f, 0.025f, 0.03f, 0.045f, 0.054f, 0.062f, 0.068f, 0.075f, 0.08f, 0.096f, 0.1f, 0.118f},
       11, 9},
      // 0.0303 is 0.0003 from 0.030, below SSQTL: outside D1. 0.0683 is as far
      // from 0.068, above SSQTL: inside D2.
      {"tolerance chosen by the calculated value",
       {0.02f, 0.0303f, 0.045f, 0.054f, 0.062f, 0.0683f, 0.08f, 0.096f, 0.1f, 0.118f}, 7, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(count(c.lines, c.IQ), c.expected) << c.what;
}

// The square must exceed the ratio, not merely equal it: 3.99 gives 2, but 4.0 gives 3. An index
// whose square equals the ratio therefore stays inside the bound.
TEST(TriclinicIndexBound, SmallestPositiveIntegerWhoseSquareExceedsTheRatio) {
  const std::vector<std::pair<float, int>> cases = {
      {0.0f, 1}, {0.5f, 1}, {1.0f, 2}, {3.99f, 2}, {4.0f, 3}, {8.9f, 3}, {9.0f, 4}, {99.0f, 10}};
  for (const auto& [ratio, bound] : cases) EXPECT_EQ(triclinicIndexBound(ratio), bound) << ratio;
}

TEST(TriclinicReflectionWalk, StartsWithTheAxisThenTheNextRow) {
  TriclinicReflectionWalk walk;
  walk.hMax = 2;
  walk.kMax = 1;
  walk.lMax = 1;
  // Only the indices are compared here, so the other coefficients can keep their defaults.
  walk.A11 = 1.0f;
  std::vector<std::tuple<int, int, int>> seen;
  float Qc = 0.0f;
  // Looks at the first six steps only. On the axis just positive h appears, because (-1 0 0) is
  // the Friedel mate of (100); in the next row h runs 0, 1, -1, 2.
  for (int i = 0; i < 6 && walk.next(Qc); ++i) seen.emplace_back(walk.h, walk.k, walk.l);
  const std::vector<std::tuple<int, int, int>> expected = {
      {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {-1, 1, 0}, {2, 1, 0}};
  EXPECT_EQ(seen, expected);
}

TEST(TriclinicReflectionWalk, MeetsOneReflectionOfEveryFriedelPairInTheBox) {
  TriclinicReflectionWalk walk;
  walk.hMax = 3;
  walk.kMax = 2;
  walk.lMax = 2;
  walk.A11 = A11;
  walk.A22 = A22;
  walk.A33 = A33;
  walk.A12 = A12;
  walk.A13 = A13;
  walk.A23 = A23;
  std::set<std::tuple<int, int, int>> seen;
  float Qc = 0.0f;
  int produced = 0;
  while (walk.next(Qc)) {
    ++produced;
    const int h = walk.h, k = walk.k, l = walk.l;
    EXPECT_TRUE(seen.insert({h, k, l}).second);
    // Checked after every insertion, so whichever member of a pair came second would find its mate
    // already there.
    EXPECT_EQ(seen.count({-h, -k, -l}), (h == 0 && k == 0 && l == 0) ? 1u : 0u);
    const float direct = A11 * static_cast<float>(h * h) + A22 * static_cast<float>(k * k) +
                         A33 * static_cast<float>(l * l) + A12 * static_cast<float>(h * k) +
                         A13 * static_cast<float>(h * l) + A23 * static_cast<float>(k * l);
    // Exact equality: the walk must round as this sum does, term by term.
    EXPECT_EQ(Qc, direct);
  }
  // The box holds 7 · 5 · 5 = 175 triples; without (000) 174 remain, and one of each pair makes
  // 87.
  EXPECT_EQ(produced, (7 * 5 * 5 - 1) / 2);
  // After reporting the end, the walk starts over by itself, with no call to restart.
  ASSERT_TRUE(walk.next(Qc));  // a new walk
  EXPECT_EQ(std::make_tuple(walk.h, walk.k, walk.l), std::make_tuple(1, 0, 0));
}

}  // namespace
}  // namespace kavri
