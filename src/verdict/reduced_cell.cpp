// The Niggli-reduced primitive cell of a lattice given by a conventional cell and its centring.
#include "verdict/reduced_cell.h"

#include <cmath>

#include "verdict/centring_translations.h"
#include "verdict/niggli_reduction.h"

namespace kavri::verdict {

UnitCell reducedPrimitiveCell(const UnitCell& conventional, Centring centring) {
  const Matrix3 primitive = transformMetric(metricOf(conventional), primitiveFromCentred(centring));
  return cellOf(niggliReduce(primitive).metric);
}

bool sameReducedCell(const UnitCell& x, const UnitCell& y, double relativeEdge, double angle) {
  const double ex[3] = {x.a, x.b, x.c}, ey[3] = {y.a, y.b, y.c};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(ex[i] - ey[i]) > relativeEdge * ey[i]) return false;
  }
  const double ax[3] = {x.alpha, x.beta, x.gamma}, ay[3] = {y.alpha, y.beta, y.gamma};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(ax[i] - ay[i]) <= angle) continue;
    // Near 90° the reduced cell may come out acute for one and obtuse for the other.
    const bool nearRight = std::fabs(ax[i] - 90.0) < 3.0 && std::fabs(ay[i] - 90.0) < 3.0;
    if (!nearRight || std::fabs(ax[i] + ay[i] - 180.0) > angle) return false;
  }
  const double vx = volumeOf(x), vy = volumeOf(y);
  return std::fabs(vx - vy) <= 3.0 * relativeEdge * vy;
}

}  // namespace kavri::verdict
