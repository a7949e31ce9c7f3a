// The scaled screening counts against the plain counts (every reflection
// against every line, as before the line tables) on random forms and lines:
// lines from the form and foreign ones, now and then out of order, narrow,
// zero, reversed and very wide tolerances; and the counts given IQ, which
// must equal the count from IQ on and stay below IQ otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/crystal_system.h"
#include "search/indexed_line_count.h"
#include "search/plain_counts.h"
#include "search/scaled_line_matches.h"

namespace kavri {
namespace {

using testing::plainCubicToHexagonal;
using testing::plainMonoclinic;
using testing::plainOrthorhombic;

struct RandomLines {
  int scaled[21] = {};
  ScaledTestLines view{};
};

// Lines of which about half are values of `formValue` (some exactly on a
// tolerance edge), the rest anywhere below 40000.
template <class FormValue>
RandomLines randomLines(std::mt19937& random, int trial, FormValue formValue) {
  auto integer = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  RandomLines r;
  const int n = integer(1, 20);
  const int d1 = integer(0, 60), d2 = integer(0, trial % 4 == 0 ? 400 : 120);
  for (int i = 1; i <= n; ++i) {
    if (integer(0, 1) == 0) {
      const int edge = integer(0, 2) == 0 ? (integer(0, 1) == 0 ? d1 : d2) : integer(-d2, d2);
      r.scaled[i] = std::max(0, formValue() + (integer(0, 1) == 0 ? edge : -edge));
    } else {
      r.scaled[i] = integer(0, 40000);
    }
  }
  if (integer(0, 9) != 0) std::sort(r.scaled + 1, r.scaled + n + 1);
  const int largest = *std::max_element(r.scaled + 1, r.scaled + n + 1);
  r.view = ScaledTestLines{r.scaled, n, largest + 60, integer(0, 19) == 0 ? 0 : d1, d2,
                           integer(0, 40000)};
  return r;
}

// The count given IQ: the count itself from IQ on, below IQ otherwise.
void expectScreening(int screened, int count, int required, const char* what) {
  if (count >= required) {
    EXPECT_EQ(screened, count) << what << " required " << required;
  } else {
    EXPECT_LT(screened, required) << what << " required " << required << " count " << count;
  }
}

TEST(ScreeningCountReference, CubicTetragonalAndHexagonalAgreeWithThePlainCount) {
  for (const unsigned seed : {3u, 11u, 2024u, 77777u}) {
    std::mt19937 random(seed);
    auto uniform = [&](float low, float high) {
      return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (int trial = 0; trial < 300; ++trial) {
      const int system = trial % 3 == 0 ? cubic : (trial % 3 == 1 ? tetragonal : hexagonal);
      const float X = uniform(trial % 16 == 0 ? 0.000004f : 0.003f, 0.08f);
      const float Y = trial % 25 == 0 ? uniform(0.5f, 2.0f) : uniform(0.003f, 0.08f);
      auto value = [&] {
        const int h = static_cast<int>(random() % 5), k = static_cast<int>(random() % 4),
                  l = static_cast<int>(random() % 4);
        const float q = system == cubic ? X * static_cast<float>(h * h + k * k + l * l)
                                        : X * static_cast<float>(h * h + k * k) +
                                              Y * static_cast<float>(l * l);
        return static_cast<int>(100000.0f * q + 0.5f);
      };
      const RandomLines lines = randomLines(random, trial, value);
      ScaledLineMatches table;
      prepareScaledLineMatches(lines.view, LineMatchRule::ascendingScan, table);
      const int plain = plainCubicToHexagonal(lines.view, X, Y, system);
      ASSERT_EQ(countIndexedLinesCubicToHexagonal(table, X, Y, system), plain)
          << "seed " << seed << " trial " << trial;
      const int required = static_cast<int>(random() % 23) - 1;
      expectScreening(countIndexedLinesCubicToHexagonal(table, X, Y, system, required), plain,
                      required, "cubic to hexagonal");
      // Counts near IQ are where the count may stop early.
      const int nearCount = std::max(-1, plain + static_cast<int>(random() % 7) - 3);
      expectScreening(countIndexedLinesCubicToHexagonal(table, X, Y, system, nearCount), plain,
                      nearCount, "cubic to hexagonal");
    }
  }
}

TEST(ScreeningCountReference, OrthorhombicAgreesWithThePlainCount) {
  for (const unsigned seed : {5u, 13u, 4242u, 99991u}) {
    std::mt19937 random(seed);
    auto uniform = [&](float low, float high) {
      return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (int trial = 0; trial < 300; ++trial) {
      const float X = uniform(trial % 16 == 0 ? 0.0005f : 0.002f, 0.08f);
      const float Y = uniform(0.002f, 0.08f);
      const float Z = trial % 30 == 0 ? uniform(0.5f, 3.0f) : uniform(0.002f, 0.08f);
      auto value = [&] {
        const int h = static_cast<int>(random() % 4), k = static_cast<int>(random() % 4),
                  l = static_cast<int>(random() % 4);
        const float q = X * static_cast<float>(h * h) + Y * static_cast<float>(k * k) +
                        Z * static_cast<float>(l * l);
        return static_cast<int>(100000.0f * q + 0.5f);
      };
      const RandomLines lines = randomLines(random, trial, value);
      ScaledLineMatches table;
      prepareScaledLineMatches(lines.view, LineMatchRule::everyLine, table);
      const int plain = plainOrthorhombic(lines.view, X, Y, Z);
      ASSERT_EQ(countIndexedLinesOrthorhombic(table, X, Y, Z), plain)
          << "seed " << seed << " trial " << trial;
      const int required = static_cast<int>(random() % 23) - 1;
      expectScreening(countIndexedLinesOrthorhombic(table, X, Y, Z, required), plain, required,
                      "orthorhombic");
      // Counts near IQ are where the count may stop early.
      const int nearCount = std::max(-1, plain + static_cast<int>(random() % 7) - 3);
      expectScreening(countIndexedLinesOrthorhombic(table, X, Y, Z, nearCount), plain, nearCount,
                      "orthorhombic");
    }
  }
}

// Beyond ±2·√(X·Z) some (h 0 l) values fall below zero, and below the lines.
TEST(ScreeningCountReference, MonoclinicAgreesWithThePlainCountGivenIQ) {
  for (const unsigned seed : {7u, 17u, 31337u, 123457u}) {
    std::mt19937 random(seed);
    auto uniform = [&](float low, float high) {
      return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (int trial = 0; trial < 400; ++trial) {
      const float X = uniform(trial % 8 == 0 ? 0.0005f : 0.002f, 0.08f);
      const float Y = uniform(0.002f, 0.08f);
      const float Z = uniform(0.002f, 0.08f);
      const float U = uniform(-1.5f, 1.5f) * 2.0f * std::sqrt(X * Z);
      auto value = [&] {
        const int h = static_cast<int>(random() % 7) - 3, k = static_cast<int>(random() % 4),
                  l = static_cast<int>(random() % 4);
        const float q = X * static_cast<float>(h * h) + Y * static_cast<float>(k * k) +
                        Z * static_cast<float>(l * l) + U * static_cast<float>(h * l);
        return std::max(0, static_cast<int>(100000.0f * q));
      };
      const RandomLines lines = randomLines(random, trial, value);
      ScaledLineMatches table;
      prepareScaledLineMatches(lines.view, LineMatchRule::everyLineStrictly, table);
      const int plain = plainMonoclinic(lines.view, X, Y, Z, U);
      ASSERT_EQ(countIndexedLinesMonoclinic(table, X, Y, Z, U), plain)
          << "seed " << seed << " trial " << trial;
      // Counts near IQ are where the partial count may stop.
      const int required = std::max(-1, plain + static_cast<int>(random() % 7) - 3);
      expectScreening(countIndexedLinesMonoclinic(table, X, Y, Z, U, required), plain, required,
                      "monoclinic");
    }
  }
}

// A table of another count's rule flags other lines; the counts refuse it.
TEST(ScreeningCountReference, ATableOfAnotherRuleEndsTheRun) {
  const int scaled[3] = {0, 1000, 2000};
  const ScaledTestLines lines{scaled, 2, 2060, 20, 40, 5000};
  ScaledLineMatches table;
  prepareScaledLineMatches(lines, LineMatchRule::everyLine, table);
  EXPECT_ANY_THROW(countIndexedLinesMonoclinic(table, 0.01f, 0.02f, 0.03f, 0.0f));
  EXPECT_ANY_THROW(countIndexedLinesCubicToHexagonal(table, 0.01f, 0.0f, cubic));
}

}  // namespace
}  // namespace kavri
