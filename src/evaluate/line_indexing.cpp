// Indexing the observed lines with a quadratic form: reflection enumeration, matching, the table of indexed lines.
#include "evaluate/line_indexing.h"

#include <cmath>
#include <cstdlib>

#include "core/crystal_system.h"
#include "evaluate/quadratic_form_cell.h"

namespace kavri {
namespace {

// No cell the program accepts needs a higher index inside the observed range;
// the bound also ends the count for a vanishing coefficient.
constexpr int maxIndex = 500;

// Largest n >= 0 with n²·coefficient <= limit. A coefficient that is not
// positive bounds nothing, and that index is not enumerated at all.
int largestIndexWithin(float coefficient, float limit) {
  if (coefficient <= 0.0f) return 0;
  int n = 1;
  while (n <= maxIndex && static_cast<float>(n * n) * coefficient <= limit) ++n;
  return n - 1;
}

// k and l of the orthorhombic and monoclinic orders, once h has run through its row.
int advanceRowAndLayer(const IndexLimits& limits, int& k, int& l) {
  if (k < limits.kMax) {
    ++k;
    return 1;
  }
  if (l < limits.lMax) {
    k = 0;
    ++l;
    return 1;
  }
  return 0;
}

int advanceIndices(int system, const IndexLimits& limits, int& h, int& k, int& l) {
  switch (system) {
    case tetragonal:
    case hexagonal:
      // h >= k >= 0 in every layer l >= 0.
      if (h < limits.hMax) {
        ++h;
      } else if (k < limits.kMax) {
        ++k;
        h = k;
      } else if (l < limits.lMax) {
        ++l;
        h = 0;
        k = 0;
      } else {
        return 0;
      }
      return 1;
    case orthorhombic:
      if (h < limits.hMax) {
        ++h;
        return 1;
      }
      h = 0;
      return advanceRowAndLayer(limits, k, l);
    case monoclinic:
      // h·l changes sign with h, so both signs of h are needed when l > 0.
      if (h * l > 0) {
        h = -h;
        return 1;
      }
      if (std::abs(h) < limits.hMax) {
        h = std::abs(h) + 1;
        return 1;
      }
      h = 0;
      return advanceRowAndLayer(limits, k, l);
    case triclinic:
      // Half of reciprocal space: l >= 0, k of either sign when l > 0, h of
      // either sign except on the h axis itself.
      if ((std::abs(k) + l != 0) && h > 0) {
        h = -h;
        return 1;
      }
      if (std::abs(h) < limits.hMax) {
        h = std::abs(h) + 1;
        return 1;
      }
      h = 0;
      if (l > 0 && k > 0) {
        k = -k;
      } else if (std::abs(k) < limits.kMax) {
        k = std::abs(k) + 1;
      } else if (l < limits.lMax) {
        k = 0;
        ++l;
      } else {
        return 0;
      }
      return 1;
    default:
      // Cubic: h >= k >= l >= 0.
      if (h < limits.hMax) {
        ++h;
      } else if (k < limits.kMax) {
        ++k;
        h = k;
      } else if (l < limits.lMax) {
        ++l;
        k = l;
        h = l;
      } else {
        return 0;
      }
      return 1;
  }
}

// Whether two index triples give the same sin²θ for every cell of the system.
bool sameInvariants(int system, const CalculatedLine& e, int h, int k, int l) {
  switch (system) {
    case tetragonal:
      return e.h * e.h + e.k * e.k == h * h + k * k && e.l * e.l == l * l;
    case hexagonal:
      return e.h * e.h + e.h * e.k + e.k * e.k == h * h + h * k + k * k && e.l * e.l == l * l;
    case orthorhombic:
      return e.h * e.h == h * h && e.k * e.k == k * k && e.l * e.l == l * l;
    case monoclinic:
      return e.h * e.l == h * l && e.h * e.h == h * h && e.k * e.k == k * k && e.l * e.l == l * l;
    case triclinic:
      return e.h * e.k == h * k && e.k * e.l == k * l && e.h * e.l == h * l && e.h * e.h == h * h &&
             e.k * e.k == k * k && e.l * e.l == l * l;
    default:
      return e.h * e.h + e.k * e.k + e.l * e.l == h * h + k * k + l * l;
  }
}

// First entry whose key equals `key` exactly, or 0.
int findKey(const CalculatedLineTable& table, float key) {
  for (int i = 1; i <= table.count; ++i) {
    if (table.lines[i].key == key) return i;
  }
  return 0;
}

}  // namespace

PassThresholds computePassThresholds(const ObservedPattern& pattern, const RunParameters& params) {
  PassThresholds t;
  const int n = pattern.lineCount;
  t.lastObserved = n >= 1 ? pattern.sst[n] : 0.0f;
  t.sinSqLimit = t.lastObserved + 2.0f * params.D2;
  t.q20 = n >= 20 ? pattern.sst[20] : 0.0f;
  t.q30 = n >= 30 ? pattern.sst[30] : 0.0f;
  return t;
}

IndexLimits computeIndexLimits(const QuadraticForm& form, int system, float sinSqLimit) {
  IndexLimits limits;
  limits.hMax = largestIndexWithin(form.A11, sinSqLimit);
  switch (system) {
    case tetragonal:
    case hexagonal:
      limits.kMax = limits.hMax;
      limits.lMax = largestIndexWithin(form.A22, sinSqLimit) + 1;
      break;
    case orthorhombic:
    case monoclinic:
    case triclinic:
      limits.kMax = largestIndexWithin(form.A22, sinSqLimit);
      limits.lMax = largestIndexWithin(form.A33, sinSqLimit) + 1;
      break;
    default:
      limits.kMax = limits.hMax;
      limits.lMax = limits.hMax;
      break;
  }
  return limits;
}

int nextReflection(const QuadraticForm& form, int system, const IndexLimits& limits, int& h,
                   int& k, int& l, float& sinSquared) {
  if (!advanceIndices(system, limits, h, k, l)) return 0;
  sinSquared = computeSinSquared(form, system, h, k, l);
  return 1;
}

int matchObservedLine(float sinSquared, const float sst[], int lineCount, float SSQTL, float D1,
                      float D2, float& matched) {
  const float tolerance = sinSquared < SSQTL ? D1 : D2;
  for (int i = 1; i <= lineCount; ++i) {
    if (std::fabs(sinSquared - sst[i]) <= tolerance) {
      matched = sst[i];
      return 1;
    }
  }
  return 0;
}

int isSystematicCoincidence(float sinSquared, const CalculatedLineTable& table, int h, int k,
                            int l, int system) {
  const int entry = findKey(table, sinSquared);
  if (entry == 0) return 0;
  return sameInvariants(system, table.lines[entry], h, k, l) ? 1 : 0;
}

int recordIndexedLine(float key, CalculatedLineTable& table, int h, int k, int l, int system) {
  const int entry = findKey(table, key);
  if (entry != 0) {
    if (!sameInvariants(system, table.lines[entry], h, k, l)) table.lines[entry].singleIndexed = 0;
    return 0;
  }
  if (table.count >= maxCalculatedLines) return 0;
  ++table.count;
  CalculatedLine& line = table.lines[table.count];
  line.key = key;
  line.h = h;
  line.k = k;
  line.l = l;
  line.singleIndexed = 1;
  return 1;
}

void runIndexingPass(const QuadraticForm& form, int system, const ObservedPattern& pattern,
                     const RunParameters& params, const IndexLimits& limits,
                     const PassThresholds& thresholds, IndexingKey keyMode,
                     CalculatedLineTable& table) {
  table.reset();
  int h = 0, k = 0, l = 0;
  float sinSquared = 0.0f;
  while (nextReflection(form, system, limits, h, k, l, sinSquared)) {
    if (sinSquared > thresholds.sinSqLimit) continue;
    float observed = 0.0f;
    const int matched = matchObservedLine(sinSquared, pattern.sst, pattern.lineCount, params.SSQTL,
                                          params.D1, params.D2, observed);
    // A reflection that the lattice forces onto a line already recorded is
    // not a separate calculated line for the figures of merit.
    bool counted = true;
    if (sinSquared <= thresholds.lastObserved) {
      if (isSystematicCoincidence(sinSquared, table, h, k, l, system)) {
        counted = false;
      } else {
        ++table.calculatedToLast;
      }
    }
    if (counted) {
      if (thresholds.q30 != 0.0f && sinSquared <= thresholds.q30) ++table.calculatedTo30;
      if (thresholds.q20 != 0.0f && sinSquared <= thresholds.q20) ++table.calculatedTo20;
    }
    if (!matched) continue;
    const float key = keyMode == IndexingKey::observed ? observed : sinSquared;
    if (recordIndexedLine(key, table, h, k, l, system) && table.count >= maxCalculatedLines) break;
  }
}

}  // namespace kavri
