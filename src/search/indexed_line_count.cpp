// The screening counts of cubic, tetragonal, hexagonal and orthorhombic trial
// forms, all in scaled integers. Hot path: no floating point inside the loops.
#include "search/indexed_line_count.h"

#include "core/crystal_system.h"
#include "core/observed_pattern.h"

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

int usableLineCount(const ScaledTestLines& lines) {
  if (lines.count < 0) return 0;
  return lines.count < maxTestLines ? lines.count : maxTestLines;
}

int tolerance(const ScaledTestLines& lines, int c) {
  return c < lines.scaledSsqtl ? lines.d1Scaled : lines.d2Scaled;
}

// Lines ascend, so the scan stops at the first line more than the tolerance above c.
void flagAscending(const ScaledTestLines& lines, int lineCount, int c, bool* flags) {
  const int t = tolerance(lines, c);
  for (int i = 1; i <= lineCount; ++i) {
    const int difference = lines.sstScaled[i] - c;
    if (difference > t) return;
    if (difference >= -t) flags[i] = true;
  }
}

void flagAll(const ScaledTestLines& lines, int lineCount, int c, bool* flags) {
  const int t = tolerance(lines, c);
  for (int i = 1; i <= lineCount; ++i) {
    const int difference = lines.sstScaled[i] - c;
    if (difference <= t && difference >= -t) flags[i] = true;
  }
}

int flagCount(const bool* flags, int lineCount) {
  int count = 0;
  for (int i = 1; i <= lineCount; ++i) count += flags[i] ? 1 : 0;
  return count;
}

// Cubic reflections h >= k >= l >= 0: one of each set of permuted indices
// suffices, since they all give the same line.
int countCubic(const ScaledTestLines& lines, int lineCount, int a) {
  const int limit = lines.limit;
  bool flags[maxTestLines + 1] = {};
  for (int l = 0; 3 * l * l * a <= limit; ++l) {
    for (int k = l; (2 * k * k + l * l) * a <= limit; ++k) {
      const int klSquares = k * k + l * l;
      // h starts at 1 when k = l = 0, skipping (0,0,0).
      for (int h = k > 0 ? k : 1; (h * h + klSquares) * a <= limit; ++h) {
        flagAscending(lines, lineCount, (h * h + klSquares) * a, flags);
      }
    }
  }
  return flagCount(flags, lineCount);
}

// Tetragonal (h² + k²) and hexagonal (h² + h·k + k²) reflections h >= k >= 0
// with l >= 0; the (0,0,l) lines count even when no (h,k) term fits.
int countTetragonalHexagonal(const ScaledTestLines& lines, int lineCount, int a, int b,
                             bool hexagonal) {
  const int limit = lines.limit;
  bool flags[maxTestLines + 1] = {};
  for (int l = 0; l * l * b <= limit; ++l) {
    const int lPart = l * l * b;
    for (int k = 0; (hexagonal ? 3 * k * k : 2 * k * k) * a + lPart <= limit; ++k) {
      for (int h = k;; ++h) {
        const int hk = hexagonal ? h * h + h * k + k * k : h * h + k * k;
        const int c = hk * a + lPart;
        if (c > limit) break;
        if (h == 0 && l == 0) continue;  // (0,0,0)
        flagAscending(lines, lineCount, c, flags);
      }
    }
  }
  return flagCount(flags, lineCount);
}

}  // namespace

int countIndexedLinesCubicToHexagonal(const ScaledTestLines& lines, float X, float Y, int system) {
  const int lineCount = usableLineCount(lines);
  const int a = scaledCoefficient(X, lines.limit);
  // A coefficient that scales to zero or below would leave its index
  // unbounded (an edge of hundreds of Å); such a form indexes nothing.
  if (a <= 0) return 0;
  if (system != tetragonal && system != hexagonal) return countCubic(lines, lineCount, a);
  const int b = scaledCoefficient(Y, lines.limit);
  if (b <= 0) return 0;
  return countTetragonalHexagonal(lines, lineCount, a, b, system == hexagonal);
}

int countIndexedLinesOrthorhombic(const ScaledTestLines& lines, float X, float Y, float Z) {
  const int lineCount = usableLineCount(lines);
  const int limit = lines.limit;
  const int a = scaledCoefficient(X, limit);
  const int b = scaledCoefficient(Y, limit);
  const int c3 = scaledCoefficient(Z, limit);
  if (a <= 0 || b <= 0 || c3 <= 0) return 0;
  bool flags[maxTestLines + 1] = {};
  for (int l = 0; l * l * c3 <= limit; ++l) {
    const int lPart = l * l * c3;
    for (int k = 0; k * k * b + lPart <= limit; ++k) {
      const int klPart = k * k * b + lPart;
      for (int h = 0; h * h * a + klPart <= limit; ++h) {
        if (h == 0 && k == 0 && l == 0) continue;
        flagAll(lines, lineCount, h * h * a + klPart, flags);
      }
    }
  }
  return flagCount(flags, lineCount);
}

}  // namespace kavri
