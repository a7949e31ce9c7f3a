// The indexing pass written the plain way, as a reference: every observed
// line read in order and the table read for every key, as the pass did
// before its line search and key index.
#pragma once

#include "evaluate/line_indexing.h"

namespace kavri::testing {

inline void plainIndexingPass(const QuadraticForm& form, int system, const ObservedPattern& pattern,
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

}  // namespace kavri::testing
