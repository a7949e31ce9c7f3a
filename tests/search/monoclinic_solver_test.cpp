// The four-line monoclinic solver and its cached minors.
#include <gtest/gtest.h>

#include <vector>

#include "search/monoclinic_solver.h"

namespace kavri {
namespace {

constexpr float X0 = 0.02f, Y0 = 0.03f, Z0 = 0.025f, U0 = 0.008f;

float formValue(int h, int k, int l, float U = U0) {
  return X0 * static_cast<float>(h * h) + Y0 * static_cast<float>(k * k) +
         Z0 * static_cast<float>(l * l) + U * static_cast<float>(h * l);
}

struct Trial {
  int triples[5][3] = {};
  float q[5] = {};
  void set(int line, int h, int k, int l, float U = U0) {
    triples[line][0] = h;
    triples[line][1] = k;
    triples[line][2] = l;
    q[line] = formValue(h, k, l, U);
  }
};

MonoclinicLimits openLimits(const RunParameters& params) {
  return {0.0001f, 4.0f, 0.0f, &params};
}

TEST(MonoclinicSolver, RecoversTheFormFromFourIndexedLines) {
  RunParameters params;
  Trial t;
  t.set(1, 1, 0, 0);
  t.set(2, 0, 1, 0);
  t.set(3, 1, 0, 1);
  t.set(4, -1, 0, 1);
  MonoclinicSolverCache cache;
  float X, Y, Z, U, det = 0.0f;
  ASSERT_TRUE(solveMonoclinicTrial(t.triples, t.q, X, Y, Z, U, cache, openLimits(params), det));
  EXPECT_NEAR(X, X0, 1e-6f);
  EXPECT_NEAR(Y, Y0, 1e-6f);
  EXPECT_NEAR(Z, Z0, 1e-6f);
  EXPECT_NEAR(U, U0, 1e-6f);
  EXPECT_FLOAT_EQ(det, Y * X * Z * (1.0f - 0.25f * U * U / (X * Z)));
}

// Changing only the fourth triple reuses the minors of the first three; the
// results must be bit-identical to a solve with nothing cached.
TEST(MonoclinicSolver, CachedMinorsGiveTheSameResultsAsAFreshSolve) {
  RunParameters params;
  Trial t;
  t.set(1, 1, 1, 0);
  t.set(2, 0, 1, 1);
  t.set(3, 2, 0, 1);
  MonoclinicSolverCache cache;
  const int fourth[][3] = {{-1, 0, 1}, {1, 1, 1}, {-2, 1, 1}, {0, 0, 2}, {-1, 1, 2}};
  for (const auto& f : fourth) {
    t.set(4, f[0], f[1], f[2]);
    float X, Y, Z, U, det = 0.0f;
    const bool ok =
        solveMonoclinicTrial(t.triples, t.q, X, Y, Z, U, cache, openLimits(params), det);
    MonoclinicSolverCache fresh;
    float X2, Y2, Z2, U2, det2 = 0.0f;
    const bool ok2 =
        solveMonoclinicTrial(t.triples, t.q, X2, Y2, Z2, U2, fresh, openLimits(params), det2);
    ASSERT_EQ(ok, ok2);
    if (!ok) continue;
    EXPECT_EQ(X, X2);
    EXPECT_EQ(Y, Y2);
    EXPECT_EQ(Z, Z2);
    EXPECT_EQ(U, U2);
    EXPECT_EQ(det, det2);
  }
  // A change of the first triple is picked up once the caller flags it.
  t.set(1, 1, 0, 0);
  t.set(4, -1, 0, 1);
  cache.firstNew = true;
  float X, Y, Z, U, det = 0.0f;
  ASSERT_TRUE(solveMonoclinicTrial(t.triples, t.q, X, Y, Z, U, cache, openLimits(params), det));
  EXPECT_NEAR(X, X0, 1e-6f);
}

TEST(MonoclinicSolver, RejectsImplausibleSolutions) {
  RunParameters params;
  struct Case {
    const char* name;
    float U;              // of the form the lines are made from
    int fourth[3];        // triple of base line 4
    MonoclinicLimits limits;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"plausible", U0, {-1, 0, 1}, {0.0001f, 4.0f, 0.0f, &params}, true},
      {"negative U", -U0, {-1, 0, 1}, {0.0001f, 4.0f, 0.0f, &params}, false},
      {"U exactly 0 passes", 0.0f, {-1, 0, 1}, {0.0001f, 4.0f, 0.0f, &params}, true},
      {"singular: (101) twice", U0, {1, 0, 1}, {0.0001f, 4.0f, 0.0f, &params}, false},
      {"X exactly the minimum passes", 0.0f, {-1, 0, 1}, {X0, 4.0f, 0.0f, &params}, true},
      {"X·s below the minimum fails", U0, {-1, 0, 1}, {X0, 4.0f, 0.0f, &params}, false},
      {"coefficient below the minimum", U0, {-1, 0, 1}, {0.021f, 4.0f, 0.0f, &params}, false},
      // U²/(XZ) = 0.128: beta beyond the limit 4·cos²(80°) = 0.12.
      {"beta beyond MONO", U0, {-1, 0, 1}, {0.0001f, 0.12f, 0.0f, &params}, false},
      {"cell too large", U0, {-1, 0, 1}, {0.0001f, 4.0f, 1.0e-4f, &params}, false},
  };
  for (const Case& c : cases) {
    Trial t;
    t.set(1, 1, 0, 0, c.U);
    t.set(2, 0, 1, 0, c.U);
    t.set(3, 1, 0, 1, c.U);
    t.set(4, c.fourth[0], c.fourth[1], c.fourth[2], c.U);
    MonoclinicSolverCache cache;
    float X, Y, Z, U, det = 0.0f;
    EXPECT_EQ(solveMonoclinicTrial(t.triples, t.q, X, Y, Z, U, cache, c.limits, det), c.ok)
        << c.name;
  }
}

}  // namespace
}  // namespace kavri
