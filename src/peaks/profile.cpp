// Pseudo-Voigt values and derivatives, and the Kα2 position of a line.
#include "peaks/profile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavri::peaks {

namespace {

// Evaluates a unit-area pseudo-Voigt, with its derivatives for fitting, and places the Kα2 partner
// of a Kα1 line so that both can be added to a model curve. doubletOf turns the radiation into a
// Doublet, kAlpha2Position uses that to find the second position, and addLineToModel sums both
// profiles over a limited range. Nothing is kept between calls. Angles enter and leave in degrees;
// radians appear only inside kAlpha2Position.
constexpr double degree = std::numbers::pi / 180;
// With this exponent the Gaussian falls to exp(-ln 2) = 1/2 at u = ±1/2, which is what makes fwhm
// its full width at half maximum.
const double gaussExponent = 4 * std::log(2.0);
const double gaussNorm = 2 * std::sqrt(std::log(2.0) / std::numbers::pi);
constexpr double lorentzNorm = 2 / std::numbers::pi;

}  // namespace

// The fits evaluate these millions of times: one division for 1/fwhm and one for the
// Lorentzian's denominator, and no exp where the Gaussian has vanished.
PseudoVoigtTerms pseudoVoigtTerms(double x, double fwhm, double eta) {
  const double inverseWidth = 1 / fwhm;
  const double u = x * inverseWidth, u2 = u * u;
  // Beyond eight widths the Gaussian is below 1e-77 of its peak: not worth an exp.
  const double g = u2 < 64 ? gaussNorm * inverseWidth * std::exp(-gaussExponent * u2) : 0.0;
  const double inverseDenominator = 1 / (1 + 4 * u2);
  const double l = lorentzNorm * inverseWidth * inverseDenominator;
  // The width derivative has two parts: -1 from the 1/fwhm normalisation and the u2 term from the
  // narrowing exponent. The Lorentzian's below is built alike.
  const double gDx = g * (-2 * gaussExponent * u * inverseWidth),
               gDw = g * (-1 + 2 * gaussExponent * u2) * inverseWidth;
  const double lDx = l * (-8 * u * inverseWidth * inverseDenominator);
  const double lDw = l * (-1 + 8 * u2 * inverseDenominator) * inverseWidth;
  return {eta * l + (1 - eta) * g, eta * lDx + (1 - eta) * gDx, eta * lDw + (1 - eta) * gDw, l - g};
}

double pseudoVoigt(double x, double fwhm, double eta) {
  const double inverseWidth = 1 / fwhm;
  const double u2 = x * inverseWidth * x * inverseWidth;
  const double g = u2 < 64 ? gaussNorm * inverseWidth * std::exp(-gaussExponent * u2) : 0.0;
  const double l = lorentzNorm * inverseWidth / (1 + 4 * u2);
  return eta * l + (1 - eta) * g;
}

double heightPerArea(double fwhm, double eta) { return (eta * lorentzNorm + (1 - eta) * gaussNorm) / fwhm; }

Doublet doubletOf(const Radiation& radiation) {
  Doublet doublet;
  // A ratio of zero counts as no doublet, so later code skips a companion that would add nothing.
  if (radiation.lambda1 > 0 && radiation.lambda2 > 0 && radiation.ratio21 > 0) {
    doublet.present = true;
    doublet.lambdaRatio = radiation.lambda2 / radiation.lambda1;
    doublet.intensityRatio = radiation.ratio21;
  }
  return doublet;
}

double kAlpha2Position(const Doublet& doublet, double twoTheta1, double* derivative) {
  if (derivative) *derivative = 0;
  if (!doublet.present) return 0;
  const double theta1 = twoTheta1 / 2 * degree;
  const double sine2 = doublet.lambdaRatio * std::sin(theta1);
  // The negated comparisons also catch NaN. For a ratio of 1.0025 and 2θ1 = 60, sine2 is 0.50125
  // and the result about 60.17.
  if (!(sine2 < 1) || !(sine2 > -1)) return 0;
  const double theta2 = std::asin(sine2);
  if (derivative) *derivative = doublet.lambdaRatio * std::cos(theta1) / std::cos(theta2);
  return 2 * theta2 / degree;
}

void addLineToModel(std::vector<double>& model, const std::vector<double>& x, const ProfileLine& line,
                    const Doublet& doublet, double sign, double reachInFwhm) {
  const double second = kAlpha2Position(doublet, line.position);
  const double low = line.position - reachInFwhm * line.fwhm;
  // Without a companion second is 0, so the maximum falls back to the Kα1 position.
  const double high = std::max(line.position, second) + reachInFwhm * line.fwhm;
  auto i = std::lower_bound(x.begin(), x.end(), low) - x.begin();
  const auto n = static_cast<std::ptrdiff_t>(x.size());
  for (; i < n && x[i] <= high; ++i) {
    double value = pseudoVoigt(x[i] - line.position, line.fwhm, line.eta);
    if (second > 0) value += doublet.intensityRatio * pseudoVoigt(x[i] - second, line.fwhm, line.eta);
    model[i] += sign * line.area * value;
  }
}

}  // namespace kavri::peaks
