// The steps of the reflection enumeration and the systematic-coincidence test, shared by the indexing routines.
#pragma once

#include <cstdlib>

#include "core/crystal_system.h"
#include "evaluate/line_indexing.h"

namespace kavri::indexing {

// k and l of the orthorhombic and monoclinic orders, once h has run through its row.
[[gnu::always_inline]] inline int advanceRowAndLayer(const IndexLimits& limits, int& k, int& l) {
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

// Advances (h, k, l) to the next reflection of the system's enumeration
// order; 0 when exhausted.
[[gnu::always_inline]] inline int advanceIndices(int system, const IndexLimits& limits, int& h, int& k, int& l) {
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
[[gnu::always_inline]] inline bool sameInvariants(int system, const CalculatedLine& e, int h, int k, int l) {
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

// Appends (key, h, k, l) as a single-indexed entry; the caller has made
// sure the key is new and the table not full. Returns the entry.
[[gnu::always_inline]] inline int appendLine(CalculatedLineTable& table, float key, int h, int k, int l) {
  ++table.count;
  CalculatedLine& line = table.lines[table.count];
  line.key = key;
  line.h = h;
  line.k = k;
  line.l = l;
  line.singleIndexed = 1;
  return table.count;
}

}  // namespace kavri::indexing
