// The Savitzky–Golay filters, their coefficients from the least-squares normal equations.
#include "peaks/smoothing.h"

#include <Eigen/Dense>
#include <cmath>

namespace kavri::peaks {

namespace {

// Row `derivative` of (AᵀA)⁻¹Aᵀ for A = [1 k k²], k = −m..m, times derivative!.
std::vector<double> coefficients(int m, int derivative) {
  // Three coefficients need at least three points, so m must be 1 or more. With m = 1 the parabola
  // passes through all three, and the second-derivative filter is 1, -2, 1.
  Eigen::MatrixXd a(2 * m + 1, 3);
  for (int k = -m; k <= m; ++k) a.row(k + m) << 1.0, k, double(k) * k;
  const Eigen::MatrixXd filter = (a.transpose() * a).ldlt().solve(a.transpose());
  std::vector<double> c(2 * m + 1);
  // The fit is a + b·k + c·k², whose second derivative is 2c, hence the factor 2.
  for (int k = 0; k <= 2 * m; ++k) c[k] = filter(derivative, k) * (derivative == 2 ? 2 : 1);
  return c;
}

int clampIndex(long i, long n) { return static_cast<int>(i < 0 ? 0 : i >= n ? n - 1 : i); }

}  // namespace

// The filters of every window in use, computed once each.
class FilterTable {
 public:
  explicit FilterTable(int derivative) : derivative_(derivative) {}
  // The returned reference can be invalidated when a later call with a larger m grows the table,
  // so callers fetch it anew at each point.
  const std::vector<double>& operator()(int m) {
    if (static_cast<int>(filters_.size()) <= m) filters_.resize(m + 1);
    if (filters_[m].empty()) filters_[m] = coefficients(m, derivative_);
    return filters_[m];
  }

 private:
  int derivative_;
  std::vector<std::vector<double>> filters_;
};

std::vector<double> smoothed(const std::vector<double>& y, const std::vector<int>& halfWidth) {
  FilterTable filters(0);
  const long n = static_cast<long>(y.size());
  std::vector<double> out(n);
  for (long i = 0; i < n; ++i) {
    const int m = halfWidth[i];
    const auto& c = filters(m);
    double sum = 0;
    // At i = 0 with m = 2, the offsets -2, -1 and 0 all read y[0].
    for (int k = -m; k <= m; ++k) sum += c[k + m] * y[clampIndex(i + k, n)];
    out[i] = sum;
  }
  return out;
}

SecondDerivative secondDerivative(const std::vector<double>& y, const std::vector<double>& sigma,
                                  const std::vector<int>& halfWidth) {
  FilterTable filters(2);
  const long n = static_cast<long>(y.size());
  SecondDerivative out{std::vector<double>(n), std::vector<double>(n)};
  for (long i = 0; i < n; ++i) {
    const int m = halfWidth[i];
    const auto& c = filters(m);
    double sum = 0, variance = 0;
    for (int k = -m; k <= m; ++k) {
      const int j = clampIndex(i + k, n);
      sum += c[k + m] * y[j];
      // Variances add with squared coefficients, taking the points' errors as independent. With m
      // = 1 and σ = 10 throughout, the result is sqrt(6 · 100), about 24.5.
      variance += c[k + m] * c[k + m] * sigma[j] * sigma[j];
    }
    out.value[i] = sum;
    out.sigma[i] = std::sqrt(variance);
  }
  return out;
}

}  // namespace kavri::peaks
