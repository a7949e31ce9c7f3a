// The 3 × 3 determinants of the dominant zone tests.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "zone/zone_arithmetic.h"

namespace kavri {
namespace {

// Each case feeds one matrix to both the integer and the float determinant, which must agree on
// the expected value, sign included.
struct DeterminantCase {
  const char* name;
  // Row by row, so m[0] to m[2] are the first row.
  std::array<int, 9> m;
  int expected;
};

// Worked case: (11) (-11) (20) expands along its last row to 4·(1·(-1) - 1·1) = -8.
TEST(ZoneArithmetic, DeterminantsOfIndexMatrices) {
  // Rows (h², l², h·l) as the zone tests build them.
  const std::vector<DeterminantCase> cases = {
      {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1},
      {"(10) (01) (11)", {1, 0, 0, 0, 1, 0, 1, 1, 1}, 1},
      {"(11) (-11) (20)", {1, 1, 1, 1, 1, -1, 4, 0, 0}, -8},
      {"equal rows are singular", {1, 1, 1, 1, 1, 1, 4, 0, 0}, 0},
      {"(11) (22) (21): proportional h² and l²", {1, 1, 1, 4, 4, 4, 4, 1, 2}, 0},
      {"general", {2, -3, 5, 7, 11, -13, 17, 19, 23}, 1876},
  };
  for (const DeterminantCase& c : cases) {
    const std::array<int, 9>& m = c.m;
    EXPECT_EQ(integerDeterminant3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]),
              c.expected)
        << c.name;
    float r[9];
    for (int i = 0; i < 9; ++i) r[i] = static_cast<float>(m[static_cast<size_t>(i)]);
    // Exact equality works since the products and sums are small whole numbers, which float holds
    // without rounding.
    EXPECT_EQ(determinant3(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]),
              static_cast<float>(c.expected))
        << c.name;
  }
}

// The diagonal gives 0.5·0.25·2 = 0.25; entries cut to integers would give 0.
TEST(ZoneArithmetic, RealDeterminantKeepsFractions) {
  EXPECT_FLOAT_EQ(determinant3(0.5f, 0.0f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f, 2.0f), 0.25f);
}

}  // namespace
}  // namespace kavri
