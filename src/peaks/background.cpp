// SNIP background clipping on the log-log-sqrt scale.
#include "peaks/background.h"

#include <algorithm>
#include <cmath>

namespace kavri::peaks {

std::vector<double> snipBackground(const std::vector<double>& y, const std::vector<int>& window) {
  const long n = static_cast<long>(y.size());
  const double lift = std::max(0.0, -*std::min_element(y.begin(), y.end()));
  std::vector<double> v(n), next(n);
  for (long i = 0; i < n; ++i) v[i] = std::log(std::log(std::sqrt(y[i] + lift + 1) + 1) + 1);
  const int largest = *std::max_element(window.begin(), window.end());
  for (int m = largest; m >= 1; --m) {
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

}  // namespace kavri::peaks
