// The Bravais lattices a cell's metric admits within a tolerance, with their conventional cells.
#include "verdict/lattice_classification.h"

#include <algorithm>
#include <optional>
#include <span>

#include "verdict/centring_translations.h"
#include "verdict/conventional_bases.h"
#include "verdict/integer_matrix.h"
#include "verdict/niggli_reduction.h"
#include "verdict/twofold_axes.h"

namespace kavri::verdict {
namespace {

struct AxisPair {
  IntegerVector3 row, planeNormal;
};

// The twofold axes of each holohedry in the conventional cell, each with the plane
// normal it has when the metric has that symmetry (τ ∝ G t of the ideal metric).
constexpr AxisPair cubicAxes[] = {
    {{1, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}},   {{0, 0, 1}, {0, 0, 1}},
    {{1, 1, 0}, {1, 1, 0}}, {{1, -1, 0}, {1, -1, 0}}, {{0, 1, 1}, {0, 1, 1}},
    {{0, 1, -1}, {0, 1, -1}}, {{1, 0, 1}, {1, 0, 1}}, {{-1, 0, 1}, {-1, 0, 1}},
};
constexpr AxisPair hexagonalAxes[] = {
    {{0, 0, 1}, {0, 0, 1}}, {{1, 0, 0}, {2, -1, 0}}, {{0, 1, 0}, {-1, 2, 0}}, {{1, 1, 0}, {1, 1, 0}},
    {{1, -1, 0}, {1, -1, 0}}, {{1, 2, 0}, {0, 1, 0}}, {{2, 1, 0}, {1, 0, 0}},
};
// In the obverse setting the twofold axes of the rhombohedral lattice lie along a, b and a + b.
constexpr AxisPair rhombohedralAxes[] = {
    {{1, 0, 0}, {2, -1, 0}}, {{0, 1, 0}, {-1, 2, 0}}, {{1, 1, 0}, {1, 1, 0}},
};
constexpr AxisPair tetragonalAxes[] = {
    {{0, 0, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}},
    {{1, 1, 0}, {1, 1, 0}}, {{1, -1, 0}, {1, -1, 0}},
};
constexpr AxisPair orthorhombicAxes[] = {{{1, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}}};
constexpr AxisPair monoclinicAxes[] = {{{0, 1, 0}, {0, 1, 0}}};

std::span<const AxisPair> holohedryAxesOf(BravaisType type) {
  switch (latticeSystemOf(type)) {
    case LatticeSystem::cubic:
      return cubicAxes;
    case LatticeSystem::hexagonal:
      return hexagonalAxes;
    case LatticeSystem::rhombohedral:
      return rhombohedralAxes;
    case LatticeSystem::tetragonal:
      return tetragonalAxes;
    case LatticeSystem::orthorhombic:
      return orthorhombicAxes;
    case LatticeSystem::monoclinic:
      return monoclinicAxes;
    default:
      return {};
  }
}

double misfitOf(BravaisType type, const Matrix3& conventionalMetric) {
  double worst = 0.0;
  for (const AxisPair& axis : holohedryAxesOf(type)) {
    worst = std::max(worst, lePageDeviation(conventionalMetric, axis.row, axis.planeNormal));
  }
  return worst;
}

bool isCell(const UnitCell& cell) {
  const bool edges = cell.a > 0.0 && cell.b > 0.0 && cell.c > 0.0;
  const bool angles = cell.alpha > 0.0 && cell.alpha < 180.0 && cell.beta > 0.0 && cell.beta < 180.0 &&
                      cell.gamma > 0.0 && cell.gamma < 180.0;
  if (!edges || !angles) return false;
  // (V / abc)² is 1 for right angles and 0 for a flat cell; below 1e-9 the cell is flat
  // to the rounding of its angles.
  const Matrix3 metric = metricOf(cell);
  return isPositiveDefinite(metric) && determinant(metric) > 1e-9 * metric[0][0] * metric[1][1] * metric[2][2];
}

LatticeMatch matchOf(BravaisType type, const IntegerMatrix3& basis, const Matrix3& reducedMetric,
                     const Matrix3& reducedFromInput) {
  const Matrix3 metric = transformMetric(reducedMetric, toReal(basis));
  return {type, standardCentringOf(type), cellOf(metric), multiply(toReal(basis), reducedFromInput),
          misfitOf(type, metric)};
}

}  // namespace

std::vector<LatticeMatch> classifyLattice(const UnitCell& cell, Centring centring, double tolerance) {
  if (!isCell(cell)) return {};
  const Matrix3 primitiveFromInput = primitiveFromCentred(centring);
  const NiggliReduction niggli = niggliReduce(transformMetric(metricOf(cell), primitiveFromInput));
  const Matrix3 reducedFromInput = multiply(toReal(niggli.transformation), primitiveFromInput);

  // The best-fitting cell of each type; a lattice with a higher symmetry offers several
  // cells of a lower type (the three tetragonal settings of a cubic lattice), and a
  // pseudo-symmetric one cells of different quality.
  constexpr int typeCount = static_cast<int>(BravaisType::aP) + 1;
  std::optional<LatticeMatch> best[typeCount];
  const std::vector<TwofoldAxis> axes = findTwofoldAxes(niggli.metric, tolerance);
  for (const ConventionalBasis& candidate : conventionalBases(niggli.metric, axes)) {
    const LatticeMatch match = matchOf(candidate.type, candidate.basis, niggli.metric, reducedFromInput);
    std::optional<LatticeMatch>& slot = best[static_cast<int>(candidate.type)];
    if (match.misfit <= tolerance && (!slot || match.misfit < slot->misfit)) slot = match;
  }
  best[static_cast<int>(BravaisType::aP)] =
      matchOf(BravaisType::aP, integerIdentity(), niggli.metric, reducedFromInput);

  std::vector<LatticeMatch> matches;
  for (const std::optional<LatticeMatch>& match : best) {
    if (match) matches.push_back(*match);
  }
  return matches;
}

}  // namespace kavri::verdict
