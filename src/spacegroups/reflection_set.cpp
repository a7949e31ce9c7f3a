// The reflections of a conventional cell up to the data's limit, one of each Friedel pair, grouped by position.
#include "spacegroups/reflection_set.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kavri::spacegroups {
namespace {

constexpr double coincidence = 1e-9;

// The first index that is not zero is positive: one of each Friedel pair.
bool firstOfPair(int h, int k, int l) { return h > 0 || (h == 0 && (k > 0 || (k == 0 && l > 0))); }

}  // namespace

ReflectionSet reflectionsUpTo(const verdict::Matrix3& reciprocalMetric, verdict::Centring centring, double qLimit) {
  ReflectionSet set;
  const verdict::Matrix3 direct = verdict::inverse(reciprocalMetric);
  if (!(qLimit > 0.0) || !(direct[0][0] > 0.0) || !(direct[1][1] > 0.0) || !(direct[2][2] > 0.0)) return set;
  // |h| ≤ a·√Qmax: the (h00) planes are a/h apart along the normal at most.
  const double root = std::sqrt(qLimit);
  const double hMax = std::floor(std::sqrt(direct[0][0]) * root);
  const double kMax = std::floor(std::sqrt(direct[1][1]) * root);
  const double lMax = std::floor(std::sqrt(direct[2][2]) * root);
  if ((hMax + 1) * (2 * kMax + 1) * (2 * lMax + 1) > 4.0 * maxSetReflections) return set;
  const int hLimit = static_cast<int>(hMax), kLimit = static_cast<int>(kMax), lLimit = static_cast<int>(lMax);
  for (int h = 0; h <= hLimit; ++h) {
    for (int k = -kLimit; k <= kLimit; ++k) {
      for (int l = -lLimit; l <= lLimit; ++l) {
        if (!firstOfPair(h, k, l) || !verdict::isAllowedReflection(centring, h, k, l)) continue;
        const double q = verdict::reflectionQ(reciprocalMetric, h, k, l);
        if (q <= qLimit) set.reflections.push_back({h, k, l, q, 0});
      }
    }
  }
  if (static_cast<int>(set.reflections.size()) > maxSetReflections) {
    set.reflections.clear();
    return set;
  }
  std::sort(set.reflections.begin(), set.reflections.end(), [](const Reflection& x, const Reflection& y) {
    if (x.q != y.q) return x.q < y.q;
    return std::tie(y.h, y.k, y.l) < std::tie(x.h, x.k, x.l);
  });
  double groupQ = -1.0;
  for (Reflection& r : set.reflections) {
    if (set.positions == 0 || r.q - groupQ > coincidence * r.q) {
      ++set.positions;
      groupQ = r.q;
    }
    r.position = set.positions - 1;
  }
  return set;
}

}  // namespace kavri::spacegroups
