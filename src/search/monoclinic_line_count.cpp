// The monoclinic screening count, all in scaled integers. Hot path: one
// table lookup per reflection, no division per form.
#include <cmath>

#include "search/indexed_line_count.h"
#include "search/staged_line_count.h"

namespace kavri {

namespace {

// INT(100000·c), held at cap + 1: a coefficient beyond the line limit leaves
// its index at 0 either way, and a large trial coefficient (from index limits
// of several units) stays inside int.
int truncatedScaled(float coefficient, int cap) {
  const float scaled = 100000.0f * coefficient;
  if (!(scaled < static_cast<float>(cap + 1))) return cap + 1;
  return static_cast<int>(scaled);
}

// Largest n >= 0 with n² <= limit / coefficient (integer division), that is
// with n²·coefficient <= limit: the float square root, settled in integers.
int largestIndexByRoot(int limit, int coefficient) {
  if (limit < coefficient) return 0;
  long long n = static_cast<long long>(
      std::sqrt(static_cast<float>(limit) / static_cast<float>(coefficient)));
  while (n > 0 && n * n * coefficient > limit) --n;
  while ((n + 1) * (n + 1) * coefficient <= limit) ++n;
  return static_cast<int>(n);
}

struct ScaledForm {
  int a, b, c3, u;  // the scaled X, Y, Z, U
  int hMax, kMax, lMax;
};

// Four lanes, for the compiler's vector instructions on every target.
typedef int IntLanes __attribute__((vector_size(16)));
typedef unsigned UnsignedLanes __attribute__((vector_size(16)));
constexpr int laneCount = 4;

// The same for the three diagonal coefficients at once, from the table's
// limit / n² (n = 1 .. 16): n²·coefficient <= limit exactly when coefficient
// <= limit / n², and these bounds fall as n grows, so n is the number of them
// the coefficient does not exceed; a coefficient within all sixteen takes the
// root. No division, no root, no branch for the usual forms.
void findIndexLimits(const ScaledLineMatches& t, ScaledForm& f) {
  constexpr int tabled = 16;
  static_assert(tabled < ScaledLineMatches::maxIndexBound);
  static_assert(tabled <= ScaledLineMatches::lanedIndexBounds);
  const IntLanes c = {f.a, f.b, f.c3, f.c3};
  IntLanes exceeded = IntLanes{};
  // −1 in each lane whose coefficient exceeds the bound
  for (int n = 1; n <= tabled; ++n) {
    IntLanes bounds;
    __builtin_memcpy(&bounds, t.indexBoundLanes[n], sizeof bounds);
    exceeded += c > bounds;
  }
  auto largest = [&](int lane, int coefficient) {
    const int n = tabled + exceeded[lane];
    return n < tabled ? n : largestIndexByRoot(t.limit, coefficient);
  };
  f.hMax = largest(0, f.a);
  f.kMax = largest(1, f.b);
  f.lMax = largest(2, f.c3);
}

// The (h 0 l) values of a form that do not exceed the bound, less the
// table's lowest value, (0 0 0) last. A reflection (h k l) has the value
// k²·b plus that of (h 0 l), so the list serves every k.
struct ZoneValues {
  static constexpr int capacity = 1024;
  // Padded to whole lanes with values above every bound.
  alignas(16) int value[capacity + laneCount];
  int count;     // (0 0 0) included
  int smallest;  // of them all, (0 0 0) included
};

constexpr int aboveEveryBound = 1 << 30;

// Returns false when the box has more (h 0 l) than there is room for, or
// values so far from zero that the lanes could overflow.
bool listZoneValues(const ScaledLineMatches& t, const ScaledForm& f, int bound, ZoneValues& zone) {
  if ((f.lMax + 1LL) * (2LL * f.hMax + 1) > ZoneValues::capacity) return false;
  // a·h² and c3·l² are not negative: h·l·u bounds how far a value falls below zero.
  if (static_cast<long long>(f.u < 0 ? -f.u : f.u) * f.hMax * f.lMax > (1 << 28)) return false;
  if (t.lowest < -(1 << 28) || t.lowest > (1 << 28)) return false;
  const int span = bound - t.lowest;
  const int twoA = 2 * f.a;
  int smallest = -t.lowest;
  int n = 0;
  for (int l = 0; l <= f.lMax; ++l) {
    const int lu = l * f.u;
    const int hLow = l == 0 ? 1 : -f.hMax;
    // Along h the value rises by a·(2h + 1) + l·u, which grows by 2a.
    int v = (f.a * hLow + lu) * hLow + l * l * f.c3 - t.lowest;
    int rise = f.a * (2 * hLow + 1) + lu;
    for (int h = hLow; h <= f.hMax; ++h) {
      // Kept without a branch: the slot is overwritten unless v is within the bound.
      zone.value[n] = v;
      n += v <= span ? 1 : 0;
      smallest = v < smallest ? v : smallest;
      v += rise;
      rise += twoA;
    }
  }
  zone.value[n++] = -t.lowest;  // (0 0 0), which serves the (0 k 0)
  zone.count = n;
  zone.smallest = smallest;
  for (int i = 0; i < laneCount; ++i) zone.value[n + i] = aboveEveryBound;
  return true;
}

// Every reflection of the box |h| <= hMax, 0 <= k <= kMax, 0 <= l <= lMax
// (negative h only for l != 0, (0 0 0) left out) whose value is at most the
// bound, k by k over the listed (h 0 l) values, four at a time, up to the
// last k at which the smallest of them is still within the bound; a value
// above the bound is looked up, without a branch, as the entry that flags
// nothing.
unsigned flagByZoneValues(const ScaledLineMatches& t, const ScaledForm& f, int bound,
                          ZoneValues& zone) {
  unsigned flags = 0;
  const unsigned* linesOf = t.linesOf.data();
  const int span = bound - t.lowest;
  const UnsignedLanes spanLanes = UnsignedLanes{} + static_cast<unsigned>(span);
  const UnsignedLanes emptyLanes = UnsignedLanes{} + static_cast<unsigned>(t.size);
  int kLast = 0;
  while (kLast < f.kMax && (kLast + 1) * (kLast + 1) * f.b <= span - zone.smallest) ++kLast;
  auto flagAtK = [&](int k) {
    const UnsignedLanes kLanes = UnsignedLanes{} + static_cast<unsigned>(k * k * f.b);
    for (int n = 0; n < zone.count; n += laneCount) {
      UnsignedLanes c;
      __builtin_memcpy(&c, zone.value + n, sizeof c);
      c += kLanes;
      // Below the table's lowest value (negative, so huge unsigned) a value flags nothing.
      const UnsignedLanes i = c <= spanLanes ? c : emptyLanes;
      flags |= linesOf[i[0]] | linesOf[i[1]] | linesOf[i[2]] | linesOf[i[3]];
    }
  };
  const int origin = zone.count - 1;
  const int originValue = zone.value[origin];
  zone.value[origin] = aboveEveryBound;  // (0 0 0) itself is no reflection
  flagAtK(0);
  zone.value[origin] = originValue;
  // Every line matched: no further reflection can change the count.
  for (int k = 1; k <= kLast && flags != t.allLines; ++k) flagAtK(k);
  return flags;
}

// The same reflections by plain loops over the box, for a table that does not
// reach the limit or a box too large for the list.
unsigned flagMonoclinicByScan(const ScaledLineMatches& t, const ScaledForm& f, int bound,
                              unsigned flags) {
  for (int l = 0; l <= f.lMax; ++l) {
    for (int k = 0; k <= f.kMax; ++k) {
      for (int h = l == 0 ? 0 : -f.hMax; h <= f.hMax; ++h) {
        if (h == 0 && k == 0 && l == 0) continue;
        const long long c = static_cast<long long>(f.a) * h * h + static_cast<long long>(f.b) * k * k +
                            static_cast<long long>(f.c3) * l * l + static_cast<long long>(f.u) * h * l;
        if (c <= bound) flags |= linesMatching(t, c);
      }
    }
  }
  return flags;
}

}  // namespace

// Reflections k >= 0, l >= 0, h from -hMax to hMax (negative only for l != 0,
// since (h0l) and (-h0l) differ only through the h·l term). The coefficients
// are truncated, not rounded, when scaled.
int countIndexedLinesMonoclinic(const ScaledLineMatches& lines, float X, float Y, float Z,
                                float U, int required) {
  requireLineMatchRule(lines, LineMatchRule::everyLineStrictly);
  const int limit = lines.limit;
  ScaledForm f;
  f.a = truncatedScaled(X, limit);
  f.b = truncatedScaled(Y, limit);
  f.c3 = truncatedScaled(Z, limit);
  // The solver keeps U² <= 4·X·Z, so u is at most 2·(limit + 1) whenever
  // h·l can be non-zero (a and c3 both within the limit).
  f.u = truncatedScaled(U, 2 * limit + 1);
  // A diagonal coefficient that truncates to zero (an edge of hundreds of Å)
  // would leave its index unbounded; such a form indexes nothing.
  if (f.a <= 0 || f.b <= 0 || f.c3 <= 0) return 0;
  if (lines.lineCount <= 0) return 0;
  findIndexLimits(lines, f);
  if (limit < lines.lowest) return 0;  // values below the table flag nothing
  // One listing and one pass up to the limit: the stages of the table would
  // list the zone twice, and too few forms stop after the first to pay for it.
  ZoneValues zone;
  if (lines.wholeLimitInTable && listZoneValues(lines, f, limit, zone)) {
    return flaggedLineCount(flagByZoneValues(lines, f, limit, zone));
  }
  return stagedLineCount(lines, required, [&](int bound, unsigned flags) {
    return flagMonoclinicByScan(lines, f, bound, flags);
  });
}

int countIndexedLinesMonoclinic(const ScaledTestLines& lines, float X, float Y, float Z, float U) {
  ScaledLineMatches table;
  prepareScaledLineMatches(lines, LineMatchRule::everyLineStrictly, table);
  return countIndexedLinesMonoclinic(table, X, Y, Z, U);
}

}  // namespace kavri
