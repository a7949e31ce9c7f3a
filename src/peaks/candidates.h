// Peak candidates from the smoothed second derivative, and the first guess of the peak width.
#pragma once

#include <vector>

#include "peaks/profile.h"

namespace kavri::peaks {

// The width at half height of a typical strong peak above a running minimum, in points
// (the lower quartile over the strongest fifteen that stand 10 σ above it; 2 when there are
// none): the scale of the smoothing and of the background window before any fit is made.
double typicalPeakWidthInPoints(const std::vector<double>& y, const std::vector<double>& sigma);

struct Candidate {
  double twoTheta;      // interpolated position of the second derivative's minimum
  double height;        // smoothed counts above the background there
  double significance;  // −(second derivative)/σ at the minimum
};

// Minima of the second derivative at least `threshold` of its σ below zero, where the
// smoothed data stand above the background. Of two minima with no significant rise of the
// second derivative between them, only the deeper is kept (noise on top of one peak).
std::vector<Candidate> secondDerivativeCandidates(const std::vector<double>& twoTheta,
                                                  const std::vector<double>& secondDerivative,
                                                  const std::vector<double>& secondDerivativeSigma,
                                                  const std::vector<double>& smoothedNet, double threshold);

// Removes candidates at the Kα2 position of a stronger candidate (within `tolerance(2θ)`
// degrees); returns how many were removed.
int removeKAlpha2Companions(std::vector<Candidate>& candidates, const Doublet& doublet,
                            const std::vector<double>& toleranceAt);

}  // namespace kavri::peaks
