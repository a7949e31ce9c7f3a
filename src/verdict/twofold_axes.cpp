// Twofold axes of a lattice from its reduced cell, by Le Page's method
// (Y. Le Page, J. Appl. Cryst. 15 (1982) 255–259).
#include "verdict/twofold_axes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavri::verdict {
namespace {

// Le Page's bound on the indices of the rows and planes of twofold axes in a reduced cell.
constexpr int largestIndex = 2;

// The primitive rows with indices up to the bound, one of each pair ±t.
std::vector<IntegerVector3> shortPrimitiveRows() {
  std::vector<IntegerVector3> rows;
  for (int u = -largestIndex; u <= largestIndex; ++u) {
    for (int v = -largestIndex; v <= largestIndex; ++v) {
      for (int w = -largestIndex; w <= largestIndex; ++w) {
        const IntegerVector3 row{u, v, w};
        const bool firstNonZeroPositive = u > 0 || (u == 0 && (v > 0 || (v == 0 && w > 0)));
        if (firstNonZeroPositive && primitiveRow(row) == row) rows.push_back(row);
      }
    }
  }
  return rows;
}

double angleInDegrees(double cosine) {
  return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

}  // namespace

double lePageDeviation(const Matrix3& metric, const IntegerVector3& row, const IntegerVector3& planeNormal) {
  // t·τ is the plain sum of products of direct and reciprocal indices; |τ|² = τᵀ G⁻¹ τ.
  const double product = std::abs(dot(row, planeNormal));
  const double lengths =
      std::sqrt(metricDot(metric, row, row) * metricDot(inverse(metric), planeNormal, planeNormal));
  return angleInDegrees(product / lengths);
}

std::vector<TwofoldAxis> findTwofoldAxes(const Matrix3& reducedMetric, double maxDeviation) {
  const std::vector<IntegerVector3> rows = shortPrimitiveRows();
  const Matrix3 reciprocalMetric = inverse(reducedMetric);
  std::vector<TwofoldAxis> axes;
  for (const IntegerVector3& row : rows) {
    const double rowLength = std::sqrt(metricDot(reducedMetric, row, row));
    TwofoldAxis best;
    best.deviation = 180.0;
    for (const IntegerVector3& normal : rows) {
      const int product = dot(row, normal);
      if (std::abs(product) != 1 && std::abs(product) != 2) continue;
      const double normalLength = std::sqrt(metricDot(reciprocalMetric, normal, normal));
      const double deviation = angleInDegrees(std::abs(product) / (rowLength * normalLength));
      if (deviation < best.deviation) {
        const int sign = product > 0 ? 1 : -1;
        best = {row, {sign * normal[0], sign * normal[1], sign * normal[2]}, deviation};
      }
    }
    if (best.deviation <= maxDeviation) axes.push_back(best);
  }
  std::stable_sort(axes.begin(), axes.end(),
                   [](const TwofoldAxis& x, const TwofoldAxis& y) { return x.deviation < y.deviation; });
  return axes;
}

IntegerMatrix3 rotationOf(const TwofoldAxis& axis) {
  const int product = dot(axis.row, axis.planeNormal);
  IntegerMatrix3 r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r[i][j] = (i == j ? -1 : 0) + 2 * axis.row[i] * axis.planeNormal[j] / product;
  }
  return r;
}

}  // namespace kavri::verdict
