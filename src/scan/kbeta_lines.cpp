// Kβ lines of a tube that its filter lets through: weak peaks at the Kβ angle of a strong peak, left out of the indexing.
#include "scan/kbeta_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavri::scan {
namespace {

constexpr double positionTolerance = 0.03;  // degrees 2θ
constexpr double largestAreaRatio = 0.2;

double degreesToRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }

double kBetaAngle(double twoThetaAlpha, double ratio) {
  const double sine = std::sin(degreesToRadians(twoThetaAlpha / 2.0)) * ratio;
  return sine < 1.0 ? 2.0 * std::asin(sine) * 180.0 / std::numbers::pi : 0.0;
}

}  // namespace

std::vector<int> kBetaParents(const std::vector<peaks::FoundPeak>& found, double alpha1, double beta) {
  std::vector<int> parents(found.size(), -1);
  if (!(beta > 0.0) || !(alpha1 > beta)) return parents;
  const double ratio = beta / alpha1;
  for (std::size_t s = 0; s < found.size(); ++s) {
    const double expected = kBetaAngle(found[s].twoTheta, ratio);
    for (std::size_t p = 0; p < s; ++p) {  // Kβ lies below its Kα line
      const double tolerance = std::max(positionTolerance, 3.0 * found[p].twoThetaEsd);
      if (std::fabs(found[p].twoTheta - expected) <= tolerance && found[p].area < largestAreaRatio * found[s].area &&
          parents[p] < 0) {
        parents[p] = static_cast<int>(s);
      }
    }
  }
  return parents;
}

}  // namespace kavri::scan
