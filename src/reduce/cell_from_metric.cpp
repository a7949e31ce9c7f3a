// Cell edges and angles from a direct metric.
#include "reduce/cell_from_metric.h"

#include <cmath>
#include <utility>

namespace kavri {

namespace {

// Takes square roots of the diagonal terms for the edges and arctangents for the angles; the
// overload with a lattice code then swaps axes, relying on right angles being exactly 90.
constexpr float radiansToDegrees = 57.295757f;

// The angle of a cosine in degrees, 0 to 180.
float angleOf(float cosine) {
  // Avoids dividing by a cosine near 0 and yields the exact 90 tested below.
  if (std::fabs(cosine) < 0.0001f) return 90.0f;
  const float sine = std::sqrt(1.0f - cosine * cosine);
  const float tangent = sine / cosine;
  float angle = radiansToDegrees * std::atan(tangent);
  // atan gives −90 to 90, so obtuse angles need half a turn: cosine −0.5 gives −60, then 120.
  if (tangent < 0.0f) angle += 180.0f;
  return angle;
}

}  // namespace

CellParameters cellFromMetric(const DirectMetric& m) {
  CellParameters cell;
  cell.a = std::sqrt(m.A);
  cell.b = std::sqrt(m.B);
  cell.c = std::sqrt(m.C);
  cell.alpha = angleOf(m.D / (cell.b * cell.c));
  cell.beta = angleOf(m.E / (cell.a * cell.c));
  cell.gamma = angleOf(m.F / (cell.a * cell.b));
  cell.volume = metricVolume(m);
  return cell;
}

CellParameters cellFromMetric(const DirectMetric& metric, LatticeCode code) {
  CellParameters cell = cellFromMetric(metric);
  if (code == LatticeCode::hP) {
    // An angle other than 90 lies opposite the unique axis; swapping both edge and angle keeps
    // each pair together.
    if (cell.alpha != 90.0f) {
      std::swap(cell.alpha, cell.gamma);
      std::swap(cell.a, cell.c);
    } else if (cell.beta != 90.0f) {
      std::swap(cell.beta, cell.gamma);
      std::swap(cell.b, cell.c);
    }
  } else if (code == LatticeCode::mC || code == LatticeCode::mP) {
    if (cell.alpha != 90.0f && cell.beta == 90.0f && cell.gamma == 90.0f) {
      std::swap(cell.alpha, cell.beta);
      std::swap(cell.a, cell.b);
    } else if (cell.alpha == 90.0f && cell.gamma != 90.0f && cell.beta == 90.0f) {
      std::swap(cell.beta, cell.gamma);
      std::swap(cell.b, cell.c);
    }
  }
  return cell;
}

}  // namespace kavri
