// The lane solves of the monoclinic general test against the scalar solver:
// the same pass or fail for every candidate, and bit for bit the same X, Y,
// Z, U and determinant where it passes; and every width this machine runs
// against the four lanes, lane for lane.
#include "search/monoclinic_solver_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "search/monoclinic_solver_widths.h"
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

bool canFollowTriple(const int (&earlier)[3], const int (&later)[3]) {
  return canFollow(earlier[0], earlier[1], earlier[2], later[0], later[1], later[2]);
}

bool sameBits(float a, float b) { return std::bit_cast<unsigned>(a) == std::bit_cast<unsigned>(b); }

// Base lines 1 to 4 of a random set: their triples, base values and limits.
struct RandomBaseLines {
  int triples[5][3] = {};
  float q[5] = {};
  MonoclinicLimits limits{};
};

// Sets whose base lines mostly belong to one true form, so that many index
// sets solve to plausible trials; now and then a foreign line, and U = 0 in
// every fourth set: zero numerators, whose sign must come out as the scalar's.
RandomBaseLines randomBaseLines(std::mt19937& random, int set, const RunParameters& params) {
  auto integer = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  RandomBaseLines lines;
  const float X = uniform(0.005f, 0.05f), Y = uniform(0.005f, 0.05f);
  const float Z = uniform(0.005f, 0.05f);
  const float U = set % 4 == 0 ? 0.0f : uniform(0.0f, 1.5f) * std::sqrt(X * Z);
  for (int line = 1; line <= 4; ++line) {
    const int h = integer(-3, 3), k = integer(0, 3), l = integer(0, 3);
    lines.triples[line][0] = h;
    lines.triples[line][1] = k;
    lines.triples[line][2] = l;
    lines.q[line] = X * static_cast<float>(h * h) + Y * static_cast<float>(k * k) +
                    Z * static_cast<float>(l * l) + U * static_cast<float>(h * l);
    // The lanes take positive base values only.
    if (integer(0, 3) == 0 || !(lines.q[line] > 0.0f)) lines.q[line] = uniform(0.001f, 0.3f);
  }
  lines.limits = {uniform(0.0f, 0.004f), uniform(0.5f, 4.0f), -std::numeric_limits<float>::max(),
                  &params};
  return lines;
}

TEST(MonoclinicSolverLanes, AgreeWithTheScalarSolverBitForBit) {
  const std::vector<Candidate> candidates = everyTriple(FourthLineLanes::maxExactIndex);
  RunParameters params;  // DENS 0: no density window
  int passed = 0, failed = 0;
  for (const unsigned seed : {1u, 9u, 271u, 8128u}) {
    std::mt19937 random(seed);
    for (int set = 0; set < 40; ++set) {
      const RandomBaseLines base = randomBaseLines(random, set, params);
      const auto& triples = base.triples;
      const auto& q = base.q;
      const MonoclinicLimits& limits = base.limits;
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

// The candidates the stage might hand over: all of them, or (odd sets) an
// ordered random part of them, down to a few, so that groups and words of
// bits end part way.
std::vector<int> randomCandidateList(std::mt19937& random, int set, int all) {
  std::vector<int> list;
  const int keepOneIn = set % 2 == 0 ? 1 : std::uniform_int_distribution<int>(2, 60)(random);
  for (int n = 0; n < all; ++n) {
    if (std::uniform_int_distribution<int>(1, keepOneIn)(random) == 1) list.push_back(n);
  }
  return list;
}

bool passedIn(const FourthLineSolutionTable& table, int n) {
  return (table.passed[n / 64] >> (n % 64) & 1u) != 0;
}

class MonoclinicSolverWidths : public testing::TestWithParam<int> {};

TEST_P(MonoclinicSolverWidths, SolveLaneForLaneAsTheFourLanesAndTheScalarSolver) {
  const int width = GetParam();
  const FourthLineSolver wide = fourthLineSolverOfWidth(width);
  if (wide == nullptr) GTEST_SKIP() << width << " lanes: not on this machine";
  const FourthLineSolver four = fourthLineSolverOfWidth(4);
  ASSERT_NE(four, nullptr);
  const std::vector<Candidate> candidates = everyTriple(FourthLineLanes::maxExactIndex);
  RunParameters params;  // DENS 0: no density window
  int passed = 0, failed = 0;
  for (const unsigned seed : {3u, 77u, 1009u}) {
    std::mt19937 random(seed);
    for (int set = 0; set < 60; ++set) {
      const RandomBaseLines base = randomBaseLines(random, set, params);
      MonoclinicSolverCache cache;
      refreshMonoclinicSolverCache(base.triples, cache);
      FourthLineLanes lanes;
      clearFourthLineLanes(lanes);
      for (const int n : randomCandidateList(random, set, static_cast<int>(candidates.size()))) {
        const Candidate& c = candidates[static_cast<size_t>(n)];
        addFourthLineCandidate(lanes, c.triple, c.row, n);
      }
      closeFourthLineLanes(lanes);
      FourthLineSolutionTable inFour, inWide;
      four(cache, base.q, lanes, base.triples[3], base.limits, inFour);
      wide(cache, base.q, lanes, base.triples[3], base.limits, inWide);
      for (int n = 0; n < lanes.count; ++n) {
        const auto where = [&] {
          return testing::Message() << "seed " << seed << " set " << set << " candidate " << n
                                    << " of " << lanes.count;
        };
        // Every lane, passed or not: the same operations give the same bits.
        ASSERT_EQ(passedIn(inWide, n), passedIn(inFour, n)) << where();
        ASSERT_TRUE(sameBits(inWide.X[n], inFour.X[n]) && sameBits(inWide.Y[n], inFour.Y[n]) &&
                    sameBits(inWide.Z[n], inFour.Z[n]) && sameBits(inWide.U[n], inFour.U[n]) &&
                    sameBits(inWide.determinant[n], inFour.determinant[n]))
            << where();
        const Candidate& c = candidates[static_cast<size_t>(lanes.position[n])];
        float x, y, z, u, det = 0.0f;
        const bool scalar =
            canFollowTriple(base.triples[3], c.triple) &&
            solveMonoclinicFourthLine(c.row, base.q, x, y, z, u, cache, base.limits, det);
        ASSERT_EQ(passedIn(inWide, n), scalar) << where();
        if (!scalar) {
          ++failed;
          continue;
        }
        ++passed;
        ASSERT_TRUE(sameBits(inWide.X[n], x) && sameBits(inWide.Y[n], y) &&
                    sameBits(inWide.Z[n], z) && sameBits(inWide.U[n], u) &&
                    sameBits(inWide.determinant[n], det))
            << where();
      }
      // The padding beyond the list never passes: the caller reads whole words.
      for (int n = lanes.count; n % 64 != 0; ++n) {
        ASSERT_FALSE(passedIn(inWide, n) || passedIn(inFour, n)) << "set " << set << " lane " << n;
      }
    }
  }
  EXPECT_GT(passed, 1000);
  EXPECT_GT(failed, 1000);
}

INSTANTIATE_TEST_SUITE_P(EveryWidth, MonoclinicSolverWidths, testing::Values(4, 8, 16),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Lanes" + std::to_string(info.param);
                         });

TEST(MonoclinicSolverWidths, TheChosenWidthRunsHere) {
  EXPECT_NE(fourthLineSolverOfWidth(fastestFourthLineSolverWidth()), nullptr);
}

}  // namespace
}  // namespace kavri
