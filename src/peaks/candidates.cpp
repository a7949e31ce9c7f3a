// Detection of peak candidates and the first width estimate.
#include "peaks/candidates.h"

#include <algorithm>
#include <cmath>

namespace kavri::peaks {

double typicalPeakWidthInPoints(const std::vector<double>& y, const std::vector<double>& sigma) {
  const long n = static_cast<long>(y.size());
  const long reach = std::clamp(n / 50, 5L, 500L);
  std::vector<double> net(n);
  for (long i = 0; i < n; ++i) {
    double floor = y[i];
    for (long j = std::max(0L, i - reach); j <= std::min(n - 1, i + reach); ++j) floor = std::min(floor, y[j]);
    // A three-point mean keeps a single noisy point from being taken for a peak.
    const double here = (y[std::max(0L, i - 1)] + y[i] + y[std::min(n - 1, i + 1)]) / 3;
    net[i] = here - floor;
  }
  std::vector<long> maxima;
  // Only maxima far above the noise: the half-height walk through noise gives any width.
  for (long i = 1; i + 1 < n; ++i)
    if (net[i] > 10 * sigma[i] && net[i] >= net[i - 1] && net[i] > net[i + 1]) maxima.push_back(i);
  std::sort(maxima.begin(), maxima.end(), [&](long a, long b) { return net[a] > net[b]; });
  // The widths at half height of the strongest peaks; the narrower among them are single
  // lines, the wider often doublets or overlaps, so a low quantile is the scale taken.
  constexpr std::size_t peaksMeasured = 15;
  std::vector<double> widths;
  std::vector<std::pair<long, long>> spans;
  for (long top : maxima) {
    if (widths.size() >= peaksMeasured) break;
    bool inside = false;
    for (auto [left, right] : spans) inside = inside || (top >= left && top <= right);
    if (inside) continue;
    const double half = net[top] / 2;
    if (net[top] < 0.05 * net[maxima.front()]) break;
    long left = top, right = top;
    while (left > 0 && net[left - 1] > half && top - left < n / 10) --left;
    while (right + 1 < n && net[right + 1] > half && right - top < n / 10) ++right;
    // Interpolated crossings of half height on both sides.
    const double leftCross = left > 0 ? left - (net[left] - half) / std::max(net[left] - net[left - 1], 1e-300) : left;
    const double rightCross =
        right + 1 < n ? right + (net[right] - half) / std::max(net[right] - net[right + 1], 1e-300) : right;
    widths.push_back(rightCross - leftCross);
    spans.push_back({left - 2 * (right - left + 1), right + 2 * (right - left + 1)});
  }
  if (widths.empty()) return 2;
  std::sort(widths.begin(), widths.end());
  const double typical = widths[widths.size() / 4];
  return std::clamp(typical, 2.0, std::max(2.0, n / 20.0));
}

std::vector<Candidate> secondDerivativeCandidates(const std::vector<double>& x, const std::vector<double>& d2,
                                                  const std::vector<double>& d2Sigma, const std::vector<double>& net,
                                                  double threshold) {
  const long n = static_cast<long>(x.size());
  struct Minimum {
    long index;
    double depth;
  };
  std::vector<Minimum> minima;
  for (long i = 1; i + 1 < n; ++i) {
    if (!(d2[i] <= d2[i - 1] && d2[i] < d2[i + 1])) continue;
    if (-d2[i] < threshold * d2Sigma[i] || net[i] <= 0) continue;
    if (!minima.empty()) {
      // No significant rise between this minimum and the previous one: one peak.
      const long previous = minima.back().index;
      const double ridge = *std::max_element(d2.begin() + previous, d2.begin() + i + 1);
      const double shallower = std::max(d2[i], d2[previous]);
      if (ridge - shallower < threshold * d2Sigma[i]) {
        if (d2[i] < d2[previous]) minima.back() = {i, -d2[i] / d2Sigma[i]};
        continue;
      }
    }
    minima.push_back({i, -d2[i] / d2Sigma[i]});
  }
  std::vector<Candidate> candidates;
  for (const auto& minimum : minima) {
    const long i = minimum.index;
    // The vertex of the parabola through the three points around the minimum.
    const double denominator = d2[i - 1] - 2 * d2[i] + d2[i + 1];
    double offset = denominator > 0 ? 0.5 * (d2[i - 1] - d2[i + 1]) / denominator : 0;
    offset = std::clamp(offset, -0.5, 0.5);
    const double position = offset >= 0 ? x[i] + offset * (x[i + 1] - x[i]) : x[i] + offset * (x[i] - x[i - 1]);
    candidates.push_back({position, net[i], minimum.depth});
  }
  return candidates;
}

int removeKAlpha2Companions(std::vector<Candidate>& candidates, const Doublet& doublet,
                            const std::vector<double>& toleranceAt) {
  if (!doublet.present) return 0;
  std::vector<bool> companion(candidates.size(), false);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (companion[i]) continue;  // a companion has no companion of its own
    const double second = kAlpha2Position(doublet, candidates[i].twoTheta);
    if (second <= 0) continue;
    for (std::size_t j = i + 1; j < candidates.size(); ++j) {
      if (candidates[j].twoTheta > second + toleranceAt[i]) break;
      if (std::fabs(candidates[j].twoTheta - second) <= toleranceAt[i] &&
          candidates[j].height < 0.9 * candidates[i].height)
        companion[j] = true;
    }
  }
  int removed = 0;
  std::vector<Candidate> kept;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (companion[i])
      ++removed;
    else
      kept.push_back(candidates[i]);
  }
  candidates.swap(kept);
  return removed;
}

}  // namespace kavri::peaks
