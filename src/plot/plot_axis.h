// A linear axis of the plots: data values to picture coordinates, and round values for its tick marks.
#pragma once

#include <vector>

namespace kavri::plot {

struct LinearScale {
  double from = 0.0, to = 1.0;     // data values at the two ends (from > to for a reversed axis)
  double start = 0.0, end = 1.0;   // picture coordinates of those ends
  double operator()(double value) const;
  bool contains(double value) const;  // between the ends, either way round
};

// The smallest round number (1, 2 or 5 times a power of ten) not below a
// positive value; 1 for a value that is not positive or not finite.
double roundUp(double value);

// A round step for about `wanted` intervals over the span.
double tickStep(double span, int wanted);

// The multiples of the step between the ends, in the order from → to.
std::vector<double> tickValues(const LinearScale& scale, double step);

// The decimals a tick label needs to show multiples of the step.
int decimalsFor(double step);

}  // namespace kavri::plot
