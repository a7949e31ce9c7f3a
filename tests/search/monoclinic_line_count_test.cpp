// The monoclinic screening count on hand-made forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "search/indexed_line_count.h"

namespace kavri {
namespace {

struct CountCase {
  const char* name;
  float X, Y, Z, U;
  std::vector<int> lines;  // scaled test lines, ascending
  int expected;
};

int count(const CountCase& c) {
  int scaled[21] = {};
  for (size_t i = 0; i < c.lines.size(); ++i) scaled[i + 1] = c.lines[i];
  const int n = static_cast<int>(c.lines.size());
  // d1 20 below 5000, d2 40 from there on.
  const ScaledTestLines lines{scaled, n, scaled[n] + 60, 20, 40, 5000};
  return countIndexedLinesMonoclinic(lines, c.X, c.Y, c.Z, c.U);
}

TEST(MonoclinicLineCount, CountsTestLinesOfHandMadeForms) {
  // Scaled 1000, 2000, 3000, 500: (100)=1000, (010)=2000, (-101)=3500, (101)=4500.
  const std::vector<CountCase> cases = {
      {"every line indexed", 0.01f, 0.02f, 0.03f, 0.005f, {1000, 2000, 3500, 4500}, 4},
      {"unindexed line left out", 0.01f, 0.02f, 0.03f, 0.005f, {1000, 2000, 2600, 4500}, 3},
      {"exactly the tolerance away is not a match", 0.01f, 0.5f, 0.5f, 0.0f, {1020}, 0},
      {"just inside the tolerance", 0.01f, 0.5f, 0.5f, 0.0f, {1019}, 1},
      {"U = 0 gives (101) and (-101) the same value", 0.01f, 0.02f, 0.03f, 0.0f, {3500, 4500}, 0},
      {"U = 0, the common value", 0.01f, 0.02f, 0.03f, 0.0f, {4000}, 1},
      {"negative U swaps (101) and (-101)", 0.01f, 0.02f, 0.03f, -0.005f, {3500, 4500}, 2},
      // 0.0123456 truncates to 1234; rounding would give 1235, 20 away from 1215.
      {"coefficients are truncated", 0.0123456f, 0.5f, 0.5f, 0.0f, {1215}, 1},
      {"wider tolerance from the scaled SSQTL on", 0.06f, 0.5f, 0.5f, 0.0f, {6030}, 1},
      {"narrow tolerance below it", 0.04f, 0.5f, 0.5f, 0.0f, {4030}, 0},
      {"higher orders reach up to the limit", 0.01f, 0.5f, 0.5f, 0.0f, {4000, 9000, 16000}, 3},
      {"a coefficient that scales to zero indexes nothing", 0.000001f, 0.02f, 0.03f, 0.0f,
       {2000}, 0},
  };
  for (const CountCase& c : cases) EXPECT_EQ(count(c), c.expected) << c.name;
}

// The count written the plain way: every reflection of the form against every
// test line, in the order the lines are given.
int plainCount(const ScaledTestLines& lines, float X, float Y, float Z, float U) {
  const int a = static_cast<int>(100000.0f * X);
  const int b = static_cast<int>(100000.0f * Y);
  const int c3 = static_cast<int>(100000.0f * Z);
  const int u = static_cast<int>(100000.0f * U);
  if (a <= 0 || b <= 0 || c3 <= 0) return 0;
  bool flags[21] = {};
  for (int k = 0; k * k * b <= lines.limit; ++k) {
    for (int l = 0; l * l * c3 <= lines.limit; ++l) {
      for (int m = 0; m * m * a <= lines.limit; ++m) {
        for (int sign : {1, -1}) {
          if (sign < 0 && (m == 0 || l == 0)) continue;
          const int h = sign * m;
          if (h == 0 && k == 0 && l == 0) continue;
          const int c = h * h * a + k * k * b + l * l * c3 + h * l * u;
          if (c > lines.limit) continue;
          const int tolerance = c < lines.scaledSsqtl ? lines.d1Scaled : lines.d2Scaled;
          for (int i = 1; i <= lines.count; ++i) {
            if (std::abs(lines.sstScaled[i] - c) < tolerance) flags[i] = true;
          }
        }
      }
    }
  }
  return static_cast<int>(std::count(flags + 1, flags + lines.count + 1, true));
}

// Random forms and line sets, about half the lines taken from the form itself
// (some exactly on a tolerance edge), the rest anywhere; now and then the
// lines out of order or a tolerance at zero, small coefficients with many
// reflections, and either tolerance the wider one.
TEST(MonoclinicLineCount, AgreesWithThePlainCountOnRandomForms) {
  const unsigned seeds[] = {1u, 7u, 42u, 1234u, 98765u, 31337u, 2024u, 555u};
  for (unsigned seed : seeds) {
    std::mt19937 random(seed);
    auto uniform = [&](float low, float high) {
      return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto integer = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int trial = 0; trial < 400; ++trial) {
      const float X = uniform(trial % 8 == 0 ? 0.0005f : 0.002f, 0.08f);
      const float Y = uniform(0.002f, 0.08f);
      const float Z = uniform(0.002f, 0.08f);
      // Beyond ±2·sqrt(X·Z) some (h0l) values fall below zero.
      const float U = uniform(-1.5f, 1.5f) * 2.0f * std::sqrt(X * Z);
      const int n = integer(1, 20);
      int scaled[21] = {};
      // Now and then the wider tolerance far above the narrower one.
      const int d1 = integer(0, 60), d2 = integer(0, trial % 4 == 0 ? 400 : 120);
      for (int i = 1; i <= n; ++i) {
        if (integer(0, 1) == 0) {
          const int h = integer(-3, 3), k = integer(0, 3), l = integer(0, 3);
          const float q = X * static_cast<float>(h * h) + Y * static_cast<float>(k * k) +
                          Z * static_cast<float>(l * l) + U * static_cast<float>(h * l);
          scaled[i] = std::max(0, static_cast<int>(100000.0f * q)) + integer(-d2, d2);
        } else {
          scaled[i] = integer(0, 40000);
        }
      }
      if (integer(0, 9) != 0) std::sort(scaled + 1, scaled + n + 1);
      const int largest = *std::max_element(scaled + 1, scaled + n + 1);
      const int tolerance1 = integer(0, 19) == 0 ? 0 : d1;
      const ScaledTestLines lines{scaled, n, largest + 60, tolerance1, d2, integer(0, 40000)};
      ASSERT_EQ(countIndexedLinesMonoclinic(lines, X, Y, Z, U), plainCount(lines, X, Y, Z, U))
          << "seed " << seed << " trial " << trial;
    }
  }
}

// The largest index of a coefficient where its square term lands exactly on
// the limit or just beyond it, for indices read from the table (up to 15)
// and beyond it: lines on the last orders that fit, and the next.
TEST(MonoclinicLineCount, ReachesTheLastIndexWhoseTermFitsTheLimit) {
  for (const int limit : {1000, 9973, 16384, 32761, 40000}) {
    for (int n = 1; n <= 24; ++n) {
      const int fitting = limit / (n * n);
      for (const int coefficient : {fitting - 1, fitting, fitting + 1}) {
        if (coefficient <= 0) continue;
        // Truncated when scaled, so a half above lands on the coefficient itself.
        const float X = (static_cast<float>(coefficient) + 0.5f) / 100000.0f;
        int scaled[4] = {};
        for (int i = 1; i <= 3; ++i) scaled[i] = (n + i - 2) * (n + i - 2) * coefficient;
        const ScaledTestLines lines{scaled, 3, limit, 1, 1, 0};
        // Y and Z beyond the limit: only the (h 0 0) reflections count.
        EXPECT_EQ(countIndexedLinesMonoclinic(lines, X, 1.0f, 1.0f, 0.0f),
                  plainCount(lines, X, 1.0f, 1.0f, 0.0f))
            << "limit " << limit << " index " << n << " coefficient " << coefficient;
      }
    }
  }
}

}  // namespace
}  // namespace kavri
