// The scaled screening counts of cubic, tetragonal, hexagonal and orthorhombic forms.
#include "search/indexed_line_count.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/crystal_system.h"

namespace kavri {
namespace {

// Test lines given directly as sin²θ·100000, with the default tolerances
// (D1 = 0.0002, D2 = 0.0004) and SSQTL = 0.05.
struct Lines {
  // Index 0 of values is padding, because the counts read their lines from index 1. The list must
  // not be empty and its last line should be the largest, since the limit is set 60 above it.
  explicit Lines(std::vector<int> scaled, int ssqtl = 5000) : values(1, 0) {
    values.insert(values.end(), scaled.begin(), scaled.end());
    // Set only after the insert, which can move the buffer. view points into values, so it is
    // usable only while this object lives and values keeps its size.
    view = ScaledTestLines{values.data(), static_cast<int>(scaled.size()), scaled.back() + 60,
                           20, 40, ssqtl};
  }
  std::vector<int> values;
  ScaledTestLines view{};
};

TEST(CubicCount, PrimitiveCellIndexesEverySumOfThreeSquares) {
  // h² + k² + l² = 7 is impossible, so the line at 7·X stays unindexed.
  const Lines lines({2000, 4000, 6000, 8000, 10000, 12000, 14000, 16000});
  // X scales to 2000 and the lines are its multiples by 1 to 8. The second coefficient is 0 here
  // without effect on the cubic count.
  EXPECT_EQ(countIndexedLinesCubicToHexagonal(lines.view, 0.02f, 0.0f, cubic), 7);
}

TEST(CubicCount, ToleranceEdgesAndTheSsqtlSwitch) {
  struct Case {
    const char* name;
    float X;
    int line;
    int ssqtl;
    int count;
  };
  // Each case has a single line, so the count is 0 or 1. The calculated value, not the observed
  // line, selects the tolerance: 5000 is below an SSQTL of 5001 and gets 20, although the line at
  // 5040 is above it. In the rounding case 1234.56 becomes 1235, exactly 20 from 1255; truncation
  // would leave 21.
  const Case cases[] = {
      {"exactly D1 away below SSQTL counts", 0.01f, 1020, 5000, 1},
      {"one more is outside", 0.01f, 1021, 5000, 0},
      {"exactly D1 away below the line counts", 0.01f, 980, 5000, 1},
      {"at SSQTL itself D2 applies", 0.05f, 5040, 5000, 1},
      {"just below SSQTL D1 applies", 0.05f, 5040, 5001, 0},
      {"the coefficient is rounded when scaled", 0.0123456f, 1255, 5000, 1},
      {"(000) indexes nothing", 0.01f, 10, 5000, 0},
  };
  for (const Case& c : cases) {
    const Lines lines({c.line}, c.ssqtl);
    EXPECT_EQ(countIndexedLinesCubicToHexagonal(lines.view, c.X, 0.0f, cubic), c.count) << c.name;
  }
}

TEST(CubicCount, ACoefficientThatScalesToZeroIndexesNothing) {
  const Lines lines({1000, 2000});
  // 0.000001 scales to 0.1, which rounds to 0.
  EXPECT_EQ(countIndexedLinesCubicToHexagonal(lines.view, 0.000001f, 0.0f, cubic), 0);
  EXPECT_EQ(countIndexedLinesCubicToHexagonal(lines.view, 0.01f, -0.01f, tetragonal), 0);
}

TEST(TetragonalCount, ZeroZeroLLinesCountWhenXIsAboveTheLimit) {
  // X scales to 50000, far beyond the limit of 9060, so only (0 0 1), (0 0 2) and (0 0 3) can
  // match, at 1000, 4000 and 9000.
  const Lines lines({1000, 4000, 9000});
  EXPECT_EQ(countIndexedLinesCubicToHexagonal(lines.view, 0.5f, 0.01f, tetragonal), 3);
  EXPECT_EQ(countIndexedLinesCubicToHexagonal(lines.view, 100000.0f, 0.01f, tetragonal), 3)
      << "a huge coefficient neither overflows nor hides the (0 0 l) lines";
}

TEST(TetragonalCount, HexagonalAddsTheHKTerm) {
  // a = 1000, l² coefficient 5000: (110) is 3000 hexagonal but 2000 tetragonal.
  const Lines lines({1000, 3000, 4000});
  // (1 0 0) and (2 0 0) give 1000 and 4000 in both systems, so only the line at 3000 tells them
  // apart.
  EXPECT_EQ(countIndexedLinesCubicToHexagonal(lines.view, 0.01f, 0.05f, hexagonal), 3);
  EXPECT_EQ(countIndexedLinesCubicToHexagonal(lines.view, 0.01f, 0.05f, tetragonal), 2);
}

TEST(OrthorhombicCount, IndexesEachAxisAndTheirSums) {
  // a, b, c3 = 1000, 1300, 2100; 1700 is no sum of them.
  const Lines lines({1000, 1300, 1700, 2100, 2300, 3100, 3400, 4000});
  // 2300, 3100 and 3400 are the pair sums a + b, a + c3 and b + c3, and 4000 is (2 0 0). A third
  // coefficient of zero makes the whole count zero.
  EXPECT_EQ(countIndexedLinesOrthorhombic(lines.view, 0.01f, 0.013f, 0.021f), 7);
  EXPECT_EQ(countIndexedLinesOrthorhombic(lines.view, 0.01f, 0.013f, 0.0f), 0);
}

TEST(OrthorhombicCount, MatchesAreInclusiveOfTheTolerance) {
  // 1020 is exactly 20 from a = 1000 and counts, while 1341 is 41 from b = 1300 and does not.
  const Lines lines({1020, 1341});
  EXPECT_EQ(countIndexedLinesOrthorhombic(lines.view, 0.01f, 0.013f, 0.021f), 1);
}

}  // namespace
}  // namespace kavri
