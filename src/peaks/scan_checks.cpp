// Validation of a scan and its counting statistics.
#include "peaks/scan_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "peaks/peak_search.h"

namespace kavri::peaks {

namespace {

// Rejects scans the search cannot use, then supplies one σ per point. checkScan compares the
// column lengths before its loop, so that the loop can index every column, and reports a bad point
// through fail, which throws with a 1-based index. pointSigmas repeats none of these checks, so
// checkScan has to come first.
[[noreturn]] void fail(std::size_t index, double twoTheta, const char* reason) {
  char text[160];
  if (std::isfinite(twoTheta))
    std::snprintf(text, sizeof text, "point %zu (2θ %.4f): %s", index + 1, twoTheta, reason);
  else
    std::snprintf(text, sizeof text, "point %zu: %s", index + 1, reason);
  throw ScanError(text);
}

}  // namespace

void checkScan(const Scan& scan, const Radiation& radiation) {
  const auto n = scan.twoTheta.size();
  if (scan.counts.size() != n)
    throw ScanError("the scan has " + std::to_string(n) + " angles but " + std::to_string(scan.counts.size()) +
                    " counts");
  if (!scan.sigma.empty() && scan.sigma.size() != n)
    throw ScanError("the scan has " + std::to_string(n) + " points but " + std::to_string(scan.sigma.size()) +
                    " e.s.d. values");
  if (n < static_cast<std::size_t>(minimumScanPoints))
    throw ScanError("the scan has " + std::to_string(n) + " points; a peak search needs at least " +
                    std::to_string(minimumScanPoints));
  for (std::size_t i = 0; i < n; ++i) {
    const double x = scan.twoTheta[i], y = scan.counts[i];
    if (!std::isfinite(x)) fail(i, x, "the 2θ value is not a number");
    if (!(x > 0 && x < 180)) fail(i, x, "2θ is outside 0 to 180 degrees");
    // The strict comparison rejects a repeated angle as well as a step back: 12.34 followed by
    // 12.34 fails at the second point.
    if (i > 0 && !(x > scan.twoTheta[i - 1])) fail(i, x, "the 2θ axis is not increasing");
    if (!std::isfinite(y)) fail(i, x, "the count is not a number");
    // Negative values pass when the counts are not Poissonian, as in data with a background
    // already subtracted.
    if (scan.countsArePoissonian && y < 0) fail(i, x, "negative counts");
    if (!scan.sigma.empty() && !(std::isfinite(scan.sigma[i]) && scan.sigma[i] > 0))
      fail(i, x, "the e.s.d. is not a positive number");
  }
  const bool wavelengthsValid = std::isfinite(radiation.lambda1) && std::isfinite(radiation.lambda2) &&
                                radiation.lambda1 >= 0 && radiation.lambda2 >= 0;
  if (!wavelengthsValid) throw ScanError("the wavelengths are not valid numbers");
  if (radiation.lambda2 > 0 && !(radiation.lambda1 > 0))
    throw ScanError("a Kα2 wavelength is given without the Kα1 wavelength");
  // The ratio matters only with a Kα2 wavelength, so it is left unchecked otherwise.
  if (radiation.lambda2 > 0 && !(std::isfinite(radiation.ratio21) && radiation.ratio21 >= 0 && radiation.ratio21 <= 1))
    throw ScanError("the Kα2/Kα1 intensity ratio is not between 0 and 1");
}

std::vector<double> pointSigmas(const Scan& scan, std::vector<std::string>& notes) {
  const auto n = scan.counts.size();
  // A given column wins over both estimates, even for Poisson counts, and adds no note.
  if (!scan.sigma.empty()) return scan.sigma;
  std::vector<double> sigma(n);
  if (scan.countsArePoissonian) {
    // The floor of 1 gives an empty point σ = 1 instead of 0; 100 counts give σ = 10.
    for (std::size_t i = 0; i < n; ++i) sigma[i] = std::sqrt(std::max(scan.counts[i], 1.0));
    return sigma;
  }
  // r = y_i − (y_{i−1} + y_{i+1})/2 has variance 1.5 σ² for white noise; its median over
  // the scan is robust against the few points on the flanks of peaks. Scaled data are taken
  // as σ² = g·|y| (counts times a factor), or as constant noise when the level is near zero.
  std::vector<double> ratios, squares;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    // A straight slope cancels: 100, 110, 120 gives r = 0, while 100, 116, 120 gives r = 6 and a
    // square of 36 / 1.5 = 24.
    const double r = scan.counts[i] - 0.5 * (scan.counts[i - 1] + scan.counts[i + 1]);
    const double level = std::fabs(scan.counts[i]);
    squares.push_back(r * r / 1.5);
    if (level > 0) ratios.push_back(r * r / (1.5 * level));
  }
  // For Gaussian noise r²/(1.5 σ²) follows χ² with one degree of freedom, so dividing a median by
  // this constant turns it into a variance.
  constexpr double medianOfChiSquare1 = 0.4549;
  // Takes a copy because nth_element reorders its input. For an even count it returns the upper of
  // the two middle values.
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const double gain = median(ratios) / medianOfChiSquare1;
  // The floor is 5 % of the constant-noise variance, so points near zero do not get a vanishing σ.
  // The 1e-300 keeps σ positive even when the data have no scatter at all.
  const double floorVariance = std::max(median(squares) / medianOfChiSquare1 * 0.05, 1e-300);
  for (std::size_t i = 0; i < n; ++i) sigma[i] = std::sqrt(std::max(gain * std::fabs(scan.counts[i]), floorVariance));
  char text[200];
  std::snprintf(text, sizeof text,
                "the counts are not Poisson counts and the scan has no e.s.d. column: the noise was estimated "
                "from the scatter of the points (variance %.3g times the count)",
                gain);
  notes.emplace_back(text);
  return sigma;
}

}  // namespace kavri::peaks
