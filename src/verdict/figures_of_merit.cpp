// De Wolff's M(20) and Smith & Snyder's F(20) of a lattice fit.
#include "verdict/figures_of_merit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavri::verdict {
namespace {

// Figures of a fit that leaves no discrepancy are unbounded; they are held
// at a large finite value so that they can be ranked and written.
constexpr double largestFigure = 1e6;

double bounded(double numerator, double denominator) {
  if (!(denominator > 0.0)) return largestFigure;
  return std::min(largestFigure, numerator / denominator);
}

}  // namespace

MeritFigures meritFiguresOf(const ObservedData& data, const LatticeFit& fit) {
  MeritFigures figures;
  const int total = static_cast<int>(std::min(data.lines.size(), fit.matches.size()));
  figures.lines = std::min(total, meritLineCount);
  if (figures.lines == 0) return figures;

  double sumDeltaQ = 0.0, sumDeltaTwoTheta = 0.0;
  int indexed = 0;
  for (int i = 0; i < total; ++i) {
    const LineMatch& m = fit.matches[i];
    if (!m.indexed) {
      ++figures.unindexedAll;
      if (i < figures.lines) ++figures.unindexedInFirst;
      continue;
    }
    if (i >= figures.lines) continue;
    const double corrected = fit.scale().corrected(data.lines[i].twoTheta);
    sumDeltaQ += std::fabs(qOfTwoTheta(corrected, data.wavelength) - m.qCalc);
    sumDeltaTwoTheta += std::fabs(m.deltaTwoTheta);
    ++indexed;
  }
  const ObservedLine& last = data.lines[figures.lines - 1];
  const LineMatch& lastMatch = fit.matches[figures.lines - 1];
  double qLast = qOfTwoTheta(fit.scale().corrected(last.twoTheta), data.wavelength);
  // Up to Q_N, the larger of the observed and the calculated Q of line N:
  // the reflection that indexes line N counts even when it lies a little
  // above the observed position.
  if (lastMatch.indexed) qLast = std::max(qLast, lastMatch.qCalc);
  int possible = 0;
  for (const CalculatedLine& line : fit.calculated) {
    if (line.q <= qLast) ++possible;
  }
  figures.calculatedLines = possible;
  figures.possibleLines = possible;
  if (indexed == 0 || possible == 0) return figures;
  figures.meanDeltaQ = sumDeltaQ / indexed;
  figures.meanDeltaTwoTheta = sumDeltaTwoTheta / indexed;
  figures.M = bounded(qLast, 2.0 * figures.meanDeltaQ * possible);
  figures.F = bounded(figures.lines, figures.meanDeltaTwoTheta * possible);
  return figures;
}

}  // namespace kavri::verdict
