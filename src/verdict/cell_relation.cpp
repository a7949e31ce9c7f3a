// How two candidate lattices are related: the same lattice in another setting, or a sub/supercell of index 2, 3 or 4.
#include "verdict/cell_relation.h"

#include <cmath>
#include <vector>

#include "verdict/integer_matrix.h"
#include "verdict/niggli_reduction.h"
#include "verdict/reduced_cell.h"

namespace kavri::verdict {
namespace {

// Every sublattice of index n as a lower-triangular Hermite normal form:
// rows are the new basis vectors in the old basis (a·c·f = n; adding whole
// multiples of the rows above reduces 0 ≤ b < a, 0 ≤ d < a, 0 ≤ e < c).
std::vector<IntegerMatrix3> sublatticeBases(int n) {
  std::vector<IntegerMatrix3> bases;
  for (int a = 1; a <= n; ++a) {
    if (n % a != 0) continue;
    for (int c = 1; c <= n / a; ++c) {
      if ((n / a) % c != 0) continue;
      const int f = n / a / c;
      for (int b = 0; b < a; ++b) {
        for (int d = 0; d < a; ++d) {
          for (int e = 0; e < c; ++e) bases.push_back({{{a, 0, 0}, {b, c, 0}, {d, e, f}}});
        }
      }
    }
  }
  return bases;
}

// Whether the larger cell's lattice is a sublattice of index n of the smaller's.
bool isSublattice(const UnitCell& smaller, const UnitCell& larger, int n) {
  const Matrix3 metric = metricOf(smaller);
  for (const IntegerMatrix3& basis : sublatticeBases(n)) {
    const NiggliReduction reduced = niggliReduce(transformMetric(metric, toReal(basis)));
    if (!reduced.converged) continue;
    if (sameLattice(cellOf(reduced.metric), larger, relationTolerance)) return true;
  }
  return false;
}

}  // namespace

CellRelation relationOf(const UnitCell& x, const UnitCell& y) {
  const double vx = volumeOf(x), vy = volumeOf(y);
  if (!(vx > 0.0 && vy > 0.0)) return {};
  if (sameLattice(x, y, relationTolerance)) return {RelationKind::sameLattice, 1};
  const bool xLarger = vx > vy;
  const double ratio = xLarger ? vx / vy : vy / vx;
  const int n = static_cast<int>(std::lround(ratio));
  if (n < 2 || n > largestRelationIndex || std::fabs(ratio - n) > 3.0 * relationTolerance * n) return {};
  if (xLarger) return isSublattice(y, x, n) ? CellRelation{RelationKind::supercell, n} : CellRelation{};
  return isSublattice(x, y, n) ? CellRelation{RelationKind::subcell, n} : CellRelation{};
}

}  // namespace kavri::verdict
