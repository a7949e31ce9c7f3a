// The passes over a search's groups of peaks: grouping, fitting every group, and dropping what is not a peak.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "peaks/search_state.h"

namespace kavri::peaks {

namespace {

constexpr double degree = std::numbers::pi / 180;
constexpr int largestGroup = 6;

}  // namespace

double medianStep(const std::vector<double>& x) {
  std::vector<double> steps;
  for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(x[i] - x[i - 1]);
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  return steps[steps.size() / 2];
}

// Before any fit: the strongest peak's width, growing with 1/cos θ (a crude size broadening),
// at most five-fold.
double widthGuess(const Search& search, double twoTheta) {
  const double growth = std::cos(search.typicalWidthTwoTheta / 2 * degree) / std::cos(twoTheta / 2 * degree);
  return search.typicalWidth * std::clamp(growth, 0.5, 5.0);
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
  return std::isfinite(line.position) && std::isfinite(line.area) && std::isfinite(line.fwhm) && line.position >= low &&
         line.position <= high && line.area > 0;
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
    GroupRecord record{first, last, fitLines(search, lines, first, last, model, settings)};
    for (std::size_t m = 0; m < members.size(); ++m) {
      auto& peak = peaks[members[m]];
      const auto& fitted = record.fit.lines[m];
      peak.line = fitted.line;
      peak.positionEsd = fitted.positionEsd;
      peak.areaEsd = fitted.areaEsd;
      peak.fwhmEsd = fitted.fwhmEsd;
      peak.converged = record.fit.converged;
      peak.reducedChiSquare = record.fit.reducedChiSquare;
      peak.relativeMisfit = record.fit.relativeMisfit;
      if (!usable(peak.line, search.x[first], search.x[last]))
        peak.line.area = 0;
      else
        addLineToModel(model, search.x, peak.line, search.doublet, +1);
    }
    records.push_back(std::move(record));
  }
  return records;
}

// Drops what the fit has shown not to be a peak: no area, not significant, a spike narrower
// than the step or far narrower than the strong peaks, a hump far wider than any peak, a line that is the Kα2 of
// another, or a second line on the same spot.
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

}  // namespace kavri::peaks
