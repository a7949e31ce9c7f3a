// The trial solvers, the base-line order test, the zone-fit scans and the density window.
#include "search/trial_arithmetic.h"

#include <gtest/gtest.h>

#include "report/run_ended.h"

namespace kavri {
namespace {

// Checks the trial arithmetic on small indices and coefficients that can be worked out by hand.
// The solvers turn the indices and values of two or three lines into coefficients, write them
// through references and return whether the trial is acceptable; a coefficient equal to its
// minimum is rejected. The orthorhombic solver also carries a cache from call to call, and the
// caller must flag which line has changed. The zone scans read their lines from index 1 and return
// the number of the first line that does not fit, or 0.
TEST(CanFollow, EachRuleAdmitsALaterTriple) {
  struct Case {
    const char* name;
    int t1[3];
    int t2[3];
    bool ok;
  };
  // One rising index is enough even if another falls, as in (1 0 0) then (0 0 1). A negative first
  // h admits the second triple although nothing rises, and h is compared by size, so -2 follows 1.
  const Case cases[] = {
      {"first h negative", {-1, 0, 1}, {0, 0, 0}, true},
      {"l rises", {1, 0, 0}, {0, 0, 1}, true},
      {"k rises", {1, 0, 1}, {0, 1, 1}, true},
      {"|h| rises", {1, 1, 1}, {-2, 1, 1}, true},
      {"the same triple", {1, 1, 1}, {1, 1, 1}, false},
      {"every index falls", {2, 1, 1}, {1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canFollow(c.t1[0], c.t1[1], c.t1[2], c.t2[0], c.t2[1], c.t2[2]), c.ok) << c.name;
  }
}

// The index sums are (1, 0) and (0, 1), so the determinant is 1 and each line fixes one
// coefficient, which allows exact comparison.
TEST(SolveTwoParameterTrial, TetragonalAxesGiveTheLineValuesThemselves) {
  float X = 0.0f, Y = 0.0f;
  ASSERT_TRUE(solveTwoParameterTrial(1, 0, 0, 0, 0, 1, tetragonal, 0.0281f, 0.0677f, X, Y, 0.001f,
                                     0.001f));
  EXPECT_EQ(X, 0.0281f);
  EXPECT_EQ(Y, 0.0677f);
}

TEST(SolveTwoParameterTrial, HexagonalUsesHSquaredPlusHKPlusKSquared) {
  float X = 0.0f, Y = 0.0f;
  // (1 1 0) has h² + hk + k² = 3, (0 0 2) has l² = 4.
  ASSERT_TRUE(solveTwoParameterTrial(1, 1, 0, 0, 0, 2, hexagonal, 0.06f, 0.08f, X, Y, 0.001f,
                                     0.001f));
  // 0.06 / 3 = 0.02; with the tetragonal sum h² + k² = 2 the result would be 0.03.
  EXPECT_FLOAT_EQ(X, 0.02f);
  EXPECT_FLOAT_EQ(Y, 0.02f);
}

TEST(SolveTwoParameterTrial, RejectsSingularAndMinimalSolutions) {
  float X = 0.0f, Y = 0.0f;
  // Both lines have l = 0, so the determinant 1·0 - 4·0 is zero.
  EXPECT_FALSE(solveTwoParameterTrial(1, 0, 0, 2, 0, 0, tetragonal, 0.01f, 0.04f, X, Y, 0.001f,
                                      0.001f))
      << "(1 0 0) and (2 0 0) leave l² undetermined";
  EXPECT_FALSE(solveTwoParameterTrial(1, 0, 0, 0, 0, 1, tetragonal, 0.01f, 0.04f, X, Y, 0.01f,
                                      0.001f))
      << "X equal to its minimum";
  EXPECT_FALSE(solveTwoParameterTrial(1, 0, 0, 0, 0, 1, tetragonal, 0.01f, 0.04f, X, Y, 0.001f,
                                      0.04f))
      << "Y equal to its minimum";
}

TEST(SolveTwoParameterTrial, CubicDividesByTheSumOfSquares) {
  float X = 0.0f, Y = 0.0f;
  // Only the first line counts here: 0.04 / (1 + 1) = 0.02, just above the minimum of 0.0199. The
  // second line is all zeros.
  EXPECT_TRUE(solveTwoParameterTrial(1, 1, 0, 0, 0, 0, cubic, 0.04f, 0.0f, X, Y, 0.0199f, 0.0f));
  EXPECT_EQ(X, 0.02f);
  EXPECT_FALSE(solveTwoParameterTrial(1, 1, 0, 0, 0, 0, cubic, 0.04f, 0.0f, X, Y, 0.02f, 0.0f))
      << "X equal to the minimum is rejected";
  EXPECT_TRUE(solveTwoParameterTrial(2, 0, 0, 0, 0, 0, 7, 0.08f, 0.0f, X, Y, 0.001f, 0.0f))
      << "an unknown code is solved as cubic";
  EXPECT_EQ(X, 0.02f);
}

TEST(SolveTwoParameterTrial, OrthorhombicCodeIsAnInternalError) {
  float X = 0.0f, Y = 0.0f;
  // Two lines cannot fix three or more coefficients. The call throws instead of returning false,
  // so a wrong system code is not taken for a rejected trial.
  EXPECT_THROW(solveTwoParameterTrial(1, 0, 0, 0, 1, 0, orthorhombic, 0.01f, 0.02f, X, Y, 0.0f,
                                      0.0f),
               RunEnded);
  EXPECT_THROW(solveTwoParameterTrial(1, 0, 0, 0, 1, 0, monoclinic, 0.01f, 0.02f, X, Y, 0.0f,
                                      0.0f),
               RunEnded);
}

TEST(SolveZoneTrial, SolvesTwoLinesOfTheHK0Zone) {
  float X = 0.0f, Y = 0.0f;
  // X = 0.01, Y = 0.02: (1 1) at 0.03, (2 0) at 0.04.
  ASSERT_TRUE(solveZoneTrial(1, 1, 2, 0, 0.03f, 0.04f, X, Y, 0.001f));
  EXPECT_FLOAT_EQ(X, 0.01f);
  EXPECT_FLOAT_EQ(Y, 0.02f);
  EXPECT_FALSE(solveZoneTrial(1, 0, 2, 0, 0.01f, 0.04f, X, Y, 0.001f)) << "singular";
  EXPECT_FALSE(solveZoneTrial(1, 0, 0, 1, 0.01f, 0.04f, X, Y, 0.01f)) << "X at the minimum";
}

TEST(SolveOrthorhombicTrial, RecoversTheCellFromThreeMixedLines) {
  OrthorhombicSolverCache cache;
  float X = 0.0f, Y = 0.0f, Z = 0.0f;
  // X, Y, Z = 0.01, 0.02, 0.03: (1 1 0) 0.03, (0 1 1) 0.05, (1 0 1) 0.04.
  ASSERT_TRUE(solveOrthorhombicTrial(1, 1, 0, 0, 1, 1, 1, 0, 1, 0.03f, 0.05f, 0.04f, X, Y, Z, cache,
                                     0.001f));
  EXPECT_FLOAT_EQ(X, 0.01f);
  EXPECT_FLOAT_EQ(Y, 0.02f);
  EXPECT_FLOAT_EQ(Z, 0.03f);
  // A solve clears both flags, so the next call reuses the stored minors unless the caller sets a
  // flag again.
  EXPECT_FALSE(cache.firstNew);
  EXPECT_FALSE(cache.secondNew);
}

TEST(SolveOrthorhombicTrial, RejectsSingularSystemsAndACoefficientAtTheMinimum) {
  OrthorhombicSolverCache cache;
  float X = 0.0f, Y = 0.0f, Z = 0.0f;
  // The first two lines involve X alone and none has k, so Y is undetermined.
  EXPECT_FALSE(solveOrthorhombicTrial(1, 0, 0, 2, 0, 0, 0, 0, 1, 0.01f, 0.04f, 0.03f, X, Y, Z,
                                      cache, 0.001f));
  // The second line changes from (2 0 0) to (0 1 0), so minors kept from the call above would not
  // belong to the next one.
  cache = OrthorhombicSolverCache{};
  EXPECT_FALSE(solveOrthorhombicTrial(1, 0, 0, 0, 1, 0, 0, 0, 1, 0.01f, 0.02f, 0.03f, X, Y, Z,
                                      cache, 0.01f))
      << "X equal to the minimum";
}

TEST(SolveOrthorhombicTrial, CachedMinorsGiveTheResultsOfAFreshSolve) {
  const float q1 = 0.0312f, q2 = 0.0517f, q3 = 0.0433f, minimum = 0.0001f;
  OrthorhombicSolverCache running;
  float X = 0.0f, Y = 0.0f, Z = 0.0f;
  // Fills the cache for (1 1 0) and (0 1 1); the steps below start from it.
  solveOrthorhombicTrial(1, 1, 0, 0, 1, 1, 1, 0, 1, q1, q2, q3, X, Y, Z, running, minimum);

  struct Step {
    int t2[3];
    int t3[3];
    bool secondNew;
  };
  // Each step builds on the cache of the one before, so their order matters. The last one keeps
  // the second line (0 2 1) and must use the minors made in the step before it.
  const Step steps[] = {
      {{0, 1, 1}, {2, 0, 1}, false},  // only the third line changes: cache kept
      {{0, 2, 1}, {1, 0, 1}, true},   // the second line changes
      {{0, 2, 1}, {1, 1, 2}, false},
  };
  for (const Step& s : steps) {
    // Setting the flag is the caller's task. The first line stays (1 1 0) throughout, so firstNew
    // is left alone.
    running.secondNew = s.secondNew;
    float Xc = 0.0f, Yc = 0.0f, Zc = 0.0f;
    const bool okCached = solveOrthorhombicTrial(1, 1, 0, s.t2[0], s.t2[1], s.t2[2], s.t3[0],
                                                 s.t3[1], s.t3[2], q1, q2, q3, Xc, Yc, Zc, running,
                                                 minimum);
    // A new cache has nothing to reuse and serves as the reference. The comparison is exact, since
    // stored minors must give the same floats as recomputed ones. All three steps have solutions
    // well above the minimum; in the first, X is 0.0228 / 5 = 0.00456.
    OrthorhombicSolverCache fresh;
    float Xf = 0.0f, Yf = 0.0f, Zf = 0.0f;
    const bool okFresh = solveOrthorhombicTrial(1, 1, 0, s.t2[0], s.t2[1], s.t2[2], s.t3[0],
                                                s.t3[1], s.t3[2], q1, q2, q3, Xf, Yf, Zf, fresh,
                                                minimum);
    EXPECT_EQ(okCached, okFresh);
    EXPECT_EQ(Xc, Xf);
    if (okFresh) {
      EXPECT_EQ(Yc, Yf);
      EXPECT_EQ(Zc, Zf);
    }
  }
}

TEST(FirstLineOutsideZone, FindsTheFirstLineFromThreeOnThatNoPairFits) {
  // Zone X = 0.01, Y = 0.015. Lines 1 and 2 are the base lines and never tested.
  const float Q[] = {0.0f, 0.9f, 0.9f, 0.025f, 0.04f, 0.0333f, 0.01f};
  EXPECT_EQ(firstLineOutsideZone(Q, 0.01f, 0.015f, 6, 0.0002f, 0.0004f, 0.05f), 5);
  EXPECT_EQ(firstLineOutsideZone(Q, 0.01f, 0.015f, 4, 0.0002f, 0.0004f, 0.05f), 0);
}

TEST(FirstLineOutsideZone, UsesTheWiderToleranceAboveSsqtl) {
  // (1 2) lies at 0.07; the line is 0.00035 above it.
  const float Q[] = {0.0f, 0.01f, 0.015f, 0.07035f};
  // The gap of 0.00035 lies between the two tolerances. With SSQTL at 0.05 the wider 0.0004
  // applies and the line fits; at 0.08 the narrower 0.0002 applies and it does not.
  EXPECT_EQ(firstLineOutsideZone(Q, 0.01f, 0.015f, 3, 0.0002f, 0.0004f, 0.05f), 0);
  EXPECT_EQ(firstLineOutsideZone(Q, 0.01f, 0.015f, 3, 0.0002f, 0.0004f, 0.08f), 3);
}

TEST(NextLineOutsideZone, CountsBothSignsOfTheCrossTerm) {
  // X = 0.01, Y = 0.015, W = 0.004: (1 1) at 0.029 and (-1 1) at 0.021.
  const float Q[] = {0.0f, 0.01f, 0.021f, 0.029f, 0.0333f};
  EXPECT_EQ(nextLineOutsideZone(Q, 0.01f, 0.015f, 0.004f, 1, 4, 0.0002f, 0.0004f, 0.05f), 4);
  EXPECT_EQ(nextLineOutsideZone(Q, 0.01f, 0.015f, 0.004f, 1, 3, 0.0002f, 0.0004f, 0.05f), 0);
  EXPECT_EQ(nextLineOutsideZone(Q, 0.01f, 0.015f, 0.004f, 5, 4, 0.0002f, 0.0004f, 0.05f), 0)
      << "a start beyond the last line finds nothing";
}

TEST(InDensityWindow, AcceptsADeterminantInsideTheWindowOfSomeZ) {
  RunParameters params;
  params.densityZCount = 2;
  params.detMinForZ[1] = 0.5f;
  params.detMaxForZ[1] = 0.6f;
  params.detMinForZ[2] = 0.2f;
  params.detMaxForZ[2] = 0.3f;
  struct Case {
    float det;
    bool inside;
  };
  // 0.3 is the upper edge of the second window and counts as inside. 0.4 lies in the gap between
  // the windows, so they are tested one by one and not as a single range from 0.2 to 0.6.
  const Case cases[] = {{0.55f, true}, {0.25f, true}, {0.3f, true}, {0.4f, false}, {0.7f, false}};
  for (const Case& c : cases) EXPECT_EQ(inDensityWindow(params, c.det), c.inside) << c.det;
  // The window limits stay filled in, but with a count of zero none is consulted.
  params.densityZCount = 0;
  EXPECT_FALSE(inDensityWindow(params, 0.55f));
}

}  // namespace
}  // namespace kavri
