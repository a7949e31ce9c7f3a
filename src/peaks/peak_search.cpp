// The peak search: checks, background, candidates, the two rounds of group fits, flags and curves.
#include "peaks/peak_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "peaks/background.h"
#include "peaks/candidates.h"
#include "peaks/group_fit.h"
#include "peaks/profile.h"
#include "peaks/scan_checks.h"
#include "peaks/smoothing.h"
#include "peaks/width_curve.h"

namespace kavri::peaks {

namespace {

constexpr double degree = std::numbers::pi / 180;
constexpr int largestGroup = 6;

struct SearchPeak {
  ProfileLine line;
  double positionEsd = 0, areaEsd = 0;
  double freeFwhm = 0;  // the width of the first round, before the width curve
  int group = -1;
  bool converged = false, fromSplit = false;
  bool widerThanCurve = false;  // a single line much wider than its neighbours: probably two
  double reducedChiSquare = 0, relativeMisfit = 0;
  double significance() const { return areaEsd > 0 ? line.area / areaEsd : INFINITY; }
};

struct GroupRecord {
  long first, last;  // point range of the fit
  GroupFit fit;
  std::vector<int> members;
};

// Everything one search works on; nothing outside it changes.
struct Search {
  const std::vector<double>& x;
  const std::vector<double>& y;
  std::vector<double> sigma, background;
  Doublet doublet;
  double widthAtStrongest = 0, strongestTwoTheta = 0;
  const PeakSearchOptions& options;
  std::vector<std::string>& notes;
};

std::string format(const char* pattern, auto... values) {
  char text[300];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

double medianStep(const std::vector<double>& x) {
  std::vector<double> steps;
  for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(x[i] - x[i - 1]);
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  return steps[steps.size() / 2];
}

// Before any fit: the strongest peak's width, growing with 1/cos θ (a crude size broadening),
// at most five-fold.
double widthGuess(const Search& search, double twoTheta) {
  const double growth = std::cos(search.strongestTwoTheta / 2 * degree) / std::cos(twoTheta / 2 * degree);
  return search.widthAtStrongest * std::clamp(growth, 0.5, 5.0);
}

double doubletSplitting(const Doublet& doublet, double twoTheta) {
  const double second = kAlpha2Position(doublet, twoTheta);
  return second > 0 ? second - twoTheta : 0;
}

long indexAtOrAfter(const std::vector<double>& x, double value) {
  return std::lower_bound(x.begin(), x.end(), value) - x.begin();
}

// Peaks (sorted by position) whose extents, Kα2 included, overlap form one group.
std::vector<std::vector<int>> groupsOf(const std::vector<SearchPeak>& peaks, const Doublet& doublet) {
  std::vector<std::vector<int>> groups;
  double reach = -INFINITY;
  for (int k = 0; k < static_cast<int>(peaks.size()); ++k) {
    const auto& line = peaks[k].line;
    const double low = line.position - 2.5 * line.fwhm;
    const double high = line.position + doubletSplitting(doublet, line.position) + 2.5 * line.fwhm;
    if (groups.empty() || low > reach) groups.emplace_back();
    groups.back().push_back(k);
    reach = std::max(reach, high);
  }
  // Very long chains are cut where neighbours are farthest apart, to keep each fit small.
  std::vector<std::vector<int>> small;
  for (auto& group : groups) {
    std::vector<std::vector<int>> pending{group};
    for (int guard = 0; !pending.empty() && guard < 1000; ++guard) {
      auto current = pending.back();
      pending.pop_back();
      if (static_cast<int>(current.size()) <= largestGroup) {
        small.push_back(current);
        continue;
      }
      std::size_t cut = 1;
      double widest = -INFINITY;
      for (std::size_t k = 1; k < current.size(); ++k) {
        const double gap = peaks[current[k]].line.position - peaks[current[k - 1]].line.position;
        if (gap > widest) widest = gap, cut = k;
      }
      pending.emplace_back(current.begin() + cut, current.end());
      pending.emplace_back(current.begin(), current.begin() + cut);
    }
  }
  std::sort(small.begin(), small.end());
  return small;
}

std::pair<long, long> regionOf(const Search& search, const std::vector<StartLine>& lines) {
  double low = INFINITY, high = -INFINITY;
  for (const auto& [line, fromSplit] : lines) {
    low = std::min(low, line.position - 5 * line.fwhm);
    high = std::max(high, line.position + doubletSplitting(search.doublet, line.position) + 5 * line.fwhm);
  }
  const long n = static_cast<long>(search.x.size());
  long first = std::clamp(indexAtOrAfter(search.x, low), 0L, n - 1);
  long last = std::clamp(indexAtOrAfter(search.x, high), 0L, n - 1);
  const long needed = 3 * static_cast<long>(lines.size()) + 8;
  while (last - first + 1 < needed && (first > 0 || last < n - 1)) {
    if (first > 0) --first;
    if (last < n - 1) ++last;
  }
  return {first, last};
}

// Fits `lines` over [first, last] against the data less the background and `others`.
GroupFit fitLines(const Search& search, const std::vector<StartLine>& lines, long first, long last,
                  const std::vector<double>& others, const GroupFitSettings& settings) {
  GroupData data;
  for (long j = first; j <= last; ++j) {
    data.x.push_back(search.x[j]);
    data.net.push_back(search.y[j] - search.background[j] - others[j]);
    data.sigma.push_back(search.sigma[j]);
  }
  return fitGroup(data, lines, settings);
}

bool usable(const ProfileLine& line, double low, double high) {
  return std::isfinite(line.position) && std::isfinite(line.area) && std::isfinite(line.fwhm) &&
         line.position >= low && line.position <= high && line.area > 0;
}

// Every group fitted in turn, each against the current fit of all the others.
std::vector<GroupRecord> fitAllGroups(const Search& search, std::vector<SearchPeak>& peaks,
                                      const GroupFitSettings& settings) {
  std::sort(peaks.begin(), peaks.end(), [](auto& a, auto& b) { return a.line.position < b.line.position; });
  std::vector<double> model(search.x.size(), 0.0);
  for (const auto& peak : peaks) addLineToModel(model, search.x, peak.line, search.doublet, +1);
  std::vector<GroupRecord> records;
  for (const auto& members : groupsOf(peaks, search.doublet)) {
    std::vector<StartLine> lines;
    for (int k : members) {
      lines.push_back({peaks[k].line, peaks[k].fromSplit});
      addLineToModel(model, search.x, peaks[k].line, search.doublet, -1);
    }
    const auto [first, last] = regionOf(search, lines);
    GroupRecord record{first, last, fitLines(search, lines, first, last, model, settings), members};
    for (std::size_t m = 0; m < members.size(); ++m) {
      auto& peak = peaks[members[m]];
      const auto& fitted = record.fit.lines[m];
      peak.line = fitted.line;
      peak.positionEsd = fitted.positionEsd;
      peak.areaEsd = fitted.areaEsd;
      peak.group = static_cast<int>(records.size());
      peak.converged = record.fit.converged;
      peak.reducedChiSquare = record.fit.reducedChiSquare;
      peak.relativeMisfit = record.fit.relativeMisfit;
      if (!usable(peak.line, search.x[first], search.x[last])) peak.line.area = 0;
      else addLineToModel(model, search.x, peak.line, search.doublet, +1);
    }
    records.push_back(std::move(record));
  }
  return records;
}

struct PruneCounts {
  int insignificant = 0, merged = 0, companions = 0;
};

// Drops what the fit has shown not to be a peak: no area, not significant, a spike narrower
// than the step or far narrower than the strong peaks, a hump far wider than any peak, a line that is the Kα2 of another, or a
// second line on the same spot.
void prune(const Search& search, std::vector<SearchPeak>& peaks, double step, PruneCounts& counts) {
  std::vector<SearchPeak> kept;
  for (const auto& peak : peaks) {
    const auto& line = peak.line;
    const double guess = widthGuess(search, line.position);
    const bool plausible = line.area > 0 && line.fwhm > std::max(step, 0.4 * guess) && line.fwhm < 8 * guess + 4 * step;
    // The halves of a split peak passed their own test (splitWidePeaks); their areas are correlated.
    const double needed = peak.fromSplit ? 3.0 : search.options.keepSignificance;
    if (!plausible || peak.significance() < needed) {
      ++counts.insignificant;
      continue;
    }
    kept.push_back(peak);
  }
  std::sort(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.line.area > b.line.area; });
  std::vector<SearchPeak> result;
  for (const auto& peak : kept) {
    bool absorbed = false;
    for (auto& stronger : result) {
      const double closeness = 0.3 * std::min(stronger.line.fwhm, peak.line.fwhm);
      const double second = kAlpha2Position(search.doublet, stronger.line.position);
      if (std::fabs(stronger.line.position - peak.line.position) < closeness) {
        stronger.line.area += peak.line.area;
        ++counts.merged;
        absorbed = true;
      } else if (second > 0 && std::fabs(second - peak.line.position) < closeness) {
        ++counts.companions;
        absorbed = true;
      }
      if (absorbed) break;
    }
    if (!absorbed) result.push_back(peak);
  }
  std::sort(result.begin(), result.end(), [](auto& a, auto& b) { return a.line.position < b.line.position; });
  peaks.swap(result);
}

// A peak far wider than the width curve may be two: fitted as a pair over its own stretch
// (its neighbours held as they are), the pair is kept when χ² falls clearly (the gain is the
// significance test for the three more parameters) and each half stands at 3 e.s.d. (the
// areas of a close pair are strongly correlated, so each alone is less certain than their
// sum). The final fit of all groups then refines the pairs with their neighbours.
int splitWidePeaks(const Search& search, std::vector<SearchPeak>& peaks, const GroupFitSettings& settings) {
  if (!settings.widthPrior.valid) return 0;
  std::vector<double> model(search.x.size(), 0.0);
  for (const auto& peak : peaks) addLineToModel(model, search.x, peak.line, search.doublet, +1);
  int splits = 0;
  std::vector<SearchPeak> added;
  for (auto& peak : peaks) {
    const double expected = settings.widthPrior.fwhmAt(peak.line.position);
    if (peak.fromSplit || peak.freeFwhm < 1.1 * expected || peak.significance() < 2 * search.options.significance)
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

double backgroundSigmaNear(const Search& search, const ProfileLine& line) {
  long first = indexAtOrAfter(search.x, line.position - 3 * line.fwhm);
  long last = indexAtOrAfter(search.x, line.position + 3 * line.fwhm);
  const long n = static_cast<long>(search.x.size());
  first = std::clamp(first, 0L, n - 1);
  last = std::clamp(last, first, n - 1);
  return *std::min_element(search.sigma.begin() + first, search.sigma.begin() + last + 1);
}

PeakFlag flagOf(const Search& search, const std::vector<SearchPeak>& peaks, std::size_t i) {
  const auto& peak = peaks[i];
  const auto& line = peak.line;
  const auto& options = search.options;
  const double height = line.area * heightPerArea(line.fwhm, line.eta);
  double nearest = INFINITY;
  bool onFlank = false;
  for (std::size_t k = 0; k < peaks.size(); ++k) {
    if (k == i) continue;
    const auto& other = peaks[k].line;
    const double distance = std::fabs(other.position - line.position);
    nearest = std::min(nearest, distance);
    // A small peak on the flank of a far stronger one may be the flank's own shape (the
    // asymmetry of low-angle laboratory peaks, which a symmetric profile cannot follow).
    const double otherHeight = other.area * heightPerArea(other.fwhm, other.eta);
    onFlank = onFlank || (distance < 3 * other.fwhm && height < 0.15 * otherHeight);
  }
  const bool badShape = peak.reducedChiSquare > options.poorFitChiSquare && peak.relativeMisfit > options.poorFitMisfit;
  if (!peak.converged || badShape || peak.positionEsd > 0.2 * line.fwhm) return PeakFlag::PoorFit;
  if ((peak.fromSplit && nearest < 0.8 * line.fwhm) || nearest < 0.5 * line.fwhm ||
      peak.positionEsd > 0.25 * nearest || peak.widerThanCurve || onFlank)
    return PeakFlag::Unresolved;
  if (height < options.significance * backgroundSigmaNear(search, line) || peak.significance() < options.significance)
    return PeakFlag::Weak;
  return PeakFlag::None;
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
  Search search{scan.twoTheta, scan.counts, pointSigmas(scan, result.notes), {}, doubletOf(radiation), 0, 0,
                options, result.notes};
  const auto& x = scan.twoTheta;
  const long n = static_cast<long>(x.size());
  const double step = medianStep(x);

  // Scales from the strongest peak: the smoothing window about one FWHM, the background
  // window about two widths of a peak's foot, the doublet's splitting included.
  const double widthPoints = typicalPeakWidthInPoints(scan.counts);
  const int baseHalfWidth = std::clamp(static_cast<int>(std::lround(widthPoints / 2)), 2, 50);
  const auto firstSmooth = smoothed(scan.counts, std::vector<int>(n, baseHalfWidth));
  const long top = std::max_element(firstSmooth.begin(), firstSmooth.end()) - firstSmooth.begin();
  search.widthAtStrongest = widthPoints * step;
  search.strongestTwoTheta = x[top];
  std::vector<int> window(n), halfWidth(n);
  for (long i = 0; i < n; ++i) {
    const double width = widthGuess(search, x[i]);
    const double foot = 2 * (width + doubletSplitting(search.doublet, x[i]));
    window[i] = std::clamp(static_cast<int>(std::ceil(foot / step)), 2, static_cast<int>(n / 4));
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
    const int splits = splitWidePeaks(search, peaks, settings);
    // Clipped from the scan itself, the background rose under the long tails of strong peaks;
    // clipped again from the scan less the fitted profiles, it no longer counts them twice.
    std::vector<double> rest = scan.counts;
    for (const auto& peak : peaks) addLineToModel(rest, x, peak.line, search.doublet, -1);
    search.background = snipBackground(smoothed(rest, halfWidth), window);
    centreOnNoise(rest, search.sigma, search.background, *std::max_element(window.begin(), window.end()),
                  static_cast<int>(std::ceil(2 * widthPoints)));
    records = fitAllGroups(search, peaks, settings);
    for (auto& peak : peaks)
      peak.widerThanCurve = curve.valid && !peak.fromSplit && peak.freeFwhm > 1.25 * curve.fwhmAt(peak.line.position);
    prune(search, peaks, step, pruned);
    if (splits > 0) result.notes.push_back(format("%d peak(s) wider than the width curve fitted as pairs", splits));
  }

  if (static_cast<int>(peaks.size()) > options.maximumPeaks) {
    std::sort(peaks.begin(), peaks.end(), [](auto& a, auto& b) { return a.line.area > b.line.area; });
    result.notes.push_back(format("only the %d strongest of %zu peaks kept", options.maximumPeaks, peaks.size()));
    peaks.resize(options.maximumPeaks);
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

  if (result.peaks.empty()) result.notes.push_back("no peak stands out of the noise");
  else
    result.notes.push_back(format("%zu peaks found: %d weak, %d unresolved, %d poorly fitted", result.peaks.size(),
                                  flagged[int(PeakFlag::Weak)], flagged[int(PeakFlag::Unresolved)],
                                  flagged[int(PeakFlag::PoorFit)]));
  if (search.doublet.present && companions + pruned.companions > 0)
    result.notes.push_back(format("%d Kα2 companion(s) fitted with their Kα1 lines, not reported as peaks",
                                  companions + pruned.companions));
  if (pruned.insignificant > 0)
    result.notes.push_back(format("%d candidate(s) dropped: not significant after the fit", pruned.insignificant));
  if (curve.valid)
    result.notes.push_back(format("widths FWHM² = %.4g tan²θ %+.4g tanθ %+.4g (deg²) from %d strong peaks",
                                  curve.u, curve.v, curve.w, curve.peaksUsed));
  else if (!result.peaks.empty())
    result.notes.push_back("too few strong peaks for a width curve: each width fitted freely");
  return result;
}

}  // namespace kavri::peaks
