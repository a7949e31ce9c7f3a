// Trying a peak far wider than the width curve as two overlapping peaks.
#include "peaks/wide_peak_split.h"

#include <algorithm>
#include <cmath>

namespace kavri::peaks {

// A peak far wider than the width curve may be two: fitted as a pair over its own stretch
// (its neighbours held as they are), the pair is kept when χ² falls clearly (the gain is the
// significance test for the three more parameters) and each half stands at 3 e.s.d. (the
// areas of a close pair are strongly correlated, so each alone is less certain than their
// sum). The final fit of all groups then refines the pairs with their neighbours.
int splitWidePeaks(const Search& search, std::vector<SearchPeak>& peaks, const GroupFitSettings& settings) {
  if (!settings.widthPrior.valid || !settings.widthPrior.followsAngle) return 0;
  std::vector<double> model(search.x.size(), 0.0);
  for (const auto& peak : peaks) addLineToModel(model, search.x, peak.line, search.doublet, +1);
  int splits = 0;
  std::vector<SearchPeak> added;
  for (auto& peak : peaks) {
    const double expected = settings.widthPrior.fwhmAt(peak.line.position);
    // A single line that already fits to counting statistics does not call for two.
    if (peak.fromSplit || peak.freeFwhm < 1.1 * expected || peak.reducedChiSquare < 1.5 ||
        peak.significance() < 2 * search.options.significance)
      continue;
    addLineToModel(model, search.x, peak.line, search.doublet, -1);
    const std::vector<StartLine> alone{{peak.line, false}};
    const auto [first, last] = regionOf(search, alone);
    const GroupFit single = fitLines(search, alone, first, last, model, settings);
    // Three starts: the stronger half on either side, and a wide symmetric pair; the best fit is kept.
    struct Start {
      double strongShift, weakShift, strongShare;
    };
    constexpr Start starts[] = {{-0.15, 0.45, 0.7}, {0.15, -0.45, 0.7}, {-0.45, 0.45, 0.55}};
    GroupFit pair;
    for (const auto& start : starts) {
      ProfileLine strong = peak.line, weak = peak.line;
      strong.fwhm = weak.fwhm = expected;
      strong.area *= start.strongShare;
      weak.area *= 1 - start.strongShare;
      strong.position += start.strongShift * expected;
      weak.position += start.weakShift * expected;
      GroupFit fit = fitLines(search, {{strong, true}, {weak, true}}, first, last, model, settings);
      if (pair.lines.empty() || fit.chiSquare < pair.chiSquare) pair = std::move(fit);
    }
    const auto& a = pair.lines[0];
    const auto& b = pair.lines[1];
    const bool better = pair.converged && single.chiSquare - pair.chiSquare > search.options.splitChiSquareGain;
    const bool bothReal = usable(a.line, search.x[first], search.x[last]) &&
                          usable(b.line, search.x[first], search.x[last]) && a.line.area > 3 * a.areaEsd &&
                          b.line.area > 3 * b.areaEsd && std::fabs(a.line.position - b.line.position) > 0.3 * expected;
    if (!(better && bothReal)) {
      addLineToModel(model, search.x, peak.line, search.doublet, +1);
      continue;
    }
    ++splits;
    for (const auto* half : {&a, &b}) {
      SearchPeak component = peak;
      component.fromSplit = true;
      component.line = half->line;
      component.positionEsd = half->positionEsd;
      component.areaEsd = half->areaEsd;
      added.push_back(component);
      addLineToModel(model, search.x, half->line, search.doublet, +1);
    }
    peak.line.area = 0;  // replaced by the pair, removed below
  }
  std::erase_if(peaks, [](const SearchPeak& p) { return p.line.area <= 0; });
  peaks.insert(peaks.end(), added.begin(), added.end());
  std::sort(peaks.begin(), peaks.end(), [](auto& a, auto& b) { return a.line.position < b.line.position; });
  return splits;
}

}  // namespace kavri::peaks
