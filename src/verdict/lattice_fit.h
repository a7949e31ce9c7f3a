// Indexing the observed lines with a lattice and refining its cell, under the lattice's constraints, with a zero point and a sample displacement.
#pragma once

#include <string>
#include <vector>

#include "verdict/bravais_lattice.h"
#include "verdict/cell_geometry.h"
#include "verdict/observed_data.h"
#include "verdict/reflection_list.h"

namespace kavri::verdict {

struct FitSettings {
  bool refineZero = false;     // fit a zero point of the 2θ scale (angle data only)
  double startZero = 0.0;      // degrees 2θ, the zero to start from
  // degrees 2θ at θ = 0: the displacement of the fit the start cell comes
  // from. The fit starts from the zero that shifts the lines as that zero
  // and displacement together do (see fitLattice), and frees a displacement
  // of its own only where the data show it.
  double startDisplacement = 0.0;
  double zeroBound = 0.55;     // a fit that moves the zero further is not kept (the searched range and a step)
  // A sample-displacement term D·cos θ besides (or instead of) the zero,
  // kept only where the data show it (see fitLattice); angle data only.
  bool refineDisplacement = false;
  double displacementBound = 0.6;        // degrees 2θ at θ = 0, about 1.2 mm on a 240 mm goniometer
  double displacementSignificance = 3.0; // |D| / σ(D) a kept term must reach
  double searchWindow = 0.25;  // degrees 2θ: lines this close are indexed in the first cycles
  double finalWindow = 0.035;  // ... and in the last cycles, which give the figures of merit
  int maxCycles = 25;
};

struct LineMatch {
  bool indexed = false;
  int h = 0, k = 0, l = 0;
  double qCalc = 0.0;           // corrected scale, Å⁻²
  double twoThetaCalc = 0.0;    // on the observed scale: the zero point included
  double deltaTwoTheta = 0.0;   // observed − calculated, degrees
};

// The offsets of the observed 2θ scale: observed 2θ = true 2θ + zero +
// displacement · cos θ (a sample off the focusing circle by s shifts 2θ by
// −2 s cos θ / R, R the goniometer radius; Klug & Alexander, X-ray
// diffraction procedures, 2nd ed. (1974), ch. 5). The cos θ is that of the
// observed angle; the difference to the true one is far below any error.
struct ScaleCorrection {
  double zero = 0.0;          // degrees 2θ
  double displacement = 0.0;  // degrees 2θ at θ = 0
  ScaleCorrection(double zeroShift = 0.0, double displacementShift = 0.0)  // NOLINT: a zero alone converts
      : zero(zeroShift), displacement(displacementShift) {}
  double shiftAt(double observedTwoTheta) const;
  double corrected(double observedTwoTheta) const { return observedTwoTheta - shiftAt(observedTwoTheta); }
};

struct LatticeFit {
  enum class Status { refined, refinedWithoutZero, notRefined };
  Status status = Status::notRefined;
  std::string note;  // why the zero or the cell was not refined; empty otherwise
  LatticeSystem system = LatticeSystem::triclinic;
  Centring centring = Centring::P;
  Matrix3 reciprocalMetric{};
  UnitCell cell, esd;
  // Whether esd, volumeEsd and zeroEsd hold e.s.d.s: only a refinement with
  // more indexed lines than parameters gives them.
  bool esdKnown = false;
  double volume = 0.0, volumeEsd = 0.0;
  double zero = 0.0, zeroEsd = 0.0;  // observed 2θ = true 2θ + zero (+ displacement · cos θ)
  double displacement = 0.0, displacementEsd = 0.0;
  bool zeroRefined = false;          // the zero is a refined parameter (else fixed at its start)
  bool displacementRefined = false;  // the term passed its significance test and is part of the fit
  ScaleCorrection scale() const { return {zero, displacement}; }
  std::vector<LineMatch> matches;            // one per observed line
  std::vector<CalculatedLine> calculated;    // up to just beyond the last observed line
};

// Positions on the observed scale are 2θ_obs = 2θ(Q(hkl)) + zero. Each
// observed line takes the nearest calculated line (reflections allowed by
// the centring) and counts as indexed within the window; the indexed lines
// refine the lattice's free parameters (and the zero) by Gauss–Newton steps
// on 2θ, reindexing after each step, until the indexing and the cell settle.
// A fit that fails, or that moves the zero beyond the bound, is tried again
// without the zero; if that fails too, the start cell is kept with its indexing.
// With refineDisplacement, a fit with the zero is refined once more with
// the displacement term as well; that fit is kept when it indexes no fewer
// lines and D exceeds displacementSignificance times its e.s.d. (a t test
// of the one added parameter, the square root of the F test on the sums of
// squares; Hamilton, Acta Cryst. 18 (1965) 502). When the zero of that fit
// is then itself not significant, the displacement alone is tried and kept
// on the same terms. A start with a displacement (a cell handed on from a
// fit that kept one) starts from the single zero nearest, in least squares
// over the observed lines, to the shifts of that zero and displacement: the
// two are strongly correlated over a short range of angles and may stand far
// from zero with opposite signs while their sum is small, so the zero alone
// would shift every line by about the displacement and start the fit in a
// false minimum.
LatticeFit fitLattice(const ObservedData& data, LatticeSystem system, Centring centring,
                      const UnitCell& start, const FitSettings& settings);

// Each observed line with its nearest calculated line on the scale of the
// zero point (and displacement); indexed within the window and, for a clearFraction below 1,
// when the next calculated line lies more than |Δ|/clearFraction away.
std::vector<LineMatch> indexLines(const ObservedData& data, const std::vector<CalculatedLine>& calculated,
                                  const ScaleCorrection& scale, double window, double clearFraction = 1.0);

}  // namespace kavri::verdict
