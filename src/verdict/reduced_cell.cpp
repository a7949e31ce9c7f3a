// The Niggli-reduced primitive cell of a lattice given by a conventional cell and its centring.
#include "verdict/reduced_cell.h"

#include <cmath>

namespace kavri::verdict {

Matrix3 primitiveBasisOf(Centring centring) {
  const double h = 0.5, t = 1.0 / 3.0;
  switch (centring) {
    case Centring::A:
      return {{{1, 0, 0}, {0, h, h}, {0, -h, h}}};
    case Centring::B:
      return {{{h, 0, h}, {0, 1, 0}, {-h, 0, h}}};
    case Centring::C:
      return {{{h, h, 0}, {-h, h, 0}, {0, 0, 1}}};
    case Centring::I:
      return {{{-h, h, h}, {h, -h, h}, {h, h, -h}}};
    case Centring::F:
      return {{{0, h, h}, {h, 0, h}, {h, h, 0}}};
    case Centring::R:
      return {{{2 * t, t, t}, {-t, t, t}, {-t, -2 * t, t}}};
    default:
      return identityMatrix();
  }
}

UnitCell reducedPrimitiveCell(const UnitCell& conventional, Centring centring) {
  // TEMPORARY: the primitive cell, not yet reduced.
  return cellOf(transformMetric(metricOf(conventional), primitiveBasisOf(centring)));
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
