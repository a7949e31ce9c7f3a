// The extinction classes of a candidate's lattice, each judged on the observed lines and ranked.
#include "spacegroups/extinction_ranking.h"

#include <algorithm>
#include <cmath>

#include "spacegroups/setting_table.h"
#include "verdict/figures_of_merit.h"
#include "verdict/lattice_fit.h"

namespace kavri::spacegroups {
namespace {

// Judges an extinction class by taking the lattice's own fit, dropping the lines the class
// forbids, then matching and scoring again. rankExtinctionClasses must mark the special
// reflections before it groups the settings, because the grouping reads those marks. Each class
// then passes through judged, which gets its lines from allowedLines: one per position, from the
// first allowed reflection there, so a position remains while one of its reflections does. This
// relies on the set keeping equal positions next to each other. Sorting comes before classes with
// equal figures are cross-listed.
std::vector<verdict::CalculatedLine> allowedLines(const ReflectionSet& set, const std::vector<bool>& allowed) {
  std::vector<verdict::CalculatedLine> lines;
  int lastPosition = -1;
  for (std::size_t i = 0; i < set.reflections.size(); ++i) {
    const Reflection& r = set.reflections[i];
    if (!allowed[i] || r.position == lastPosition) continue;
    lines.push_back({r.q, r.h, r.k, r.l});
    lastPosition = r.position;
  }
  return lines;
}

RankedClass judged(const verdict::ObservedData& data, const verdict::LatticeFit& fit, const ReflectionSet& set,
                   ExtinctionClass extinction, const ExtinctionSettings& settings) {
  RankedClass ranked;
  verdict::LatticeFit classFit = fit;
  classFit.calculated = allowedLines(set, extinction.allowed);
  ranked.allowedPositions = static_cast<int>(classFit.calculated.size());

  // The candidate's zero point is kept, not refined again, so the classes differ only in their
  // allowed lines.
  classFit.matches = verdict::indexLines(data, classFit.calculated, fit.zero, settings.window);
  for (std::size_t i = 0; i < classFit.matches.size() && i < fit.matches.size(); ++i) {
    // A line the lattice itself leaves unindexed is no class's violation.
    if (fit.matches[i].indexed && !classFit.matches[i].indexed) ranked.violations.push_back(data.lines[i].number);
  }
  const verdict::MeritFigures merit = verdict::meritFiguresOf(data, classFit);
  ranked.M20 = merit.M;
  ranked.calculatedLines = merit.calculatedLines;
  ranked.extinction = std::move(extinction);
  return ranked;
}

bool sameFigures(const RankedClass& x, const RankedClass& y) {
  // The tolerance is relative above 1 and absolute below: 3e-8 for an M20 of 30, 1e-9 for 0.5.
  return x.violations.size() == y.violations.size() && x.calculatedLines == y.calculatedLines &&
         std::fabs(x.M20 - y.M20) <= 1e-9 * std::max(1.0, std::fabs(x.M20));
}

bool rankedBefore(const RankedClass& x, const RankedClass& y) {
  if (x.violations.size() != y.violations.size()) return x.violations.size() < y.violations.size();
  if (!sameFigures(x, y)) return x.M20 > y.M20;
  if (x.allowedPositions != y.allowedPositions) return x.allowedPositions > y.allowedPositions;
  return x.extinction.symbol < y.extinction.symbol;
}

}  // namespace

ExtinctionRanking rankExtinctionClasses(const verdict::ObservedData& data, const verdict::Candidate& candidate,
                                        const ExtinctionSettings& settings) {
  ExtinctionRanking ranking;
  const verdict::LatticeFit& fit = candidate.fit;
  // Matches must run parallel to the lines, since judged uses a match's index to look up the
  // line's number.
  if (fit.calculated.empty() || fit.matches.size() != data.lines.size()) return ranking;
  const std::vector<FittingSetting>& table = fittingSettings(fit.system, fit.centring);
  if (table.empty()) return ranking;
  ReflectionSet set = reflectionsUpTo(fit.reciprocalMetric, fit.centring, fit.calculated.back().q);
  // The set is also empty when the cell has too many reflections, and the ranking then stays
  // unjudged.
  if (set.reflections.empty()) return ranking;
  for (Reflection& r : set.reflections) r.special = fixedByHolohedry(fit.system, r.h, r.k, r.l);
  ranking.reflections = static_cast<int>(set.reflections.size());
  for (ExtinctionClass& c : extinctionClassesOf(table, set, fit.cell)) {
    ranking.classes.push_back(judged(data, fit, set, std::move(c), settings));
  }
  std::stable_sort(ranking.classes.begin(), ranking.classes.end(), rankedBefore);
  // Done after the sort, so the names are listed in rank order.
  for (RankedClass& x : ranking.classes) {
    for (const RankedClass& y : ranking.classes) {
      if (&x != &y && sameFigures(x, y)) x.indistinguishableFrom.push_back(y.extinction.symbol);
    }
  }
  return ranking;
}

}  // namespace kavri::spacegroups
