// Indexing the observed lines with a quadratic form: reflection enumeration, matching, the table of indexed lines.
#include "evaluate/line_indexing.h"

#include <cmath>
#include <cstdlib>

#include "core/crystal_system.h"
#include "evaluate/quadratic_form_cell.h"
#include "evaluate/reflection_steps.h"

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
  if (!indexing::advanceIndices(system, limits, h, k, l)) return 0;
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
  return indexing::sameInvariants(system, table.lines[entry], h, k, l) ? 1 : 0;
}

int recordIndexedLine(float key, CalculatedLineTable& table, int h, int k, int l, int system) {
  const int entry = findKey(table, key);
  if (entry != 0) {
    if (!indexing::sameInvariants(system, table.lines[entry], h, k, l)) table.lines[entry].singleIndexed = 0;
    return 0;
  }
  if (table.count >= maxCalculatedLines) return 0;
  indexing::appendLine(table, key, h, k, l);
  return 1;
}

}  // namespace kavri
