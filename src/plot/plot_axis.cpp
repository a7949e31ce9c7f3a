// A linear axis of the plots: data values to picture coordinates, and round values for its tick marks.
#include "plot/plot_axis.h"

#include <algorithm>
#include <cmath>

namespace kavri::plot {

// Maps data values linearly onto picture coordinates and picks the ticks to draw there. tickStep()
// gets a round step from roundUp(), tickValues() lists its multiples, and decimalsFor() sizes
// their labels. An axis of zero length maps to its middle, which avoids a division by zero.
double LinearScale::operator()(double value) const {
  if (to == from) return (start + end) / 2.0;
  return start + (value - from) * (end - start) / (to - from);
}

bool LinearScale::contains(double value) const {
  return value >= std::min(from, to) && value <= std::max(from, to);
}

double roundUp(double value) {
  if (!(value > 0.0) || !std::isfinite(value)) return 1.0;
  // For 0.03 the power is 0.01, and the first mantissa that reaches the value is 5, giving 0.05.
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (const double mantissa : {1.0, 2.0, 5.0, 10.0}) {
    // A relative slack so that 0.2 (stored as 0.2000...01) stays 0.2.
    if (mantissa * power >= value * (1.0 - 1e-9)) return mantissa * power;
  }
  return 10.0 * power;
}

// A span of 90 with 8 intervals wanted gives 11.25, rounded up to 20.
double tickStep(double span, int wanted) { return roundUp(std::fabs(span) / std::max(1, wanted)); }

std::vector<double> tickValues(const LinearScale& scale, double step) {
  std::vector<double> values;
  if (!(step > 0.0)) return values;
  const double low = std::min(scale.from, scale.to), high = std::max(scale.from, scale.to);
  constexpr int maxTicks = 200;
  // Multiplying k by the step avoids the drift of repeated addition; the slack keeps ticks that
  // fall on an end.
  for (double k = std::ceil(low / step - 1e-9); k * step <= high + 1e-9 * step && values.size() < maxTicks; k += 1.0) {
    values.push_back(k * step);
  }
  if (scale.from > scale.to) std::reverse(values.begin(), values.end());
  return values;
}

int decimalsFor(double step) {
  if (!(step > 0.0) || step >= 1.0) return 0;
  // 0.05 gives 1.3, so 2 decimals; enough for steps of 1, 2 or 5 times a power of ten.
  return static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

}  // namespace kavri::plot
