// Peak search of a powder scan: background, detection, and a least-squares profile fit of the peaks.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "peaks/scan.h"

namespace kavri::peaks {

// Weak: fitted and kept, but its height is below `significance` σ of the background
//       counts near it, or its area below `significance` e.s.d. (kept for the user to see;
//       not a line to index with unless they choose).
// Unresolved: it overlaps a neighbour so closely that the two positions are not
//       separately determined (separation below about half a FWHM, or the fit's
//       position e.s.d. large against the separation), or it came from splitting one
//       wide peak in two, or it is a single peak far wider than the width curve (likely
//       two), or a small peak within 3 FWHM (below 15 % of its height) or 8 FWHM (below
//       2 %) of a far stronger one (possibly that peak's asymmetric flank or foot).
// PoorFit: the profile fit of its group is bad (reduced χ² above poorFitChiSquare with a
//       misfit above poorFitMisfit of the profiles, or the fit did not converge, or the
//       position e.s.d. is above a fifth of the FWHM).
// A peak has one flag; where several apply, PoorFit before Unresolved before Weak.
enum class PeakFlag { None, Weak, Unresolved, PoorFit };

// One found peak. twoTheta is the Kα1 position in degrees (with its e.s.d. from the fit's
// covariance, scaled by the reduced χ² when that is above 1). height (counts above the
// background at the peak), area (counts·degrees) and fwhm (degrees) are those of the
// Kα1 component alone; its Kα2 companion, when present, is never a separate peak.
struct FoundPeak {
  double twoTheta = 0, twoThetaEsd = 0, height = 0, area = 0, fwhm = 0;
  PeakFlag flag = PeakFlag::None;
};

// The curves of the result at the scan's own points: the background, and the
// background plus all fitted profiles (Kα1 and Kα2); fitted equals background where no peak is.
struct ProfileCurves {
  std::vector<double> background, fitted;
};

// peaks in increasing 2θ; notes are sentences for the user (what was done, what was doubtful).
struct PeakSearchResult {
  std::vector<FoundPeak> peaks;
  ProfileCurves curves;
  std::vector<std::string> notes;
};

// Thrown for a scan the search cannot take: sizes that differ, too few points, a 2θ axis
// that is not strictly increasing or outside (0, 180), a NaN or infinite value, negative
// counts in Poissonian data, or a sigma that is not positive; or wavelengths that are not
// valid (a Kα2 without a Kα1, a ratio outside 0..1). what() is one sentence naming the reason
// and, where there is one, the point (1-based index and its 2θ), for example
// "point 37 (2θ 12.3400): the 2θ axis is not increasing". The reader adds the file name.
class ScanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Tuning of the search; the defaults are meant for laboratory scans.
struct PeakSearchOptions {
  // A peak is reported unflagged when its fitted height exceeds this many standard
  // uncertainties of the background counts near it (and its area as many e.s.d.); below,
  // down to keepSignificance, it is Weak.
  double significance = 5.0;
  // Candidates are taken where the smoothed second derivative is this many of its own
  // standard uncertainties below zero.
  double detectionSigma = 3.0;
  // A fitted peak whose area is below this many of its e.s.d. is dropped as noise (with a
  // note). In 180 simulated scans of pure noise (5 000 to 10 000 points) one noise peak got
  // past it, flagged Weak.
  double keepSignificance = 4.0;
  // Reduced χ² of a group's fit above which its peaks are flagged PoorFit, when the misfit is
  // also more than poorFitMisfit of the profiles themselves (strong peaks always show some
  // shape misfit against their small counting errors; that alone is not a bad fit).
  double poorFitChiSquare = 4.0;
  double poorFitMisfit = 0.1;
  // A peak much wider than the width curve is tried as two; the pair is kept when χ² falls
  // by more than this.
  double splitChiSquareGain = 25.0;
  // Largest number of peaks kept (the strongest; at least 1); the rest are dropped with a
  // note. At most four times as many candidates are fitted.
  int maximumPeaks = 200;
};

// Minimum number of points of a scan the search accepts.
inline constexpr int minimumScanPoints = 20;

// Finds the peaks of a scan. Throws ScanError for a scan it cannot take (see above);
// never throws for a scan with no peaks (it returns none, with a note). Keeps no state
// between calls: searches may run side by side on threads.
PeakSearchResult findPeaks(const Scan& scan, const Radiation& radiation, const PeakSearchOptions& options = {});

}  // namespace kavri::peaks
