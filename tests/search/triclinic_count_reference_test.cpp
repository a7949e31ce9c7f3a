// The triclinic count against a plain reference: the reflection walk, every
// line scanned from the first, both stages run in full.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "search/indexed_line_count.h"
#include "search/triclinic_reflections.h"

namespace kavri {
namespace {

// Checks countIndexedLinesTriclinic against a slow count whose steps are easy to follow. A seed
// determines a Trial, the same Trial goes to both counts, and the results must be equal. The slow
// count gives a reflection walk its coefficients and runs one or two stages, each flagging the
// lines that some reflection matches. The coefficients must be set before a stage starts, because
// the stage derives its index bounds from them.
int referenceStage(const std::vector<float>& sst, int lineCount, float bound,
                   TriclinicReflectionWalk& walk, float D1, float D2, float SSQTL) {
  // Flags rather than a running total, so a line matched by several reflections counts once. Index
  // 0 is unused.
  std::vector<bool> flagged(static_cast<size_t>(lineCount) + 1, false);
  walk.hMax = triclinicIndexBound(bound / walk.A11);
  walk.kMax = triclinicIndexBound(bound / walk.A22);
  walk.lMax = triclinicIndexBound(bound / walk.A33);
  walk.restart();
  float Qc = 0.0f;
  while (walk.next(Qc)) {
    // The walk does not deliver reflections in order of Qc, so one above the bound is skipped and
    // the walk goes on.
    if (Qc > bound) continue;
    const float tolerance = Qc < SSQTL ? D1 : D2;
    for (int i = 1; i <= lineCount; ++i) {
      const float difference = sst[i] - Qc;
      // Stops at the first line too far above Qc. In unsorted data this can hide a later match,
      // and the fast count has to miss it too. With a NaN tolerance both comparisons are false, so
      // nothing stops and nothing is flagged.
      if (difference > tolerance) break;
      if (difference >= -tolerance) flagged[i] = true;
    }
  }
  int count = 0;
  for (int i = 1; i <= lineCount; ++i) count += flagged[i] ? 1 : 0;
  return count;
}

struct Trial {
  // Coefficients of h², k², l², hk, hl and kl, in that order.
  float A11, A22, A33, A12, A13, A23;
  std::vector<float> sst;  // 1-based
  float D1, D2, SSQTL;
  int N, IQ;
};

int referenceCount(const Trial& t) {
  TriclinicReflectionWalk walk;
  walk.A11 = t.A11;
  walk.A22 = t.A22;
  walk.A33 = t.A33;
  walk.A12 = t.A12;
  walk.A13 = t.A13;
  walk.A23 = t.A23;
  const float bound = t.sst[t.N] + t.D1 + t.D2;
  // Integer division: N = 11 gives 7 + 3 = 10 and a single stage, while N = 12 gives 11 and is the
  // first to use two.
  const int N1 = 2 * t.N / 3 + 3;
  if (N1 <= 10) return referenceStage(t.sst, t.N, bound, walk, t.D1, t.D2, t.SSQTL);
  // The first stage ends exactly at line N1, without the tolerances that the full bound adds.
  const int first = referenceStage(t.sst, N1, t.sst[N1], walk, t.D1, t.D2, t.SSQTL);
  // N - IQ misses are allowed. With N = 12, IQ = 11 and 9 of the first 11 lines found, 2 misses
  // exceed 1 and the result is 9, not a count over all lines.
  if (N1 - first > t.N - t.IQ) return first;
  return referenceStage(t.sst, t.N, bound, walk, t.D1, t.D2, t.SSQTL);
}

int optimisedCount(const Trial& t) {
  const float bound = t.sst[t.N] + t.D1 + t.D2;
  return countIndexedLinesTriclinic(t.sst.data(), t.A11, t.A22, t.A33, t.A12, t.A13, t.A23, bound,
                                    t.D1, t.D2, t.SSQTL, t.N, t.IQ);
}

// A small linear congruential generator: the same numbers on every platform.
struct Numbers {
  uint32_t state;
  int below(int n) {
    // Unsigned arithmetic wraps modulo 2^32, which the language defines.
    state = state * 1664525u + 1013904223u;
    // The low 8 bits are dropped because they repeat with short periods in such a generator.
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
  }
  float between(float low, float high) {
    return low + (high - low) * (static_cast<float>(below(1 << 20)) / 1048576.0f);
  }
};

// A random form, and test lines of which most are its own reflections (so
// that counts near IQ, both stages and early stops all occur) and the rest
// foreign, sorted unless `shuffled`.
Trial randomTrial(uint32_t seed, bool shuffled) {
  Numbers r{seed};
  Trial t;
  t.A11 = r.between(0.004f, 0.06f);
  t.A22 = r.between(0.004f, 0.06f);
  t.A33 = r.between(0.004f, 0.06f);
  t.A12 = r.between(-0.5f, 0.5f) * t.A11;
  t.A13 = r.between(-0.5f, 0.5f) * t.A33;
  t.A23 = r.between(-0.5f, 0.5f) * t.A22;
  t.D1 = r.between(0.00005f, 0.0004f);
  t.D2 = t.D1 * r.between(1.0f, 2.5f);
  t.SSQTL = r.between(0.02f, 0.2f);
  t.N = 6 + r.below(15);
  // IQ lies between N - 4 and N, so from no misses up to four are allowed.
  t.IQ = t.N - r.below(5);
  t.sst.assign(1, 0.0f);
  for (int i = 1; i <= t.N; ++i) {
    float value = r.between(0.01f, 0.3f);
    if (r.below(4) != 0) {
      const int h = r.below(5) - 2, k = r.below(5) - 2, l = r.below(3);
      const float Q = t.A11 * static_cast<float>(h * h) + t.A22 * static_cast<float>(k * k) +
                      t.A33 * static_cast<float>(l * l) + t.A12 * static_cast<float>(h * k) +
                      t.A13 * static_cast<float>(h * l) + t.A23 * static_cast<float>(k * l);
      // A Q near zero, such as that of (000), keeps the foreign value. The shift reaches 1.5 times
      // D2, so some lines fall just outside the tolerance.
      if (Q > 0.001f) value = Q + r.between(-1.5f, 1.5f) * t.D2;
    }
    t.sst.push_back(value);
  }
  if (!shuffled) {
    for (int i = 2; i <= t.N; ++i) {
      // Insertion sort that stops at j = 1, so the unused entry 0 stays in place.
      for (int j = i; j > 1 && t.sst[j - 1] > t.sst[j]; --j) std::swap(t.sst[j - 1], t.sst[j]);
    }
  }
  return t;
}

TEST(TriclinicCountReference, AgreesOnRandomForms) {
  const uint32_t seeds[] = {1u, 2u, 3u, 17u, 42u, 99u, 123u, 777u, 2024u, 31337u, 65521u,
                            100003u, 424242u, 999983u, 1234567u, 7654321u};
  for (const uint32_t seed : seeds) {
    for (int variant = 0; variant < 64; ++variant) {
      const bool shuffled = variant % 8 == 7;
      // Variants stay below 64 and seeds are spread by 131, so no two trials start from the same
      // state.
      const Trial t = randomTrial(seed * 131u + static_cast<uint32_t>(variant), shuffled);
      ASSERT_EQ(optimisedCount(t), referenceCount(t))
          << "seed " << seed << " variant " << variant << " N " << t.N << " IQ " << t.IQ;
    }
  }
}

// Tolerances below zero, a tolerance that is not a number, equal lines and
// IQ far outside 1..N are odd data the count must still treat as the plain
// scan does.
TEST(TriclinicCountReference, AgreesOnOddTolerancesAndRequirements) {
  struct Odd {
    float D1, D2;
    int IQ;
    bool equalLines;
  };
  // An IQ of -5 allows more misses than there are lines, so the full count is always reached; 40
  // makes the allowance negative, so a first stage always decides. Negative tolerances can flag
  // nothing.
  const Odd cases[] = {{-0.0002f, -0.0004f, 10, false}, {0.0002f, -0.0004f, 10, false},
                       {std::numeric_limits<float>::quiet_NaN(), 0.0004f, 10, false}, {0.0002f, 0.0004f, -5, false},
                       {0.0002f, 0.0004f, 40, false},   {0.0002f, 0.0004f, 14, true},
                       {0.5f, 0.5f, 18, false}};
  for (const Odd& c : cases) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      Trial t = randomTrial(seed, false);
      t.N = static_cast<int>(t.sst.size()) - 1;
      t.D1 = c.D1;
      t.D2 = c.D2;
      t.IQ = c.IQ;
      if (c.equalLines) {
        // Copying the left neighbour makes pairs of equal lines and keeps the list ascending.
        for (int i = 2; i <= t.N; i += 3) t.sst[i] = t.sst[i - 1];
      }
      ASSERT_EQ(optimisedCount(t), referenceCount(t)) << "D1 " << c.D1 << " IQ " << c.IQ;
    }
  }
}

}  // namespace
}  // namespace kavri
