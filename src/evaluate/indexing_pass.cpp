// One indexing pass: every reflection of the form matched against the lines in use, the table of indexed lines filled.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/crystal_system.h"
#include "evaluate/line_indexing.h"
#include "evaluate/observed_line_matcher.h"
#include "evaluate/quadratic_form_cell.h"
#include "evaluate/reflection_steps.h"

namespace kavri {
namespace {

// The entry of the table holding a key, found by hashing instead of reading
// the table. A pass appends a key only when no entry holds it, so each key
// value has one entry; both zeros hash alike, as they compare equal, and a
// NaN, equal to nothing, is never entered.
class KeyIndex {
 public:
  KeyIndex() { std::memset(entries_, 0, sizeof entries_); }

  int find(const CalculatedLineTable& table, float key) const {
    if (std::isnan(key)) return 0;
    for (unsigned slot = slotOf(key);; slot = (slot + 1) & (slotCount - 1)) {
      const int entry = entries_[slot];
      if (entry == 0 || table.lines[entry].key == key) return entry;
    }
  }

  void add(float key, int entry) {
    if (std::isnan(key)) return;
    unsigned slot = slotOf(key);
    while (entries_[slot] != 0) slot = (slot + 1) & (slotCount - 1);
    entries_[slot] = static_cast<std::uint16_t>(entry);
  }

 private:
  static constexpr int slotBits = 10;
  static constexpr unsigned slotCount = 1u << slotBits;  // well above maxCalculatedLines
  static_assert(maxCalculatedLines < static_cast<int>(slotCount) / 2);

  static unsigned slotOf(float key) {
    const std::uint32_t bits = key == 0.0f ? 0u : std::bit_cast<std::uint32_t>(key);
    return (bits * 0x9e3779b1u) >> (32 - slotBits);
  }

  std::uint16_t entries_[slotCount];
};

// recordIndexedLine with the index in place of the reading of the table.
int recordLine(float key, CalculatedLineTable& table, KeyIndex& index, int h, int k, int l, int system) {
  const int entry = index.find(table, key);
  if (entry != 0) {
    if (!indexing::sameInvariants(system, table.lines[entry], h, k, l)) table.lines[entry].singleIndexed = 0;
    return 0;
  }
  if (table.count >= maxCalculatedLines) return 0;
  index.add(key, indexing::appendLine(table, key, h, k, l));
  return 1;
}

// The square terms A11·h², A22·k², A33·l² of the forms with three axes,
// formed once per pass for every index within the limits: each is the very
// product sinSquaredOf forms, and the sums keep their order.
class SquareTerms {
 public:
  static constexpr int largestIndex = 511;

  static bool cover(const IndexLimits& limits) {
    return limits.hMax <= largestIndex && limits.kMax <= largestIndex && limits.lMax <= largestIndex;
  }

  SquareTerms(const QuadraticForm& form, const IndexLimits& limits) : form_(form) {
    fill(h_, form.A11, limits.hMax);
    fill(k_, form.A22, limits.kMax);
    fill(l_, form.A33, limits.lMax);
  }

  template <int System>
  float sinSquared(int h, int k, int l) const {
    const float squares = h_[h < 0 ? -h : h] + k_[k < 0 ? -k : k] + l_[l];
    if constexpr (System == orthorhombic) return squares;
    if constexpr (System == monoclinic) return squares + form_.A13 * static_cast<float>(h * l);
    return squares + form_.A13 * static_cast<float>(h * l) + form_.A12 * static_cast<float>(h * k) +
           form_.A23 * static_cast<float>(k * l);
  }

 private:
  // Index 0 always: the enumeration starts there whatever the limits.
  static void fill(float* terms, float coefficient, int largest) {
    for (int n = 0; n <= largest || n == 0; ++n) terms[n] = coefficient * static_cast<float>(n * n);
  }

  const QuadraticForm& form_;
  float h_[largestIndex + 1];
  float k_[largestIndex + 1];
  float l_[largestIndex + 1];
};

// sin²θ straight from the form, for the systems without square terms.
template <int System>
struct DirectSinSquared {
  const QuadraticForm& form;
  float operator()(int h, int k, int l) const { return sinSquaredOf(form, System, h, k, l); }
};

template <int System>
struct TabledSinSquared {
  SquareTerms terms;
  float operator()(int h, int k, int l) const { return terms.sinSquared<System>(h, k, l); }
};

// Beyond the sin²θ limit a pass only steps on, so whole stretches of the
// enumeration that lie beyond it can be passed over. For the systems whose
// sin²θ is a sum of non-negative multiples of squared-index sums (cubic,
// tetragonal, hexagonal, orthorhombic) a rounded product or sum never falls
// as its operand grows, so sin²θ never falls along a row (h rising), nor from
// the start of a row to any reflection of a later row of its layer, nor from
// the start of a layer to any later layer.
template <int System>
constexpr bool cutsBeyondLimit() {
  return System == cubic || System == tetragonal || System == hexagonal || System == orthorhombic;
}

template <int System>
bool nothingFallsBeyondLimit(const QuadraticForm& form, const IndexLimits& limits) {
  if (!cutsBeyondLimit<System>()) return false;
  if (limits.hMax < 0 || limits.kMax < 0 || limits.lMax < 0) return false;
  if (!(form.A11 >= 0.0f)) return false;
  if (System == cubic) return true;
  if (!(form.A22 >= 0.0f)) return false;
  return System != orthorhombic || form.A33 >= 0.0f;
}

// (h, k, l) lies beyond the limit: leaves the indices where the pass would be
// after stepping over every later reflection that must lie beyond it too, so
// that the next step goes on as it would have. A row starts at h = k (h = 0
// for orthorhombic), a layer at k = l for cubic, k = 0 for the others.
template <int System>
void passOverBeyondLimit(const IndexLimits& limits, int& h, int& k, int& l) {
  const bool rowStart = h == (System == orthorhombic ? 0 : k);
  const bool layerStart = rowStart && k == (System == cubic ? l : 0);
  h = std::max(h, limits.hMax);
  if (rowStart) k = std::max(k, limits.kMax);
  if (layerStart) l = std::max(l, limits.lMax);
}

// The table keyed by the observed sin²θ that a pass may fill beside its
// own: the refinement's last pass and the listing pass enumerate the same
// reflections of the same form, so one enumeration serves both.
struct ObservedKeyTable {
  explicit ObservedKeyTable(CalculatedLineTable& t) : table(t) {}
  CalculatedLineTable& table;
  KeyIndex index;
  bool open = true;
};

struct NoSecondTable {};

// The pass for one system, known when compiled: the enumeration step and
// sin²θ come inline. With a second table, `table` is keyed by the calculated
// sin²θ and gets the counters; the second gets the lines that a pass keyed by
// the observed sin²θ enters. Each table stops taking lines where its own pass
// would have ended, when it is full.
template <int System, class SinSquared, class Second>
void indexingPass(const SinSquared& sinSquaredOfReflection, const QuadraticForm& form,
                  const ObservedLineMatcher& matcher,
                  const IndexLimits& limits, const PassThresholds& thresholds, IndexingKey keyMode,
                  CalculatedLineTable& table, Second& second) {
  constexpr bool twoTables = std::is_same_v<Second, ObservedKeyTable>;
  table.reset();
  KeyIndex index;
  bool open = true;
  const bool passOver = nothingFallsBeyondLimit<System>(form, limits);
  int h = 0, k = 0, l = 0;
  while (indexing::advanceIndices(System, limits, h, k, l)) {
    const float sinSquared = sinSquaredOfReflection(h, k, l);
    if (sinSquared > thresholds.sinSqLimit) {
      if constexpr (cutsBeyondLimit<System>()) {
        if (passOver) passOverBeyondLimit<System>(limits, h, k, l);
      }
      continue;
    }
    float observed = 0.0f;
    const int matched = matcher.match(sinSquared, observed);
    if (!twoTables || open) {
      // A reflection that the lattice forces onto a line already recorded is
      // not a separate calculated line for the figures of merit.
      bool counted = true;
      if (sinSquared <= thresholds.lastObserved) {
        const int entry = index.find(table, sinSquared);
        if (entry != 0 && indexing::sameInvariants(System, table.lines[entry], h, k, l)) {
          counted = false;
        } else {
          ++table.calculatedToLast;
        }
      }
      if (counted) {
        if (thresholds.q30 != 0.0f && sinSquared <= thresholds.q30) ++table.calculatedTo30;
        if (thresholds.q20 != 0.0f && sinSquared <= thresholds.q20) ++table.calculatedTo20;
      }
    }
    if (!matched) continue;
    if constexpr (twoTables) {
      if (second.open && recordLine(observed, second.table, second.index, h, k, l, System) &&
          second.table.count >= maxCalculatedLines) {
        second.open = false;
      }
      if (open && recordLine(sinSquared, table, index, h, k, l, System) && table.count >= maxCalculatedLines) {
        open = false;
      }
      if (!open && !second.open) break;
    } else {
      const float key = keyMode == IndexingKey::observed ? observed : sinSquared;
      if (recordLine(key, table, index, h, k, l, System) && table.count >= maxCalculatedLines) break;
    }
  }
}

// The systems with three axes take their square terms from a table when
// the limits allow one.
template <int System, class Second>
void threeAxisPass(const QuadraticForm& form, const ObservedLineMatcher& matcher, const IndexLimits& limits, const PassThresholds& thresholds, IndexingKey keyMode,
                   CalculatedLineTable& table, Second& second) {
  if (SquareTerms::cover(limits)) {
    const TabledSinSquared<System> sinSquared{SquareTerms(form, limits)};
    indexingPass<System>(sinSquared, form, matcher, limits, thresholds, keyMode, table, second);
  } else {
    indexingPass<System>(DirectSinSquared<System>{form}, form, matcher, limits, thresholds, keyMode, table,
                         second);
  }
}

template <class Second>
void passOfSystem(const QuadraticForm& form, int system, const ObservedLineMatcher& matcher,
                  const IndexLimits& limits, const PassThresholds& thresholds,
                  IndexingKey keyMode, CalculatedLineTable& table, Second& second) {
  switch (system) {
    case tetragonal:
      return indexingPass<tetragonal>(DirectSinSquared<tetragonal>{form}, form, matcher, limits, thresholds,
                                      keyMode, table, second);
    case hexagonal:
      return indexingPass<hexagonal>(DirectSinSquared<hexagonal>{form}, form, matcher, limits, thresholds,
                                     keyMode, table, second);
    case orthorhombic:
      return threeAxisPass<orthorhombic>(form, matcher, limits, thresholds, keyMode, table, second);
    case monoclinic:
      return threeAxisPass<monoclinic>(form, matcher, limits, thresholds, keyMode, table, second);
    case triclinic:
      return threeAxisPass<triclinic>(form, matcher, limits, thresholds, keyMode, table, second);
    default:
      // Every other code enumerates, computes and compares as cubic.
      return indexingPass<cubic>(DirectSinSquared<cubic>{form}, form, matcher, limits, thresholds, keyMode,
                                 table, second);
  }
}

}  // namespace

void runIndexingPass(const QuadraticForm& form, int system, const ObservedPattern& pattern,
                     const RunParameters& params, const IndexLimits& limits,
                     const PassThresholds& thresholds, IndexingKey keyMode,
                     CalculatedLineTable& table) {
  runIndexingPass(form, system, ObservedLineMatcher(pattern, params), limits, thresholds, keyMode, table);
}

void runIndexingPass(const QuadraticForm& form, int system, const ObservedLineMatcher& matcher,
                     const IndexLimits& limits, const PassThresholds& thresholds, IndexingKey keyMode,
                     CalculatedLineTable& table) {
  NoSecondTable none;
  passOfSystem(form, system, matcher, limits, thresholds, keyMode, table, none);
}

void runIndexingPassWithBothKeys(const QuadraticForm& form, int system, const ObservedPattern& pattern,
                                 const RunParameters& params, const IndexLimits& limits,
                                 const PassThresholds& thresholds, CalculatedLineTable& observedKeys,
                                 CalculatedLineTable& calculatedKeys) {
  runIndexingPassWithBothKeys(form, system, ObservedLineMatcher(pattern, params), limits, thresholds,
                              observedKeys, calculatedKeys);
}

void runIndexingPassWithBothKeys(const QuadraticForm& form, int system, const ObservedLineMatcher& matcher,
                                 const IndexLimits& limits, const PassThresholds& thresholds,
                                 CalculatedLineTable& observedKeys, CalculatedLineTable& calculatedKeys) {
  observedKeys.reset();
  ObservedKeyTable second{observedKeys};
  passOfSystem(form, system, matcher, limits, thresholds, IndexingKey::calculated, calculatedKeys, second);
}

}  // namespace kavri
