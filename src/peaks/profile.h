// The line profile of the fits: an area-normalised pseudo-Voigt, and the Kα1/Kα2 doublet tied by the Bragg law.
#pragma once

#include <vector>

#include "peaks/scan.h"

namespace kavri::peaks {

// The pseudo-Voigt η L + (1 − η) G of unit area and full width at half maximum `fwhm`
// (Thompson, Cox & Hastings 1987 use the same form), with its derivatives.
struct PseudoVoigtTerms {
  double value, dValueDx, dValueDFwhm, dValueDEta;
};
PseudoVoigtTerms pseudoVoigtTerms(double x, double fwhm, double eta);
double pseudoVoigt(double x, double fwhm, double eta);
// The maximum of the unit-area profile: height = area × this.
double heightPerArea(double fwhm, double eta);

// The doublet of a scan: whether the data hold Kα2, λ2/λ1 and I(Kα2)/I(Kα1).
struct Doublet {
  bool present = false;
  double lambdaRatio = 1, intensityRatio = 0;
};
Doublet doubletOf(const Radiation& radiation);

// The Kα2 position of a Kα1 line at twoTheta1 (degrees): sin θ2 = (λ2/λ1) sin θ1. Returns
// 0 (and derivative 0) when the doublet is absent or θ2 would pass 90°.
double kAlpha2Position(const Doublet& doublet, double twoTheta1, double* derivative = nullptr);

// One line of a fit: Kα1 position, Kα1 area, width and Lorentzian fraction.
struct ProfileLine {
  double position, area, fwhm, eta;
};

// Adds (sign +1) or removes (−1) a line and its Kα2 companion to `model` at the points x,
// over ±reachInFwhm widths of the line.
void addLineToModel(std::vector<double>& model, const std::vector<double>& x, const ProfileLine& line,
                    const Doublet& doublet, double sign, double reachInFwhm = 40);

}  // namespace kavri::peaks
