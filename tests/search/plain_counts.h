// The scaled screening counts written the plain way, as references: every
// reflection of the form against the test lines in their order, as the
// counts did before their line tables.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "core/crystal_system.h"
#include "search/scaled_test_lines.h"

namespace kavri::testing {

// Counts how many test lines at least one reflection of a trial form matches, all in integers.
// Each of the three counts scales its coefficients, walks the indices while the value stays within
// lines.limit, and marks every matched line in a flag array, which plainFlagged sums at the end.
// Entry 0 is unused and the arrays hold 21 flags, so lines.count must not exceed 20. The tolerance
// depends on the calculated value c, not on the line: with scaledSsqtl 5000, c = 4999 takes
// d1Scaled and c = 5000 takes d2Scaled.
inline int plainTolerance(const ScaledTestLines& lines, long long c) {
  return c < lines.scaledSsqtl ? lines.d1Scaled : lines.d2Scaled;
}

// Cubic to hexagonal: the lines read in order, stopping at the first line
// more than the tolerance above c.
inline void plainFlagAscending(const ScaledTestLines& lines, long long c, bool* flags) {
  const int t = plainTolerance(lines, c);
  for (int i = 1; i <= lines.count; ++i) {
    const long long d = lines.sstScaled[i] - c;
    // Lines out of order change the result: with c = 1000 and t = 20, a line at 1030 ends the scan
    // and a later one at 1010 stays unflagged.
    if (d > t) return;
    if (d >= -t) flags[i] = true;
  }
}

inline int plainFlagged(const ScaledTestLines& lines, const bool* flags) {
  return static_cast<int>(std::count(flags + 1, flags + lines.count + 1, true));
}

// INT(100000·c + 0.5), capped as the counts cap it.
inline int plainRounded(float coefficient, int limit) {
  const float scaled = 100000.0f * coefficient + 0.5f;
  // The negated test also catches NaN. At limit + 1 a single unit of the coefficient already
  // exceeds the limit, and the cast below stays in range.
  if (!(scaled < static_cast<float>(limit + 1))) return limit + 1;
  return static_cast<int>(scaled);
}

inline int plainCubicToHexagonal(const ScaledTestLines& lines, float X, float Y, int system) {
  const int a = plainRounded(X, lines.limit);
  // A zero coefficient would keep the cubic loops below from ever ending.
  if (a <= 0) return 0;
  bool flags[21] = {};
  if (system != tetragonal && system != hexagonal) {
    // The cubic value is symmetric, so l <= k <= h takes each set of indices once; 3·l²·a is the
    // smallest value a given l can reach.
    for (long long l = 0; 3 * l * l * a <= lines.limit; ++l) {
      for (long long k = l; (2 * k * k + l * l) * a <= lines.limit; ++k) {
        for (long long h = k; (h * h + k * k + l * l) * a <= lines.limit; ++h) {
          if (h == 0) continue;
          plainFlagAscending(lines, (h * h + k * k + l * l) * a, flags);
        }
      }
    }
    return plainFlagged(lines, flags);
  }
  const int b = plainRounded(Y, lines.limit);
  if (b <= 0) return 0;
  const bool hex = system == hexagonal;
  for (long long l = 0; l * l * b <= lines.limit; ++l) {
    // Even at a = 1 the smallest tetragonal value left out by the fixed bounds is 2·201² = 80802.
    for (long long k = 0; k <= 200; ++k) {
      for (long long h = k; h <= 400; ++h) {
        const long long c = (h * h + (hex ? h * k : 0) + k * k) * a + l * l * b;
        if (c > lines.limit) break;
        if (h == 0 && l == 0) continue;
        plainFlagAscending(lines, c, flags);
      }
    }
  }
  return plainFlagged(lines, flags);
}

inline int plainOrthorhombic(const ScaledTestLines& lines, float X, float Y, float Z) {
  const int a = plainRounded(X, lines.limit), b = plainRounded(Y, lines.limit);
  const int c3 = plainRounded(Z, lines.limit);
  if (a <= 0 || b <= 0 || c3 <= 0) return 0;
  bool flags[21] = {};
  for (long long l = 0; l * l * c3 <= lines.limit; ++l) {
    for (long long k = 0; k * k * b + l * l * c3 <= lines.limit; ++k) {
      for (long long h = 0; h * h * a + k * k * b + l * l * c3 <= lines.limit; ++h) {
        if (h == 0 && k == 0 && l == 0) continue;
        const long long c = h * h * a + k * k * b + l * l * c3;
        const int t = plainTolerance(lines, c);
        // No early return here, so the order of the lines does not matter.
        for (int i = 1; i <= lines.count; ++i) {
          const long long d = lines.sstScaled[i] - c;
          if (d <= t && d >= -t) flags[i] = true;
        }
      }
    }
  }
  return plainFlagged(lines, flags);
}

// Monoclinic: coefficients truncated, matches strictly within the tolerance,
// the box of |h| <= hMax, k <= kMax, l <= lMax.
inline int plainMonoclinic(const ScaledTestLines& lines, float X, float Y, float Z, float U) {
  const int a = static_cast<int>(100000.0f * X);
  const int b = static_cast<int>(100000.0f * Y);
  const int c3 = static_cast<int>(100000.0f * Z);
  const int u = static_cast<int>(100000.0f * U);
  if (a <= 0 || b <= 0 || c3 <= 0) return 0;
  bool flags[21] = {};
  for (long long k = 0; k * k * b <= lines.limit; ++k) {
    for (long long l = 0; l * l * c3 <= lines.limit; ++l) {
      // Each square is bounded alone because h·l·u can lower the sum: a = c3 = 1000 and u = -1500
      // put (1 0 1) at 500.
      for (long long m = 0; m * m * a <= lines.limit; ++m) {
        for (int sign : {1, -1}) {
          // With h or l zero the cross term vanishes, and the negative sign would repeat the same
          // value.
          if (sign < 0 && (m == 0 || l == 0)) continue;
          const long long h = sign * m;
          if (h == 0 && k == 0 && l == 0) continue;
          const long long c = h * h * a + k * k * b + l * l * c3 + h * l * u;
          if (c > lines.limit) continue;
          const int t = plainTolerance(lines, c);
          for (int i = 1; i <= lines.count; ++i) {
            if (std::abs(lines.sstScaled[i] - c) < t) flags[i] = true;
          }
        }
      }
    }
  }
  return plainFlagged(lines, flags);
}

}  // namespace kavri::testing
