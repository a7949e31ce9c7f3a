// Savitzky–Golay smoothing and second derivative (quadratic over 2m+1 points), with the propagated uncertainty.
#pragma once

#include <vector>

namespace kavri::peaks {

// Savitzky & Golay (1964): the least-squares quadratic over the window i−m..i+m gives the
// smoothed value and the second derivative (per point², that is in units of the step).
// Points beyond the ends repeat the end points. halfWidth[i] is the m used at point i, so
// that the window can follow peak widths that grow with angle.
struct SecondDerivative {
  std::vector<double> value, sigma;
};
std::vector<double> smoothed(const std::vector<double>& y, const std::vector<int>& halfWidth);
SecondDerivative secondDerivative(const std::vector<double>& y, const std::vector<double>& sigma,
                                  const std::vector<int>& halfWidth);

}  // namespace kavri::peaks
