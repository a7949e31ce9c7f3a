// Gauss–Jordan solver: solution, inverse in place, singular systems.
#include <gtest/gtest.h>

#include "evaluate/linear_solver.h"

namespace kavri {
namespace {

// Solves a 3 × 3 system whose solution is x = (1, 2, 3) and checks that the
// block left behind is the inverse of the original matrix.
void expectSolutionAndInverse(const float (&original)[3][3], const float (&rightSide)[3]) {
  float m[6][6] = {};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r][c] = original[r][c];
  float rhs[6] = {rightSide[0], rightSide[1], rightSide[2]};
  ASSERT_EQ(solveLinearSystem(m, 3, rhs), 1);
  EXPECT_NEAR(rhs[0], 1.0f, 1e-5f);
  EXPECT_NEAR(rhs[1], 2.0f, 1e-5f);
  EXPECT_NEAR(rhs[2], 3.0f, 1e-5f);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      float product = 0.0f;
      for (int j = 0; j < 3; ++j) product += original[r][j] * m[j][c];
      EXPECT_NEAR(product, r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
    }
  }
}

TEST(SolveLinearSystem, SolvesAKnownSystemAndLeavesTheInverse) {
  expectSolutionAndInverse({{4, -2, 1}, {-2, 4, -2}, {1, -2, 4}}, {3, 0, 9});
}

TEST(SolveLinearSystem, PivotsOffTheDiagonal) {
  // Zero diagonal: every step needs a row interchange, which the inverse undoes.
  expectSolutionAndInverse({{0, 2, 1}, {1, 0, 0}, {3, 1, 0}}, {2 * 2 + 3, 1, 3 + 2});
}

TEST(SolveLinearSystem, OrderFiveAsTheTriclinicSearchUsesIt) {
  float m[6][6] = {};
  float rhs[6] = {};
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) m[r][c] = (r == c) ? 10.0f : 1.0f / static_cast<float>(r + c + 1);
  }
  float x[5] = {1, -1, 2, 0.5f, 3};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) rhs[r] += m[r][c] * x[c];
  ASSERT_EQ(solveLinearSystem(m, 5, rhs), 1);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(rhs[i], x[i], 1e-5f);
  EXPECT_EQ(rhs[5], 0.0f);  // outside the block nothing changes
}

TEST(SolveLinearSystem, SingularSystemsReportFailure) {
  float dependent[6][6] = {{1, 2}, {2, 4}};
  float rhs[6] = {1, 2};
  EXPECT_EQ(solveLinearSystem(dependent, 2, rhs), 0);
  float zero[6][6] = {};
  float rhs2[6] = {1, 1, 1};
  EXPECT_EQ(solveLinearSystem(zero, 3, rhs2), 0);
  float bad[6][6] = {{1}};
  EXPECT_EQ(solveLinearSystem(bad, 7, rhs2), 0);
}

}  // namespace
}  // namespace kavri
