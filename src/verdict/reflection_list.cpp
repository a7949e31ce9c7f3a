// The calculated reflections of a lattice up to a limit, one per distinct Q.
#include "verdict/reflection_list.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kavri::verdict {
namespace {

constexpr double coincidence = 1e-9;

// The friendlier of two indices for the same line: fewer negative indices,
// then larger h, k, l (so 1 1 0 rather than -1 -1 0 or 1 0 -1 ...).
bool friendlier(const CalculatedLine& x, const CalculatedLine& y) {
  const int negativesX = (x.h < 0) + (x.k < 0) + (x.l < 0);
  const int negativesY = (y.h < 0) + (y.k < 0) + (y.l < 0);
  if (negativesX != negativesY) return negativesX < negativesY;
  if (x.h != y.h) return x.h > y.h;
  if (x.k != y.k) return x.k > y.k;
  return x.l > y.l;
}

}  // namespace

std::vector<CalculatedLine> calculatedLines(const Matrix3& reciprocalMetric, Centring centring,
                                            double qLimit) {
  std::vector<CalculatedLine> lines;
  const Matrix3 direct = inverse(reciprocalMetric);
  if (!(qLimit > 0.0) || direct[0][0] <= 0.0 || direct[1][1] <= 0.0 || direct[2][2] <= 0.0) return lines;
  // |h| ≤ a·√Qmax, and so on: the edge is the spacing of the (h00) planes' normal projection.
  const double root = std::sqrt(qLimit);
  const double hMax = std::floor(std::sqrt(direct[0][0]) * root);
  const double kMax = std::floor(std::sqrt(direct[1][1]) * root);
  const double lMax = std::floor(std::sqrt(direct[2][2]) * root);
  if ((2 * hMax + 1) * (2 * kMax + 1) * (lMax + 1) > 4.0 * maxReflections) return lines;
  const int hLimit = static_cast<int>(hMax), kLimit = static_cast<int>(kMax);
  const int lLimit = static_cast<int>(lMax);

  // Q(−h) = Q(h) to the last bit, and every centring allows both or
  // neither: one of each Friedel pair is enumerated (the first nonzero index
  // positive), the friendlier of the two kept, and the count doubled.
  std::vector<CalculatedLine> all;
  for (int h = 0; h <= hLimit; ++h) {
    for (int k = h == 0 ? 0 : -kLimit; k <= kLimit; ++k) {
      for (int l = (h == 0 && k == 0) ? 1 : -lLimit; l <= lLimit; ++l) {
        if (!isAllowedReflection(centring, h, k, l)) continue;
        const double q = reflectionQ(reciprocalMetric, h, k, l);
        if (q > qLimit) continue;
        const CalculatedLine reflection{q, h, k, l};
        const CalculatedLine mate{q, -h, -k, -l};
        all.push_back(friendlier(mate, reflection) ? mate : reflection);
      }
    }
  }
  if (2 * static_cast<long>(all.size()) > maxReflections) return lines;
  std::sort(all.begin(), all.end(),
            [](const CalculatedLine& x, const CalculatedLine& y) { return x.q < y.q; });
  for (const CalculatedLine& reflection : all) {
    if (!lines.empty() && reflection.q - lines.back().q <= coincidence * reflection.q) {
      if (friendlier(reflection, lines.back())) {
        const double q = lines.back().q;
        lines.back() = reflection;
        lines.back().q = q;
      }
      continue;
    }
    lines.push_back(reflection);
  }
  return lines;
}

std::pair<const CalculatedLine*, const CalculatedLine*> nearestLines(const std::vector<CalculatedLine>& lines,
                                                                     double q) {
  const auto above = std::lower_bound(lines.begin(), lines.end(), q,
                                      [](const CalculatedLine& line, double value) { return line.q < value; });
  // The nearest is one of the two lines around q, the next nearest one of the four around it.
  const CalculatedLine* nearest = nullptr;
  const CalculatedLine* next = nullptr;
  const std::ptrdiff_t at = above - lines.begin();
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(lines.size());
  for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, at - 2); i <= std::min(count - 1, at + 1); ++i) {
    const CalculatedLine* line = &lines[i];
    if (nearest == nullptr || std::fabs(line->q - q) < std::fabs(nearest->q - q)) {
      next = nearest;
      nearest = line;
    } else if (next == nullptr || std::fabs(line->q - q) < std::fabs(next->q - q)) {
      next = line;
    }
  }
  return {nearest, next};
}

}  // namespace kavri::verdict
