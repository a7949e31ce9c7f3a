// The conventional monoclinic cell about one twofold axis of a reduced cell.
#include "verdict/monoclinic_setting.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "verdict/centring_translations.h"

namespace kavri::verdict {
namespace {

IntegerVector3 combination(int i, const IntegerVector3& x, int j, const IntegerVector3& y) {
  return {i * x[0] + j * y[0], i * x[1] + j * y[1], i * x[2] + j * y[2]};
}

struct PlaneMesh {
  IntegerVector3 first, second;  // the two shortest rows that span the lattice plane
};

// The lattice plane perpendicular to the axis is the set of rows x with τ·x = 0. Its
// shortest row, and the shortest row that completes it to a mesh of the plane (their
// cross product is ±τ, τ being primitive), are a reduced basis of the plane. In a
// reduced cell the plane's reduced mesh has small indices.
std::optional<PlaneMesh> reducedPlaneMesh(const Matrix3& metric, const IntegerVector3& normal) {
  constexpr int largestIndex = 3;
  std::optional<IntegerVector3> first, second;
  double firstLength = 0.0, secondLength = 0.0;
  auto forEachPlaneRow = [&](auto&& visit) {
    for (int u = -largestIndex; u <= largestIndex; ++u) {
      for (int v = -largestIndex; v <= largestIndex; ++v) {
        for (int w = -largestIndex; w <= largestIndex; ++w) {
          const IntegerVector3 x{u, v, w};
          if (x != IntegerVector3{0, 0, 0} && dot(x, normal) == 0) visit(x, metricDot(metric, x, x));
        }
      }
    }
  };
  forEachPlaneRow([&](const IntegerVector3& x, double length) {
    if (!first || length < firstLength) first = x, firstLength = length;
  });
  if (!first) return std::nullopt;
  forEachPlaneRow([&](const IntegerVector3& x, double length) {
    const IntegerVector3 area = cross(*first, x);
    if ((area == normal || area == negated(normal)) && (!second || length < secondLength)) {
      second = x, secondLength = length;
    }
  });
  if (!second) return std::nullopt;
  return PlaneMesh{*first, *second};
}

// Coefficients (k, l) with i·l − j·k = 1 for coprime (i, j) of at most 3 in size; the
// Bézout coefficients are then no larger.
std::pair<int, int> complementOf(int i, int j) {
  for (int k = -3; k <= 3; ++k) {
    for (int l = -3; l <= 3; ++l) {
      if (i * l - j * k == 1) return {k, l};
    }
  }
  return {0, 0};
}

struct MonoclinicChoice {
  IntegerMatrix3 basis{};
  double cosineBeta = 2.0;  // |cos β|, the distance of β from 90°
  double lengths = 0.0;     // a² + c², to choose among equal angles
};

bool isBetter(const MonoclinicChoice& candidate, const MonoclinicChoice& best) {
  constexpr double sameAngle = 1e-9;
  if (candidate.cosineBeta < best.cosineBeta - sameAngle) return true;
  return candidate.cosineBeta <= best.cosineBeta + sameAngle && candidate.lengths < best.lengths * (1.0 - 1e-12);
}

}  // namespace

std::optional<IntegerMatrix3> monoclinicBasis(const Matrix3& metric, const TwofoldAxis& axis) {
  const int points = std::abs(dot(axis.row, axis.planeNormal));
  const std::optional<PlaneMesh> mesh = reducedPlaneMesh(metric, axis.planeNormal);
  if (!mesh) return std::nullopt;
  const Centring wanted = points == 1 ? Centring::P : Centring::C;
  // a runs over the short rows of the plane; for each a, c over the rows that complete
  // it to a mesh and are nearest to perpendicular to it. The mesh area is fixed, so the
  // cell with β closest to 90° is also the one with the smallest |a||c|.
  MonoclinicChoice best;
  for (int i = -3; i <= 3; ++i) {
    for (int j = -3; j <= 3; ++j) {
      if (std::gcd(i, j) != 1) continue;
      const IntegerVector3 a = combination(i, mesh->first, j, mesh->second);
      const auto [k, l] = complementOf(i, j);
      const IntegerVector3 c0 = combination(k, mesh->first, l, mesh->second);
      const double aa = metricDot(metric, a, a);
      const int nearest = static_cast<int>(std::lround(-metricDot(metric, a, c0) / aa));
      for (int m = nearest - 1; m <= nearest + 1; ++m) {
        IntegerVector3 c = combination(1, c0, m, a);
        IntegerMatrix3 basis{a, axis.row, c};
        if (determinant(basis) < 0) basis[2] = c = negated(c);
        if (centringOfBasis(basis) != wanted) continue;
        const double cc = metricDot(metric, c, c);
        const MonoclinicChoice choice{basis, std::fabs(metricDot(metric, a, c)) / std::sqrt(aa * cc), aa + cc};
        if (isBetter(choice, best)) best = choice;
      }
    }
  }
  if (best.cosineBeta > 1.0) return std::nullopt;
  IntegerMatrix3 basis = best.basis;
  // mP: a ≤ c, by (a, b, c) → (c, −b, a), which keeps the cell right-handed.
  if (wanted == Centring::P && metricDot(metric, basis[0], basis[0]) > metricDot(metric, basis[2], basis[2])) {
    basis = {basis[2], negated(basis[1]), basis[0]};
  }
  // β ≥ 90° by (a, b, c) → (−a, −b, c), which keeps the C centring.
  if (metricDot(metric, basis[0], basis[2]) > 0.0) basis = {negated(basis[0]), negated(basis[1]), basis[2]};
  return basis;
}

}  // namespace kavri::verdict
