// The peak search: checks, background, candidates, the rounds of group fits, flags and curves.
#include "peaks/peak_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "peaks/background.h"
#include "peaks/candidates.h"
#include "peaks/group_fit.h"
#include "peaks/peak_flags.h"
#include "peaks/profile.h"
#include "peaks/scan_checks.h"
#include "peaks/search_state.h"
#include "peaks/smoothing.h"
#include "peaks/wide_peak_split.h"
#include "peaks/width_curve.h"

namespace kavri::peaks {

namespace {

std::string format(const char* pattern, auto... values) {
  char text[300];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

ProfileCurves curvesOf(const Search& search, const std::vector<SearchPeak>& peaks,
                       const std::vector<GroupRecord>& records) {
  const long n = static_cast<long>(search.x.size());
  ProfileCurves curves{search.background, {}};
  // Each point takes the background correction of the group whose centre is nearest, of the
  // groups that kept a peak (a group whose peaks were all dropped leaves no correction).
  std::vector<bool> kept(records.size(), false);
  for (int g = 0; g < static_cast<int>(records.size()); ++g)
    for (const auto& line : records[g].fit.lines)
      for (const auto& peak : peaks) kept[g] = kept[g] || peak.line.position == line.line.position;
  std::vector<int> owner(n, -1);
  for (int g = 0; g < static_cast<int>(records.size()); ++g) {
    if (!kept[g]) continue;
    for (long j = records[g].first; j <= records[g].last; ++j) {
      const double distance = std::fabs(search.x[j] - records[g].fit.centre);
      if (owner[j] < 0 || distance < std::fabs(search.x[j] - records[owner[j]].fit.centre)) owner[j] = g;
    }
  }
  for (long j = 0; j < n; ++j)
    if (owner[j] >= 0) {
      const auto& fit = records[owner[j]].fit;
      curves.background[j] += fit.backgroundOffset + fit.backgroundSlope * (search.x[j] - fit.centre);
    }
  curves.fitted = curves.background;
  for (const auto& peak : peaks) addLineToModel(curves.fitted, search.x, peak.line, search.doublet, +1);
  return curves;
}

}  // namespace

PeakSearchResult findPeaks(const Scan& scan, const Radiation& radiation, const PeakSearchOptions& options) {
  checkScan(scan, radiation);
  PeakSearchResult result;
  auto sigma = pointSigmas(scan, result.notes);
  Search search{scan.twoTheta, scan.counts, std::move(sigma), {}, doubletOf(radiation), 0, 0, options, result.notes};
  const auto& x = scan.twoTheta;
  const long n = static_cast<long>(x.size());
  const double step = medianStep(x);

  // Scales from the strongest peak: the smoothing window about one FWHM, the background
  // window about two widths of a peak's foot, the doublet's splitting included.
  const double widthPoints = typicalPeakWidthInPoints(scan.counts, search.sigma);
  const int baseHalfWidth = std::clamp(static_cast<int>(std::lround(widthPoints / 2)), 2, 50);
  const auto firstSmooth = smoothed(scan.counts, std::vector<int>(n, baseHalfWidth));
  const long top = std::max_element(firstSmooth.begin(), firstSmooth.end()) - firstSmooth.begin();
  search.typicalWidth = widthPoints * step;
  search.typicalWidthTwoTheta = x[top];
  std::vector<int> window(n), halfWidth(n);
  for (long i = 0; i < n; ++i) {
    const double width = widthGuess(search, x[i]);
    const double foot = 2 * (width + doubletSplitting(search.doublet, x[i]));
    // At most a thousand points, so that even a scan of one broad hump is clipped quickly.
    window[i] = std::clamp(static_cast<int>(std::ceil(foot / step)), 2, static_cast<int>(std::min(n / 4, 1000L)));
    halfWidth[i] = std::clamp(static_cast<int>(std::lround(width / step / 2)), 2, 50);
  }
  const auto smooth = smoothed(scan.counts, halfWidth);
  search.background = snipBackground(smooth, window);
  centreOnNoise(scan.counts, search.sigma, search.background, *std::max_element(window.begin(), window.end()),
                static_cast<int>(std::ceil(2 * widthPoints)));

  // Candidates from the second derivative; those on the Kα2 spot of a stronger one are its companion.
  const auto derivative = secondDerivative(scan.counts, search.sigma, halfWidth);
  std::vector<double> net(n);
  for (long i = 0; i < n; ++i) net[i] = smooth[i] - search.background[i];
  auto candidates = secondDerivativeCandidates(x, derivative.value, derivative.sigma, net, options.detectionSigma);
  std::vector<double> tolerance;
  for (const auto& c : candidates) tolerance.push_back(std::max(0.4 * widthGuess(search, c.twoTheta), 1.5 * step));
  const int companions = removeKAlpha2Companions(candidates, search.doublet, tolerance);
  // A scan of thousands of ripples would take long to fit: the deepest candidates are kept.
  const std::size_t mostCandidates = 4 * static_cast<std::size_t>(std::max(1, options.maximumPeaks));
  if (candidates.size() > mostCandidates) {
    result.notes.push_back(
        format("only the %zu most significant of %zu candidates fitted", mostCandidates, candidates.size()));
    std::sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.significance > b.significance; });
    candidates.resize(mostCandidates);
    std::sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.twoTheta < b.twoTheta; });
  }

  std::vector<SearchPeak> peaks;
  for (const auto& c : candidates) {
    const double fwhm = widthGuess(search, c.twoTheta);
    // The smoothed height holds some of the Kα2 line's tail as well.
    const double overlap = 1 + search.doublet.intensityRatio *
                                   pseudoVoigt(doubletSplitting(search.doublet, c.twoTheta), fwhm, 0.5) /
                                   heightPerArea(fwhm, 0.5);
    SearchPeak peak;
    peak.line = {c.twoTheta, c.height / overlap / heightPerArea(fwhm, 0.5), fwhm, 0.5};
    peaks.push_back(peak);
  }

  PruneCounts pruned;
  GroupFitSettings settings;
  settings.doublet = search.doublet;
  std::vector<GroupRecord> records;
  WidthCurve curve;
  if (!peaks.empty()) {
    fitAllGroups(search, peaks, settings);
    prune(search, peaks, step, pruned);
    std::vector<WidthSample> samples;
    for (auto& peak : peaks) {
      peak.freeFwhm = peak.line.fwhm;
      peak.freeFwhmEsd = peak.fwhmEsd;
      if (peak.converged && peak.significance() > 20) samples.push_back({peak.line.position, peak.line.fwhm});
    }
    curve = fitWidthCurve(samples, x.front(), x.back());
    // The Lorentzian fraction of a weak peak is not determined by its few counts: it is held
    // near the median of the strong peaks'.
    std::vector<double> strongEtas;
    for (const auto& peak : peaks)
      if (peak.converged && peak.significance() > 20) strongEtas.push_back(peak.line.eta);
    if (!strongEtas.empty()) {
      std::nth_element(strongEtas.begin(), strongEtas.begin() + strongEtas.size() / 2, strongEtas.end());
      settings.etaPrior = strongEtas[strongEtas.size() / 2];
    }
    settings.widthPrior = curve;
    // A constant width from one or two peaks is a loose guide only.
    if (!curve.followsAngle) settings.widthPriorSigma = 0.3;
    const int splits = splitWidePeaks(search, peaks, settings);
    // Clipped from the scan itself, the background rose under the long tails of strong peaks;
    // clipped again from the scan less the fitted profiles, it no longer counts them twice.
    std::vector<double> rest = scan.counts;
    for (const auto& peak : peaks) addLineToModel(rest, x, peak.line, search.doublet, -1);
    search.background = snipBackground(smoothed(rest, halfWidth), window);
    centreOnNoise(rest, search.sigma, search.background, *std::max_element(window.begin(), window.end()),
                  static_cast<int>(std::ceil(2 * widthPoints)));
    records = fitAllGroups(search, peaks, settings);
    // Wider by a quarter, and by three e.s.d. of its free width (a weak peak's scatters widely).
    for (auto& peak : peaks) {
      const double expected = curve.fwhmAt(peak.line.position);
      peak.widerThanCurve = curve.followsAngle && !peak.fromSplit &&
                            peak.freeFwhm > std::max(1.25 * expected, expected + 3 * peak.freeFwhmEsd);
    }
    prune(search, peaks, step, pruned);
    if (splits > 0) result.notes.push_back(format("%d peak(s) wider than the width curve fitted as pairs", splits));
  }

  const int maximumPeaks = std::max(1, options.maximumPeaks);
  if (static_cast<int>(peaks.size()) > maximumPeaks) {
    std::sort(peaks.begin(), peaks.end(), [](auto& a, auto& b) { return a.line.area > b.line.area; });
    result.notes.push_back(format("only the %d strongest of %zu peaks kept", maximumPeaks, peaks.size()));
    peaks.resize(maximumPeaks);
    std::sort(peaks.begin(), peaks.end(), [](auto& a, auto& b) { return a.line.position < b.line.position; });
  }
  result.curves = curvesOf(search, peaks, records);
  int flagged[4] = {};
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    const auto& line = peaks[i].line;
    const PeakFlag flag = flagOf(search, peaks, i);
    ++flagged[static_cast<int>(flag)];
    result.peaks.push_back({line.position, peaks[i].positionEsd, line.area * heightPerArea(line.fwhm, line.eta),
                            line.area, line.fwhm, flag});
  }

  if (result.peaks.empty())
    result.notes.push_back("no peak stands out of the noise");
  else
    result.notes.push_back(format("peaks found: %zu (%d weak, %d unresolved, %d poorly fitted)", result.peaks.size(),
                                  flagged[int(PeakFlag::Weak)], flagged[int(PeakFlag::Unresolved)],
                                  flagged[int(PeakFlag::PoorFit)]));
  if (search.doublet.present && companions + pruned.companions > 0)
    result.notes.push_back(format("%d Kα2 companion(s) fitted with their Kα1 lines, not reported as peaks",
                                  companions + pruned.companions));
  if (pruned.insignificant > 0)
    result.notes.push_back(format("%d candidate(s) dropped: not significant after the fit", pruned.insignificant));
  if (curve.followsAngle)
    result.notes.push_back(format("widths FWHM² = %.4g tan²θ %+.4g tanθ %+.4g (deg²) from %d strong peaks", curve.u,
                                  curve.v, curve.w, curve.peaksUsed));
  else if (curve.valid)
    result.notes.push_back(
        format("too few strong peaks for a width curve: widths held loosely near %.4f°", curve.fwhmAt(x.front())));
  else if (!result.peaks.empty())
    result.notes.push_back("too few strong peaks for a width curve: each width fitted freely");
  return result;
}

}  // namespace kavri::peaks
