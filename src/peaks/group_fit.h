// Least-squares fit of one group of overlapping peaks (Kα1/Kα2 doublets tied) over a stretch of the scan.
#pragma once

#include <vector>

#include "peaks/profile.h"
#include "peaks/width_curve.h"

namespace kavri::peaks {

// The stretch of data the group is fitted to: net counts (the data minus the background and
// minus the fitted peaks of other groups) and their σ.
struct GroupData {
  std::vector<double> x, net, sigma;
};

struct GroupFitSettings {
  Doublet doublet;
  // When valid, each width is held to the curve by a prior: ln(FWHM) ~ ln(curve) ± widthPriorSigma.
  WidthCurve widthPrior;
  double widthPriorSigma = 0.15;
  // The two halves of a split peak are held closer (their widths are not separately known).
  double splitWidthPriorSigma = 0.05;
  // When in [0, 1], the group's Lorentzian fraction is held near it: η ~ etaPrior ± etaPriorSigma.
  double etaPrior = -1;
  double etaPriorSigma = 0.1;
};

struct FittedLine {
  ProfileLine line;
  double positionEsd = 0, areaEsd = 0, fwhmEsd = 0;
};

struct StartLine {
  ProfileLine line;
  bool fromSplit = false;
};

struct GroupFit {
  std::vector<FittedLine> lines;
  double backgroundOffset = 0, backgroundSlope = 0, centre = 0;  // correction b0 + b1 (2θ − centre)
  double chiSquare = 0;                                          // Σ ((net − model)/σ)² over the data
  double reducedChiSquare = 0;                                   // divided by (points − parameters)
  double relativeMisfit = 0;  // √Σ(net − model)² / √Σ model², the shape misfit in the profiles' own scale
  bool converged = false;
};

// Fits the lines' positions, areas and widths, one Lorentzian fraction for the group and a
// linear background correction, by Eigen's Levenberg–Marquardt (MINPACK's lmder, Moré 1978)
// with an analytic Jacobian and at most 100 (parameters + 1) evaluations. The e.s.d.s come
// from (JᵀJ)⁻¹ scaled by the reduced χ² when that is above 1.
GroupFit fitGroup(const GroupData& data, const std::vector<StartLine>& start, const GroupFitSettings& settings);

}  // namespace kavri::peaks
