// De Wolff's M(N) and Smith & Snyder's F(N) over one range of the indexed-line listing.
#include "evaluate/figures_of_merit.h"

#include <climits>
#include <limits>

namespace kavri {

namespace {

// A figure of merit far beyond any real one (a nearly perfect fit) must not
// overflow the integer it is kept in.
int roundedMerit(float value) {
  constexpr float largestExact = 2147483520.0f;  // the largest float below 2³¹
  if (!(value < largestExact)) return INT_MAX;
  return static_cast<int>(value + 0.5f);
}

}  // namespace

FigureOfMerit computeFigureOfMerit(const MeritRange& range, int observedCount, ZeroTest zeroTest) {
  FigureOfMerit merit;
  if (range.indexedLines == 0) return merit;
  const float n = static_cast<float>(range.indexedLines);
  const float epsilon = range.sumDeltaSinSquared / n;
  const float meanTwoTheta = range.sumDeltaTwoTheta / n;
  const float calculated = static_cast<float>(range.calculatedLines);
  const float tested = zeroTest == ZeroTest::onSinSquared ? epsilon : meanTwoTheta;
  if (calculated * tested == 0.0f) return merit;

  merit.computed = 1;
  merit.epsilon = epsilon;
  merit.meanDeltaTwoTheta = meanTwoTheta;
  merit.M = roundedMerit(range.limit / (static_cast<float>(2 * range.calculatedLines) * epsilon));
  // The 2θ values are rounded to single precision, so their mean difference
  // can vanish while that of sin²θ does not: F is then unbounded, and its
  // field shows asterisks.
  const float denominator = calculated * meanTwoTheta;
  merit.F = denominator != 0.0f ? static_cast<float>(observedCount) / denominator : std::numeric_limits<float>::infinity();
  return merit;
}

}  // namespace kavri
