// The resumable index enumerators: the exact sequences they produce.
#include "search/index_enumerators.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kavri {
namespace {

using Triple = std::array<int, 3>;
using Pair = std::array<int, 2>;

// All-zero h, k and l start the enumeration, and each call then advances the triple in place, so
// nothing may change it between calls. A false return ends the list.
std::vector<Triple> orderedTriples(int hMax, int kMax, int lMax, int sumMax, int mode) {
  std::vector<Triple> out;
  int h = 0, k = 0, l = 0;
  while (nextOrderedIndexTriple(hMax, kMax, lMax, sumMax, mode, h, k, l)) out.push_back({h, k, l});
  // A leftover triple would make the next enumeration with these variables resume in the middle
  // instead of starting afresh.
  EXPECT_EQ((Triple{h, k, l}), (Triple{0, 0, 0})) << "an ended enumeration zeroes its triple";
  return out;
}

std::vector<Triple> freeTriples(int hMax, int kMax, int lMax, int sumMax, int mode) {
  std::vector<Triple> out;
  int h = 0, k = 0, l = 0;
  while (nextIndexTriple(hMax, kMax, lMax, sumMax, mode, h, k, l)) out.push_back({h, k, l});
  EXPECT_EQ((Triple{h, k, l}), (Triple{0, 0, 0}));
  return out;
}

std::vector<Pair> pairs(int maxFirst, int maxSecond, int maxSum, int mode) {
  std::vector<Pair> out;
  int a = 0, b = 0;
  while (nextIndexPair(maxFirst, maxSecond, maxSum, mode, a, b)) out.push_back({a, b});
  EXPECT_EQ((Pair{a, b}), (Pair{0, 0}));
  return out;
}

// h runs fastest and restarts at k whenever k advances. (3 2 0) is within the index limits, but
// its sum of 5 exceeds 4.
TEST(OrderedIndexTriple, CubicModeGivesOneTripleOfEachPermutationSet) {
  const std::vector<Triple> expected = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 1, 0},
                                        {2, 1, 0}, {3, 1, 0}, {2, 2, 0}};
  EXPECT_EQ(orderedTriples(3, 2, 0, 4, 0), expected);
}

// The l = 1 layer opens at (1 1 1) because h and k restart at l. (2 2 1) has sum 5, and the only
// candidate with l = 2, (2 2 2), has sum 6.
TEST(OrderedIndexTriple, CubicModeWithThreeIndicesKeepsHAtLeastKAtLeastL) {
  const std::vector<Triple> expected = {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0},
                                        {2, 2, 0}, {1, 1, 1}, {2, 1, 1}};
  EXPECT_EQ(orderedTriples(2, 2, 2, 4, 0), expected);
}

// h stays at least k, so (0 1 0) is absent. (1 1 1) is dropped for its sum of 3, yet (0 0 3) with
// the same sum is delivered.
TEST(OrderedIndexTriple, TetragonalModeReachesEveryZeroZeroLBeyondTheSumLimit) {
  const std::vector<Triple> expected = {{1, 0, 0}, {1, 1, 0}, {0, 0, 1},
                                        {1, 0, 1}, {0, 0, 2}, {0, 0, 3}};
  EXPECT_EQ(orderedTriples(1, 1, 3, 2, 1), expected);
}

TEST(OrderedIndexTriple, ZeroLimitsGiveNothing) { EXPECT_TRUE(orderedTriples(0, 0, 0, 6, 0).empty()); }

// A partner follows only where h and l are both nonzero: (1 1 0) and (0 1 1) have none.
TEST(IndexTriple, MonoclinicModeFollowsEachTripleWithItsNegativeHPartner) {
  const std::vector<Triple> expected = {{1, 0, 0}, {0, 1, 0},  {1, 1, 0}, {0, 0, 1}, {1, 0, 1},
                                        {-1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {-1, 1, 1}};
  EXPECT_EQ(freeTriples(1, 1, 1, 3, 2), expected);
}

// Unlike the ordered enumerator, h restarts at 0 for each k, so (0 1 0) appears. (2 1 0) and (1 1
// 1) exceed the sum of 2.
TEST(IndexTriple, OrthorhombicModeRespectsTheSumExceptWhenLAdvances) {
  const std::vector<Triple> expected = {{1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1},
                                        {1, 0, 1}, {0, 1, 1}, {0, 0, 2}};
  EXPECT_EQ(freeTriples(2, 1, 2, 2, 1), expected);
}

// A pair with a zero index comes once, without a partner of opposite sign.
TEST(IndexPair, ZoneModeGivesBothSignsOfTheFirstIndex) {
  const std::vector<Pair> expected = {{1, 0},  {2, 0}, {0, 1},  {1, 1}, {-1, 1}, {2, 1},
                                      {-2, 1}, {0, 2}, {1, 2}, {-1, 2}, {2, 2},  {-2, 2}};
  EXPECT_EQ(pairs(2, 2, 4, 2), expected);
}

TEST(IndexPair, PlainModeKeepsTheSumLimit) {
  const std::vector<Pair> expected = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}};
  EXPECT_EQ(pairs(2, 2, 2, 1), expected);
}

}  // namespace
}  // namespace kavri
