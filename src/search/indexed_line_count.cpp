// The screening counts of cubic, tetragonal, hexagonal and orthorhombic trial
// forms, all in scaled integers. Hot path: no floating point inside the loops.
#include "search/indexed_line_count.h"

#include <utility>

#include "core/crystal_system.h"
#include "search/staged_line_count.h"

namespace kavri {

namespace {

// INT(100000·c + 0.5). A coefficient above the line limit puts every
// reflection that uses it above the limit, so it is capped at limit + 1:
// the count is the same and the integer sums cannot overflow (a NaN is capped too).
int scaledCoefficient(float coefficient, int limit) {
  const float scaled = 100000.0f * coefficient + 0.5f;
  if (!(scaled < static_cast<float>(limit + 1))) return limit + 1;
  return static_cast<int>(scaled);
}

// Cubic reflections h >= k >= l >= 0 up to the bound: one of each set of
// permuted indices suffices, since they all give the same line.
unsigned flagCubic(const ScaledLineMatches& t, int a, int bound, unsigned flags) {
  for (int l = 0; 3 * l * l * a <= bound; ++l) {
    for (int k = l; (2 * k * k + l * l) * a <= bound; ++k) {
      const int klSquares = k * k + l * l;
      // h starts at 1 when k = l = 0, skipping (0,0,0).
      for (int h = k > 0 ? k : 1; (h * h + klSquares) * a <= bound; ++h) {
        flags |= linesMatching(t, (h * h + klSquares) * a);
      }
    }
  }
  return flags;
}

// Tetragonal (h² + k²) and hexagonal (h² + h·k + k²) reflections h >= k >= 0
// with l >= 0 up to the bound; the (0,0,l) lines count even when no (h,k)
// term fits. Along h the value grows by a·(2h + 1) (hexagonal a·(2h + 1 + k)).
unsigned flagTetragonalHexagonal(const ScaledLineMatches& t, int a, int b, bool hexagonal,
                                 int bound, unsigned flags) {
  for (int l = 0; l * l * b <= bound; ++l) {
    const int lPart = l * l * b;
    for (int k = 0; (hexagonal ? 3 * k * k : 2 * k * k) * a + lPart <= bound; ++k) {
      int h = k;
      int c = (hexagonal ? 3 * k * k : 2 * k * k) * a + lPart;
      if (h == 0 && l == 0) {  // (0,0,0)
        h = 1;
        c = a;
      }
      for (; c <= bound; ++h) {
        flags |= linesMatching(t, c);
        c += a * (hexagonal ? 2 * h + 1 + k : 2 * h + 1);
      }
    }
  }
  return flags;
}

// Orthorhombic reflections h, k, l >= 0 up to the bound.
unsigned flagOrthorhombic(const ScaledLineMatches& t, int a, int b, int c3, int bound,
                          unsigned flags) {
  for (int l = 0; l * l * c3 <= bound; ++l) {
    const int lPart = l * l * c3;
    for (int k = 0; k * k * b + lPart <= bound; ++k) {
      int h = 0;
      int c = k * k * b + lPart;
      if (k == 0 && l == 0) {  // (0,0,0)
        h = 1;
        c = a;
      }
      for (; c <= bound; ++h) {
        flags |= linesMatching(t, c);
        c += a * (2 * h + 1);
      }
    }
  }
  return flags;
}

}  // namespace

int countIndexedLinesCubicToHexagonal(const ScaledLineMatches& lines, float X, float Y,
                                      int system, int required) {
  requireLineMatchRule(lines, LineMatchRule::ascendingScan);
  const int a = scaledCoefficient(X, lines.limit);
  // A coefficient that scales to zero or below would leave its index
  // unbounded (an edge of hundreds of Å); such a form indexes nothing.
  if (a <= 0) return 0;
  if (system != tetragonal && system != hexagonal) {
    return stagedLineCount(lines, required,
                           [&](int bound, unsigned flags) { return flagCubic(lines, a, bound, flags); });
  }
  const int b = scaledCoefficient(Y, lines.limit);
  if (b <= 0) return 0;
  const bool isHexagonal = system == hexagonal;
  // One pass up to the limit: too few forms stop after the first stage of
  // the table to pay for looking up its reflections twice.
  if (lines.wholeLimitInTable) {
    return flaggedLineCount(flagTetragonalHexagonal(lines, a, b, isHexagonal, lines.limit, 0));
  }
  return stagedLineCount(lines, required, [&](int bound, unsigned flags) {
    return flagTetragonalHexagonal(lines, a, b, isHexagonal, bound, flags);
  });
}

int countIndexedLinesOrthorhombic(const ScaledLineMatches& lines, float X, float Y, float Z,
                                  int required) {
  requireLineMatchRule(lines, LineMatchRule::everyLine);
  const int limit = lines.limit;
  const int a = scaledCoefficient(X, limit);
  const int b = scaledCoefficient(Y, limit);
  const int c3 = scaledCoefficient(Z, limit);
  if (a <= 0 || b <= 0 || c3 <= 0) return 0;
  // One pass up to the limit, as for the tetragonal forms. The three axes
  // play the same part: the largest coefficient outermost, the smallest in
  // the longest, innermost rows.
  if (lines.wholeLimitInTable) {
    int sorted[3] = {a, b, c3};
    if (sorted[0] > sorted[1]) std::swap(sorted[0], sorted[1]);
    if (sorted[1] > sorted[2]) std::swap(sorted[1], sorted[2]);
    if (sorted[0] > sorted[1]) std::swap(sorted[0], sorted[1]);
    return flaggedLineCount(
        flagOrthorhombic(lines, sorted[0], sorted[1], sorted[2], lines.limit, 0));
  }
  return stagedLineCount(lines, required, [&](int bound, unsigned flags) {
    return flagOrthorhombic(lines, a, b, c3, bound, flags);
  });
}

int countIndexedLinesCubicToHexagonal(const ScaledTestLines& lines, float X, float Y, int system) {
  ScaledLineMatches table;
  prepareScaledLineMatches(lines, LineMatchRule::ascendingScan, table);
  return countIndexedLinesCubicToHexagonal(table, X, Y, system);
}

int countIndexedLinesOrthorhombic(const ScaledTestLines& lines, float X, float Y, float Z) {
  ScaledLineMatches table;
  prepareScaledLineMatches(lines, LineMatchRule::everyLine, table);
  return countIndexedLinesOrthorhombic(table, X, Y, Z);
}

}  // namespace kavri
