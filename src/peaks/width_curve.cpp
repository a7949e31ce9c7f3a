// The Caglioti width curve of a scan.
#include "peaks/width_curve.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavri::peaks {

namespace {

// Gives a smooth width against angle from scattered peak widths, falling back to one constant
// width where a curve cannot be relied on. fitWidthCurve fits, drops outliers and fits again, then
// samples the result over the scan before handing it out. Both the fit and fwhmAt go through
// tangent, which takes 2θ in degrees and halves it, so the coefficients belong to tanθ and not to
// tan2θ.
double tangent(double twoTheta) { return std::tan(twoTheta / 2 * std::numbers::pi / 180); }

WidthCurve constantWidth(const std::vector<WidthSample>& samples) {
  std::vector<double> widths;
  for (const auto& s : samples) widths.push_back(s.fwhm);
  // Needs at least one sample. An even count takes the upper of the two middle widths: 0.08 and
  // 0.12 give 0.12.
  std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
  const double median = widths[widths.size() / 2];
  return {true, 0, 0, median * median, static_cast<int>(samples.size())};
}

}  // namespace

double WidthCurve::fwhmAt(double twoTheta) const {
  const double t = tangent(twoTheta);
  // The floor keeps the root real where the parabola dips below zero, and the width nonzero (1e-6)
  // for callers that divide by it.
  return std::sqrt(std::max(u * t * t + v * t + w, 1e-12));
}

WidthCurve fitWidthCurve(const std::vector<WidthSample>& samples, double low, double high) {
  if (samples.empty()) return {};
  if (samples.size() < 3) return constantWidth(samples);
  std::vector<bool> used(samples.size(), true);
  WidthCurve curve;
  constexpr int rounds = 4;
  for (int round = 0; round < rounds; ++round) {
    const long count = std::count(used.begin(), used.end(), true);
    if (count < 3) return constantWidth(samples);
    Eigen::MatrixXd a(count, 3);
    Eigen::VectorXd b(count);
    long row = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
      if (!used[k]) continue;
      const double t = tangent(samples[k].twoTheta), f2 = samples[k].fwhm * samples[k].fwhm;
      const double weight = 1 / (0.2 * f2);  // σ(F²) = 2 F σ(F), σ(F) = 0.1 F
      // Each row is scaled by its weight, so narrow and wide peaks count by relative error: every
      // entry of b comes to 5.
      a.row(row) << weight * t * t, weight * t, weight;
      b(row++) = weight * f2;
    }
    const Eigen::Vector3d x = a.colPivHouseholderQr().solve(b);
    curve = {true, x(0), x(1), x(2), static_cast<int>(count), true};
    bool changed = false;
    for (std::size_t k = 0; k < samples.size(); ++k) {
      // Samples set aside are tested again too, so one can return when the curve moves towards it.
      const bool near = std::fabs(samples[k].fwhm / curve.fwhmAt(samples[k].twoTheta) - 1) <= 0.2;
      if (near != used[k]) changed = true;
      used[k] = near;
    }
    if (!changed) break;
  }
  // The curve must stay positive, and not collapse, between the ends of the scan.
  double smallest = INFINITY;
  for (int k = 0; k <= 50; ++k) {
    const double t = tangent(low + (high - low) * k / 50.0);
    smallest = std::min(smallest, curve.u * t * t + curve.v * t + curve.w);
  }
  const auto fallback = constantWidth(samples);
  // These are squared widths, so 0.09 means 0.3 of the median: a median of 0.10 refuses a curve
  // that falls to 0.03 or less.
  if (!(smallest > 0.09 * fallback.w)) return fallback;
  return curve;
}

}  // namespace kavri::peaks
