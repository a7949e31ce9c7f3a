// The calculated reflections of a lattice up to a limit, one per distinct Q.
#pragma once

#include <utility>
#include <vector>

#include "verdict/bravais_lattice.h"
#include "verdict/cell_geometry.h"

namespace kavri::verdict {

struct CalculatedLine {
  double q = 0.0;       // 1/d², Å⁻²
  int h = 0, k = 0, l = 0;  // one reflection of those that fall together here
};

// Every reflection allowed by the centring with 0 < Q ≤ qLimit, the
// reflections of equal Q (symmetry equivalents, Friedel pairs and exact
// coincidences, to a relative 1e-9) merged into one line, sorted by Q.
// Reflections that the lattice's symmetry makes equal have exactly equal Q
// in a metric with that symmetry, so the count is the number of different
// positions that de Wolff's N20 asks for. Returns an empty list when the
// enumeration would exceed maxReflections.
std::vector<CalculatedLine> calculatedLines(const Matrix3& reciprocalMetric, Centring centring,
                                            double qLimit);

constexpr int maxReflections = 200000;

// The calculated line nearest to q and the next nearest (nullptr when the
// list has one line); the list must not be empty.
std::pair<const CalculatedLine*, const CalculatedLine*> nearestLines(const std::vector<CalculatedLine>& lines,
                                                                     double q);

}  // namespace kavri::verdict
