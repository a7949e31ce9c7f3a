// The four-line monoclinic solver and its cached minors.
#include <gtest/gtest.h>

#include <limits>
#include <random>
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

// Cramer's rule written out plainly: the integer cofactors C(i, j) of the 4×4
// matrix of rows (h², k², l², h·l), then unknown j = Σ q(i)·C(i, j) / det.
struct PlainSolution {
  bool singular;
  float unknowns[4];  // X, Y, Z, U
};

int determinant3(const int (&m)[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

PlainSolution plainSolve(const int (&triples)[5][3], const float (&q)[5]) {
  int a[4][4];
  for (int i = 0; i < 4; ++i) {
    const int h = triples[i + 1][0], k = triples[i + 1][1], l = triples[i + 1][2];
    a[i][0] = h * h;
    a[i][1] = k * k;
    a[i][2] = l * l;
    a[i][3] = h * l;
  }
  int cofactor[4][4];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      int minor[3][3];
      for (int r = 0, mr = 0; r < 4; ++r) {
        if (r == i) continue;
        for (int c = 0, mc = 0; c < 4; ++c) {
          if (c != j) minor[mr][mc++] = a[r][c];
        }
        ++mr;
      }
      cofactor[i][j] = ((i + j) % 2 == 0 ? 1 : -1) * determinant3(minor);
    }
  }
  int d = 0;
  for (int j = 0; j < 4; ++j) d += a[3][j] * cofactor[3][j];
  PlainSolution solution{d == 0, {}};
  if (d == 0) return solution;
  for (int j = 0; j < 4; ++j) {
    solution.unknowns[j] =
        (q[1] * static_cast<float>(cofactor[0][j]) + q[2] * static_cast<float>(cofactor[1][j]) +
         q[3] * static_cast<float>(cofactor[2][j]) + q[4] * static_cast<float>(cofactor[3][j])) /
        static_cast<float>(d);
  }
  return solution;
}

// Random index sets, changed the way the stage walks them (mostly the fourth
// triple, now and then an earlier one with its flag set): the cached solve,
// a solve with nothing cached and the plain rule agree bit for bit. With the
// limits wide open only a singular set or a negative U rejects a trial.
TEST(MonoclinicSolver, CachedSolveMatchesPlainCramerOnRandomIndexSets) {
  RunParameters params;
  const float lowest = std::numeric_limits<float>::lowest();
  const MonoclinicLimits open{lowest, std::numeric_limits<float>::max(), lowest, &params};
  const unsigned seeds[] = {3u, 17u, 256u, 4711u, 65537u, 123456u};
  for (unsigned seed : seeds) {
    std::mt19937 random(seed);
    auto integer = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    Trial t;
    auto randomLine = [&](int line) {
      t.triples[line][0] = integer(-4, 4);
      t.triples[line][1] = integer(0, 4);
      t.triples[line][2] = integer(0, 4);
      t.q[line] = std::uniform_real_distribution<float>(0.001f, 0.3f)(random);
    };
    for (int line = 1; line <= 4; ++line) randomLine(line);
    MonoclinicSolverCache cache;
    int solved = 0;
    for (int step = 0; step < 3000; ++step) {
      const int line = integer(0, 9) < 7 ? 4 : integer(1, 3);
      randomLine(line);
      if (line == 1) cache.firstNew = true;
      if (line == 2) cache.secondNew = true;
      if (line == 3) cache.thirdNew = true;

      float X, Y, Z, U, det = 0.0f;
      const bool ok = solveMonoclinicTrial(t.triples, t.q, X, Y, Z, U, cache, open, det);
      MonoclinicSolverCache fresh;
      float X2, Y2, Z2, U2, det2 = 0.0f;
      const bool ok2 = solveMonoclinicTrial(t.triples, t.q, X2, Y2, Z2, U2, fresh, open, det2);
      const PlainSolution plain = plainSolve(t.triples, t.q);
      ASSERT_EQ(ok, ok2) << "seed " << seed << " step " << step;
      ASSERT_EQ(ok, !plain.singular && plain.unknowns[3] >= 0.0f)
          << "seed " << seed << " step " << step;
      if (!plain.singular) {
        ASSERT_EQ(U, plain.unknowns[3]) << "seed " << seed << " step " << step;
      }
      if (!ok) continue;
      ++solved;
      EXPECT_EQ(X, plain.unknowns[0]);
      EXPECT_EQ(Y, plain.unknowns[1]);
      EXPECT_EQ(Z, plain.unknowns[2]);
      EXPECT_EQ(X, X2);
      EXPECT_EQ(Y, Y2);
      EXPECT_EQ(Z, Z2);
      EXPECT_EQ(U, U2);
      EXPECT_EQ(det, det2);
    }
    EXPECT_GT(solved, 100) << "seed " << seed;
  }
}

}  // namespace
}  // namespace kavri
