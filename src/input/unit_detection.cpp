// Telling 2θ from d by the values alone, for peak lists that do not say.
#include "input/unit_detection.h"

#include <algorithm>

#include "input/field_text.h"

namespace kavri::input {
namespace {

// The two ranges overlap from 3 to 50, so the values alone do not decide there; the direction
// does. 10, 20, 30 reads as 2θ and 30, 20, 10 as d.
constexpr double lowestTwoTheta = 3.0, highestTwoTheta = 160.0;
constexpr double smallestD = 0.5, largestD = 50.0;

std::string range(double first, double last) {
  return (first < last ? "rise from " : "fall from ") + shortestDecimal(first) + " to " + shortestDecimal(last);
}

}  // namespace

// The explanation is filled on every path, but the unit only in the two branches that accept a
// guess.
UnitGuess guessUnitOf(const std::vector<ObservedPeak>& peaks) {
  UnitGuess guess;
  const std::string ask = "; give the unit with --unit 2theta, theta, d, q, 1/d2 or sin2theta";
  // Two peaks are the least that show a direction. The early return also keeps front() and back()
  // below off an empty list.
  if (peaks.size() < 2) {
    guess.explanation = "one peak does not tell the unit of the positions" + ask;
    return guess;
  }
  // Only the two ends decide the direction, so 10, 40, 20 counts as rising. The extremes are taken
  // over all peaks, so one value out of range in the middle still prevents a guess.
  const double first = peaks.front().position, last = peaks.back().position;
  const auto [low, high] = std::minmax_element(peaks.begin(), peaks.end(), [](const ObservedPeak& a, const ObservedPeak& b) {
    return a.position < b.position;
  });
  const double min = low->position, max = high->position;
  const std::string values = "the values " + range(first, last);
  if (first < last && min >= lowestTwoTheta && max <= highestTwoTheta) {
    guess.unit = GivenUnit::twoTheta;
    guess.explanation = "positions read as 2θ in degrees: " + values + " (--unit says otherwise)";
  } else if (first > last && min >= smallestD && max <= largestD) {
    guess.unit = GivenUnit::dSpacing;
    guess.explanation = "positions read as d-spacings in Å: " + values + " (--unit says otherwise)";
  } else if (first < last && min >= smallestD && max <= largestD) {
    // Rising values that reach this branch start below 3, or the 2θ test would have taken them:
    // 1.2 to 4.5 is an example.
    guess.explanation = "cannot tell the unit of the positions: " + values +
                        ", like d-spacings in ascending order (d falls as the angle rises) but too small for 2θ" + ask;
  } else if (first > last && min >= lowestTwoTheta && max <= highestTwoTheta) {
    // Falling values that reach this branch have a maximum above 50, too large for the d test: 120
    // down to 20 is an example.
    guess.explanation = "cannot tell the unit of the positions: " + values + ", like 2θ in descending order" + ask;
  } else {
    guess.explanation = "cannot tell the unit of the positions: " + values +
                        ", neither rising 2θ (3 to 160) nor falling d (0.5 to 50 Å)" + ask;
  }
  return guess;
}

}  // namespace kavri::input
