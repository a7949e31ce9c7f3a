// The four-lane solve of the monoclinic general test against the scalar
// solver: the same pass or fail for every candidate, and bit for bit the same
// X, Y, Z, U and determinant where it passes.
#include "search/monoclinic_solver_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "search/trial_arithmetic.h"

namespace kavri {
namespace {

struct Candidate {
  int triple[3];
  int row[4];
};

// Every triple with |h|, k, l up to `limit` but (0 0 0), as a fourth line may take them.
std::vector<Candidate> everyTriple(int limit) {
  std::vector<Candidate> all;
  for (int l = 0; l <= limit; ++l) {
    for (int k = 0; k <= limit; ++k) {
      for (int h = -limit; h <= limit; ++h) {
        if (h == 0 && k == 0 && l == 0) continue;
        Candidate c{{h, k, l}, {}};
        fillMonoclinicIndexRow(c.triple, c.row);
        all.push_back(c);
      }
    }
  }
  return all;
}

bool sameBits(float a, float b) { return std::bit_cast<unsigned>(a) == std::bit_cast<unsigned>(b); }

TEST(MonoclinicSolverLanes, AgreeWithTheScalarSolverBitForBit) {
  const std::vector<Candidate> candidates = everyTriple(FourthLineLanes::maxExactIndex);
  RunParameters params;  // DENS 0: no density window
  int passed = 0, failed = 0;
  for (const unsigned seed : {1u, 9u, 271u, 8128u}) {
    std::mt19937 random(seed);
    auto integer = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto uniform = [&](float low, float high) {
      return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (int set = 0; set < 40; ++set) {
      // A true form, so that many index sets solve to plausible trials.
      const float X = uniform(0.005f, 0.05f), Y = uniform(0.005f, 0.05f);
      // U = 0 now and then: zero numerators, whose sign must come out as the scalar's.
      const float Z = uniform(0.005f, 0.05f);
      const float U = set % 4 == 0 ? 0.0f : uniform(0.0f, 1.5f) * std::sqrt(X * Z);
      int triples[5][3] = {};
      float q[5] = {};
      for (int line = 1; line <= 4; ++line) {
        const int h = integer(-3, 3), k = integer(0, 3), l = integer(0, 3);
        triples[line][0] = h;
        triples[line][1] = k;
        triples[line][2] = l;
        q[line] = X * static_cast<float>(h * h) + Y * static_cast<float>(k * k) +
                  Z * static_cast<float>(l * l) + U * static_cast<float>(h * l);
        // Now and then a foreign line; the lanes take positive base values only.
        if (integer(0, 3) == 0 || !(q[line] > 0.0f)) q[line] = uniform(0.001f, 0.3f);
      }
      const MonoclinicLimits limits{uniform(0.0f, 0.004f), uniform(0.5f, 4.0f),
                                    -std::numeric_limits<float>::max(), &params};
      MonoclinicSolverCache cache;
      refreshMonoclinicSolverCache(triples, cache);
      MonoclinicLaneCofactors cofactors;
      prepareLaneCofactors(cache, q, cofactors);
      FourthLineLanes lanes;
      clearFourthLineLanes(lanes);
      for (size_t n = 0; n < candidates.size(); ++n) {
        addFourthLineCandidate(lanes, candidates[n].triple, candidates[n].row, static_cast<int>(n));
      }
      closeFourthLineLanes(lanes);
      for (int first = 0; first < lanes.count; first += solverLaneCount) {
        FourthLineSolutions s;
        solveFourFourthLines(cofactors, lanes, first, triples[3], limits, s);
        for (int j = 0; j < solverLaneCount && first + j < lanes.count; ++j) {
          const Candidate& c = candidates[static_cast<size_t>(lanes.position[first + j])];
          float x, y, z, u, det = 0.0f;
          const bool follows = canFollow(triples[3][0], triples[3][1], triples[3][2], c.triple[0],
                                         c.triple[1], c.triple[2]);
          const bool scalar =
              follows && solveMonoclinicFourthLine(c.row, q, x, y, z, u, cache, limits, det);
          const bool inLanes = (s.passed >> j & 1u) != 0;
          ASSERT_EQ(inLanes, scalar) << "seed " << seed << " set " << set << " candidate " << first + j;
          if (!scalar) {
            ++failed;
            continue;
          }
          ++passed;
          ASSERT_TRUE(sameBits(s.X[j], x) && sameBits(s.Y[j], y) && sameBits(s.Z[j], z) &&
                      sameBits(s.U[j], u) && sameBits(s.determinant[j], det))
              << "seed " << seed << " set " << set << " candidate " << first + j;
        }
      }
    }
  }
  EXPECT_GT(passed, 1000);
  EXPECT_GT(failed, 1000);
}

}  // namespace
}  // namespace kavri
