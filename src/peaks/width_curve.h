// Peak width against angle: Caglioti's FWHM² = U tan²θ + V tanθ + W, fitted over the strong peaks.
#pragma once

#include <vector>

namespace kavri::peaks {

struct WidthCurve {
  bool valid = false;
  double u = 0, v = 0, w = 0;
  int peaksUsed = 0;
  // False for the constant width of the fallback: it knows nothing of how widths grow with
  // angle, so a peak wider than it is not suspect.
  bool followsAngle = false;
  double fwhmAt(double twoTheta) const;
};

struct WidthSample {
  double twoTheta, fwhm;
};

// Caglioti, Paoletti & Ricci (1958, Nucl. Instrum. 3, 223): weighted linear least squares
// of FWHM² in tanθ, with 10 % uncertainty on each width; samples more than 20 % from the
// curve are set aside and the fit repeated (at most a few rounds). With fewer than three
// samples, or a curve that would not stay positive over [low, high], a constant width (the
// median) is used instead; with none the curve is invalid.
WidthCurve fitWidthCurve(const std::vector<WidthSample>& samples, double low, double high);

}  // namespace kavri::peaks
