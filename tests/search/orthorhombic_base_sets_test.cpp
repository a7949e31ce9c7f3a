// The base-line sets of the general orthorhombic test and the triples it skips.
#include "search/orthorhombic_base_sets.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "search/orthorhombic_triple_order.h"

namespace kavri {
namespace {

using LineSet = std::array<int, 3>;

std::vector<LineSet> allSets(int SELECT) {
  std::vector<LineSet> sets;
  int baseLines[5] = {};
  int position = 1;
  while (nextOrthorhombicBaseSet(baseLines, position, SELECT)) {
    sets.push_back({baseLines[1], baseLines[2], baseLines[3]});
    if (sets.size() > 10) break;  // a list that never ends is a fault, not a hang
  }
  EXPECT_EQ(position, 0);
  return sets;
}

TEST(OrthorhombicBaseSets, ListsBySelect) {
  struct Case {
    int SELECT;
    std::vector<LineSet> sets;
  };
  const std::vector<Case> cases = {
      {0, {{1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 3, 4}, {2, 3, 4}, {1, 2, 6}}},
      {7, {{7, 1, 2}, {7, 1, 3}, {7, 2, 3}}},
      {4, {{4, 1, 2}, {4, 1, 3}, {4, 2, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(allSets(c.SELECT), c.sets) << "SELECT=" << c.SELECT;
}

TEST(OrthorhombicBaseSets, EndedListStaysEnded) {
  int baseLines[5] = {0, 9, 9, 9, 0};
  int position = 0;
  EXPECT_FALSE(nextOrthorhombicBaseSet(baseLines, position, 0));
  EXPECT_EQ(position, 0);
  position = 4;
  EXPECT_FALSE(nextOrthorhombicBaseSet(baseLines, position, 3));
  EXPECT_EQ(position, 0);
}

TEST(OrthorhombicBaseSets, SelectMustBeZeroOrAnObservedLine) {
  struct Case {
    int SELECT, observedLines;
    bool valid;
  };
  const Case cases[] = {{0, 19, true},   {1, 19, true},   {19, 19, true}, {20, 19, false},
                        {-2, 19, false}, {-1, 19, false}, {7, 6, false},  {25, 30, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(orthorhombicSelectIsValid(c.SELECT, c.observedLines), c.valid)
        << "SELECT=" << c.SELECT << " lines=" << c.observedLines;
  }
}

TEST(OrthorhombicTripleOrder, SecondTripleSkips) {
  struct Case {
    int first[3], second[3];
    bool skipped;
  };
  const Case cases[] = {
      {{1, 1, 0}, {1, 2, 0}, true},   // h1 = k1: only h2 >= k2
      {{1, 1, 0}, {2, 1, 0}, false},
      {{2, 1, 1}, {0, 1, 2}, true},   // k1 = l1: only k2 >= l2
      {{2, 1, 1}, {0, 2, 1}, false},
      {{2, 1, 0}, {1, 1, 0}, true},   // not higher in any index
      {{2, 1, 0}, {2, 1, 0}, true},   // the same triple
      {{2, 1, 0}, {0, 0, 1}, false},  // higher in l only
      {{1, 0, 0}, {0, 1, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orthorhombicSecondTripleSkipped(c.first, c.second), c.skipped)
        << c.first[0] << c.first[1] << c.first[2] << " then " << c.second[0] << c.second[1]
        << c.second[2];
  }
}

TEST(OrthorhombicTripleOrder, ThirdTripleMustRiseInSomeIndex) {
  struct Case {
    int second[3], third[3];
    bool skipped;
  };
  const Case cases[] = {
      {{0, 1, 0}, {0, 1, 0}, true},
      {{1, 1, 0}, {1, 0, 0}, true},
      {{0, 1, 0}, {1, 0, 0}, false},
      {{0, 1, 1}, {0, 0, 2}, false},
      {{1, 1, 0}, {0, 2, 0}, false},  // k rises; equal h and k of triple 2 do not matter here
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orthorhombicThirdTripleSkipped(c.second, c.third), c.skipped)
        << c.second[0] << c.second[1] << c.second[2] << " then " << c.third[0] << c.third[1]
        << c.third[2];
  }
}

}  // namespace
}  // namespace kavri
