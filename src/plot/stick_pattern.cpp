// What the stick plot shows, in the unit of its axis: the observed lines, a candidate's calculated lines and residuals.
#include "plot/stick_pattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/candidate_text.h"

namespace kavri::plot {
namespace {

// Converts observed and calculated lines to one axis unit, either 2θ or d = 1/√Q. positionAxisOf()
// fixes the range first; observedSticks() makes one stick per observed line, and
// candidatePattern() adds the candidate's indexing, residuals and calculated lines to those
// sticks. Positions that do not exist travel as 0 or -1, and the range checks drop them from the
// axis and from the calculated lines.
double dOfQ(double q) { return q > 0.0 ? 1.0 / std::sqrt(q) : 0.0; }

// The position of a reflection of the given Q on the observed scale; a
// negative value when it has none (beyond the limiting sphere).
double positionOfQ(double q, double zero, const verdict::ObservedData& data, bool dSpacing) {
  if (!(q > 0.0)) return -1.0;
  if (dSpacing) return dOfQ(q);
  const double twoTheta = verdict::twoThetaOfQ(q, data.wavelength);
  // The zero point shifts angles alone; the d branch above returns without it.
  return twoTheta < 0.0 ? -1.0 : twoTheta + zero;
}

double observedPosition(const verdict::ObservedLine& line, bool dSpacing) {
  return dSpacing ? dOfQ(line.q) : line.twoTheta;
}

double strongestIntensity(const verdict::ObservedData& data) {
  double strongest = 0.0;
  for (const verdict::ObservedLine& line : data.lines) {
    if (line.intensity && std::isfinite(*line.intensity)) strongest = std::max(strongest, *line.intensity);
  }
  return strongest;
}

// Heights from the intensities when every line has one.
std::vector<double> relativeHeights(const verdict::ObservedData& data) {
  std::vector<double> heights(data.lines.size(), 1.0);
  // One missing intensity gives all sticks full height. Past this test each intensity is present
  // and the strongest is above 0, so the division below is sound.
  if (!hasIntensities(data)) return heights;
  const double strongest = strongestIntensity(data);
  for (std::size_t i = 0; i < data.lines.size(); ++i) {
    // 250 beside a strongest line of 1000 gives 0.25; a negative intensity is raised to 0.
    heights[i] = std::clamp(*data.lines[i].intensity / strongest, 0.0, 1.0);
  }
  return heights;
}

}  // namespace

bool hasIntensities(const verdict::ObservedData& data) {
  for (const verdict::ObservedLine& line : data.lines) {
    if (!line.intensity || !std::isfinite(*line.intensity)) return false;
  }
  return !data.lines.empty() && strongestIntensity(data) > 0.0;
}

bool isDSpacingData(const verdict::ObservedData& data) {
  return data.unit == input::PositionUnit::dSpacing || data.unit == input::PositionUnit::inverseDSquared;
}

PositionAxis positionAxisOf(const verdict::ObservedData& data, const std::vector<const verdict::Candidate*>& shown) {
  PositionAxis axis;
  axis.dSpacing = isDSpacingData(data);
  // The range starts inverted, so it stays inverted, and is caught below, when no line has a
  // usable position.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  const auto include = [&](double position) {
    // Written as a negation so that NaN is dropped along with 0 and -1.
    if (!(position > 0.0) || !std::isfinite(position)) return;
    low = std::min(low, position);
    high = std::max(high, position);
  };
  for (const verdict::ObservedLine& line : data.lines) include(observedPosition(line, axis.dSpacing));
  if (!(low <= high)) {
    if (axis.dSpacing) axis.left = 10.0, axis.right = 1.0;
    return axis;
  }
  // The calculated lines reach just beyond the last observed line: only the
  // low-angle (large d) end widens.
  for (const verdict::Candidate* c : shown) {
    // Reads the first calculated line alone, so the list must start with the smallest Q for the
    // low-angle end to be right.
    if (c == nullptr || c->fit.calculated.empty()) continue;
    include(positionOfQ(c->fit.calculated.front().q, c->fit.zero, data, axis.dSpacing));
  }
  const double span = high - low;
  if (axis.dSpacing) {
    // The larger d goes to the left. Lines from d = 10 to 2 give a margin of max(0.32, 0.5) = 0.5
    // and an axis from 10.5 to 1.5.
    const double margin = std::max(0.04 * span, 0.05 * high);
    axis.left = high + margin;
    axis.right = std::max(0.0, low - margin);
  } else {
    // The floor of 1 degree keeps the axis from collapsing when there is a single line. Lines from
    // 6 to 60 get a margin of 2.16.
    const double margin = std::max(0.04 * span, 1.0);
    axis.left = std::max(0.0, low - margin);
    axis.right = std::min(180.0, high + margin);
  }
  return axis;
}

std::vector<Stick> observedSticks(const verdict::ObservedData& data, const PositionAxis& axis) {
  const std::vector<double> heights = relativeHeights(data);
  std::vector<Stick> sticks;
  for (std::size_t i = 0; i < data.lines.size(); ++i) {
    Stick stick;
    stick.number = data.lines[i].number;
    stick.position = observedPosition(data.lines[i], axis.dSpacing);
    stick.height = heights[i];
    sticks.push_back(stick);
  }
  return sticks;
}

CandidatePattern candidatePattern(const verdict::ObservedData& data, const verdict::Candidate& candidate,
                                  const PositionAxis& axis) {
  CandidatePattern pattern;
  pattern.sticks = observedSticks(data, axis);
  const std::vector<verdict::LineMatch>& matches = candidate.fit.matches;
  // Matches pair with observed lines by index, so both lists must share one order; lines beyond
  // the end of the matches stay unindexed.
  for (std::size_t i = 0; i < pattern.sticks.size() && i < matches.size(); ++i) {
    Stick& stick = pattern.sticks[i];
    const verdict::LineMatch& match = matches[i];
    stick.indexed = match.indexed;
    if (!match.indexed) continue;
    stick.hkl = hklText(match);
    // In d the difference is formed from the two Q values, since the match carries its deviation
    // in 2θ.
    stick.residual = axis.dSpacing ? dOfQ(data.lines[i].q) - dOfQ(match.qCalc) : match.deltaTwoTheta;
  }
  const double low = std::min(axis.left, axis.right), high = std::max(axis.left, axis.right);
  for (const verdict::CalculatedLine& line : candidate.fit.calculated) {
    const double position = positionOfQ(line.q, candidate.fit.zero, data, axis.dSpacing);
    // An axis from positionAxisOf() never goes below 0, so the -1 of a line without a position is
    // dropped here.
    if (position >= low && position <= high) pattern.calculated.push_back(position);
  }
  return pattern;
}

}  // namespace kavri::plot
