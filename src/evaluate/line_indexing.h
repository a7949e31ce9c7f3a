// Indexing the observed lines with a quadratic form: reflection enumeration, matching, the table of indexed lines.
#pragma once

#include "core/observed_pattern.h"
#include "core/quadratic_form.h"
#include "core/run_parameters.h"

namespace kavri {

constexpr int maxCalculatedLines = 270;

// One indexed line. singleIndexed drops to 0 when a reflection that the
// lattice does not force onto the same value arrives under the same key.
struct CalculatedLine {
  float key = 0.0f;  // observed sin²θ in a refinement pass, calculated in the final pass
  int h = 0, k = 0, l = 0;
  int singleIndexed = 0;
};

// The indexed lines of one pass (slot 0 unused) and the counts of distinct
// calculated lines that the figures of merit need.
struct CalculatedLineTable {
  int count = 0;
  CalculatedLine lines[maxCalculatedLines + 1] = {};
  int calculatedToLast = 0;  // calculated lines with sin²θ <= SST(N)
  int calculatedTo20 = 0;    // ... <= q20
  int calculatedTo30 = 0;    // ... <= q30

  void reset() {
    count = 0;
    calculatedToLast = calculatedTo20 = calculatedTo30 = 0;
  }
};

// The sin²θ limits of a pass, taken from the lines in use.
struct PassThresholds {
  float lastObserved = 0.0f;  // SST(N)
  float sinSqLimit = 0.0f;    // SST(N) + 2·D2: no larger reflection takes part
  float q20 = 0.0f;           // SST(20) when N >= 20, else 0
  float q30 = 0.0f;           // SST(30) when N >= 30, else 0
};

// Highest indices enumerated; lMax is one layer above the last one inside the limit.
struct IndexLimits {
  int hMax = 0, kMax = 0, lMax = 0;
};

// Which value a pass stores as the key of an indexed line.
enum class IndexingKey {
  observed,    // refinement pass: the matched observed sin²θ
  calculated,  // final pass: the reflection's own sin²θ
};

PassThresholds computePassThresholds(const ObservedPattern& pattern, const RunParameters& params);

// Computed once per evaluation attempt; kept while the form is refined.
IndexLimits computeIndexLimits(const QuadraticForm& form, int system, float sinSqLimit);

// Advances (h, k, l) to the next reflection of the system's enumeration order
// and sets its sin²θ. Start from (0, 0, 0). Returns 1 while a reflection was
// produced, 0 when exhausted. Hot path: no allocation.
int nextReflection(const QuadraticForm& form, int system, const IndexLimits& limits, int& h,
                   int& k, int& l, float& sinSquared);

// First observed line (1..lineCount) within tolerance of sinSquared: D1 below
// SSQTL, D2 from SSQTL on. Returns 1 and sets matched, or 0.
int matchObservedLine(float sinSquared, const float sst[], int lineCount, float SSQTL, float D1,
                      float D2, float& matched);

// 1 when the first entry keyed exactly sinSquared has indices that give the
// same sin²θ for every cell of the system, else 0.
int isSystematicCoincidence(float sinSquared, const CalculatedLineTable& table, int h, int k,
                            int l, int system);

// Appends (key, h, k, l) unless an entry with the same key exists (then it is
// marked not single-indexed unless the two coincide systematically) or the
// table is full. Returns 1 when an entry was appended.
int recordIndexedLine(float key, CalculatedLineTable& table, int h, int k, int l, int system);

// One indexing pass of the lines in use: resets and fills the table and its counters.
void runIndexingPass(const QuadraticForm& form, int system, const ObservedPattern& pattern,
                     const RunParameters& params, const IndexLimits& limits,
                     const PassThresholds& thresholds, IndexingKey keyMode,
                     CalculatedLineTable& table);

// The passes of both keys over one enumeration: calculatedKeys as
// runIndexingPass with IndexingKey::calculated fills it, observedKeys with the
// lines (not the counters, left at 0) that IndexingKey::observed enters.
void runIndexingPassWithBothKeys(const QuadraticForm& form, int system, const ObservedPattern& pattern,
                                 const RunParameters& params, const IndexLimits& limits,
                                 const PassThresholds& thresholds, CalculatedLineTable& observedKeys,
                                 CalculatedLineTable& calculatedKeys);

}  // namespace kavri
