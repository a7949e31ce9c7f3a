// SNIP background clipping on the log-log-sqrt scale.
#include "peaks/background.h"

#include <algorithm>
#include <cmath>

namespace kavri::peaks {

// Estimates the background under a measured pattern, then shifts it to the middle of the noise.
// snipBackground lowers each point to the mean of its neighbours at distance m where that is
// smaller, from the largest window down to 1, on a compressed scale it undoes at the end.
// centreOnNoise corrects that result in place. Both inputs here must be non-empty and of equal
// length.
std::vector<double> snipBackground(const std::vector<double>& y, const std::vector<int>& window) {
  const long n = static_cast<long>(y.size());
  // Raises negative data to 0 or more, so the root and logarithms are defined.
  const double lift = std::max(0.0, -*std::min_element(y.begin(), y.end()));
  std::vector<double> v(n), next(n);
  for (long i = 0; i < n; ++i) v[i] = std::log(std::log(std::sqrt(y[i] + lift + 1) + 1) + 1);
  const int largest = *std::max_element(window.begin(), window.end());
  for (int m = largest; m >= 1; --m) {
    // Points near the ends or with a smaller window keep their value through this copy.
    next = v;
    for (long i = m; i + m < n; ++i)
      if (m <= window[i]) next[i] = std::min(v[i], 0.5 * (v[i - m] + v[i + m]));
    v.swap(next);
  }
  std::vector<double> background(n);
  for (long i = 0; i < n; ++i) {
    const double root = std::exp(std::exp(v[i]) - 1) - 1;
    background[i] = root * root - 1 - lift;
  }
  return background;
}

void centreOnNoise(const std::vector<double>& y, const std::vector<double>& sigma, std::vector<double>& background,
                   int halfWidth, int peakReach) {
  const long n = static_cast<long>(y.size());
  std::vector<double> backgroundSigma(n);
  for (long i = 0; i < n; ++i) {
    const long first = std::max(0L, i - halfWidth), last = std::min(n - 1, i + halfWidth);
    backgroundSigma[i] = *std::min_element(sigma.begin() + first, sigma.begin() + last + 1);
  }
  std::vector<char> inPeaks(n);
  constexpr int rounds = 2;
  // The second round marks peaks again, against the shifted background.
  for (int round = 0; round < rounds; ++round) {
    std::fill(inPeaks.begin(), inPeaks.end(), 0);
    for (long i = 0; i < n; ++i)
      if (y[i] - background[i] > 2.5 * sigma[i])
        for (long j = std::max(0L, i - peakReach); j <= std::min(n - 1, i + peakReach); ++j) inPeaks[j] = 1;
    // The ratio of sums, not the mean of ratios: dividing each point by its own √count would
    // favour the low counts of Poisson noise.
    double residuals = 0, sigmas = 0;
    long count = 0;
    for (long i = 0; i < n; ++i)
      if (!inPeaks[i]) residuals += y[i] - background[i], sigmas += backgroundSigma[i], ++count;
    // With too few points outside peaks, the background stays as the previous round left it.
    if (count < 10 || !(sigmas > 0)) return;
    const double shift = residuals / sigmas;
    for (long i = 0; i < n; ++i) background[i] += shift * backgroundSigma[i];
  }
}

}  // namespace kavri::peaks
