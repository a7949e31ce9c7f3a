// The flags of the found peaks: weak, unresolved, poorly fitted.
#include "peaks/peak_flags.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kavri::peaks {

namespace {

// The σ of the background beside a peak: the median σ of the points 3 to 6 widths from it on
// both sides (the median of the flanks, where the counts are background; other peaks there
// only raise it, which makes the test stricter). The smallest σ within the peak when the
// scan has no flanks there.
double backgroundSigmaNear(const Search& search, const ProfileLine& line) {
  const long n = static_cast<long>(search.x.size());
  auto index = [&](double twoTheta) { return std::clamp(indexAtOrAfter(search.x, twoTheta), 0L, n - 1); };
  std::vector<double> flanks;
  for (double side : {-1.0, 1.0}) {
    long first = index(line.position + side * 3 * line.fwhm), last = index(line.position + side * 6 * line.fwhm);
    if (first > last) std::swap(first, last);
    for (long i = first; i <= last; ++i)
      if (std::fabs(search.x[i] - line.position) >= 3 * line.fwhm) flanks.push_back(search.sigma[i]);
  }
  if (flanks.size() >= 4) {
    std::nth_element(flanks.begin(), flanks.begin() + flanks.size() / 2, flanks.end());
    return flanks[flanks.size() / 2];
  }
  const long first = index(line.position - 3 * line.fwhm), last = std::max(first, index(line.position + 3 * line.fwhm));
  return *std::min_element(search.sigma.begin() + first, search.sigma.begin() + last + 1);
}

}  // namespace

PeakFlag flagOf(const Search& search, const std::vector<SearchPeak>& peaks, std::size_t i) {
  const auto& peak = peaks[i];
  const auto& line = peak.line;
  const auto& options = search.options;
  const double height = line.area * heightPerArea(line.fwhm, line.eta);
  double nearest = INFINITY;
  bool onFlank = false;
  for (std::size_t k = 0; k < peaks.size(); ++k) {
    if (k == i) continue;
    const auto& other = peaks[k].line;
    const double distance = std::fabs(other.position - line.position);
    nearest = std::min(nearest, distance);
    // A small peak on the flank of a far stronger one may be the flank's own shape (the
    // asymmetry of low-angle laboratory peaks, which a symmetric profile cannot follow).
    const double otherHeight = other.area * heightPerArea(other.fwhm, other.eta);
    // The foot of a very strong one reaches farther.
    onFlank = onFlank || (distance < 3 * other.fwhm && height < 0.15 * otherHeight) ||
              (distance < 8 * other.fwhm && height < 0.02 * otherHeight);
  }
  const bool badShape = peak.reducedChiSquare > options.poorFitChiSquare && peak.relativeMisfit > options.poorFitMisfit;
  if (!peak.converged || badShape || peak.positionEsd > 0.2 * line.fwhm) return PeakFlag::PoorFit;
  if ((peak.fromSplit && nearest < 0.8 * line.fwhm) || nearest < 0.5 * line.fwhm || peak.positionEsd > 0.25 * nearest ||
      peak.widerThanCurve || onFlank)
    return PeakFlag::Unresolved;
  if (height < options.significance * backgroundSigmaNear(search, line) || peak.significance() < options.significance)
    return PeakFlag::Weak;
  return PeakFlag::None;
}

}  // namespace kavri::peaks
