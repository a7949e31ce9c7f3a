// What the stick plot shows, in the unit of its axis: the observed lines, a candidate's calculated lines and residuals.
#pragma once

#include <string>
#include <vector>

#include "verdict/candidate.h"
#include "verdict/observed_data.h"

namespace kavri::plot {

// 2θ in degrees for angle data (and for sin²θ, which the wavelength turns
// into angles); d in Å when the data were d-spacings or 1/d², with d
// decreasing to the right so that the lines stand in the same order.
struct PositionAxis {
  bool dSpacing = false;
  double left = 0.0, right = 90.0;  // axis values at the two ends
};

struct Stick {
  int number = 0;           // the observed line's number, from 1
  double position = 0.0;    // in the axis unit
  double height = 1.0;      // relative to the strongest line, 0 to 1; 1 for all when intensities are missing
  bool indexed = false;
  std::string hkl;          // empty when unindexed
  double residual = 0.0;    // observed − calculated in the axis unit (Δ2θ or Δd), indexed lines only
};

struct CandidatePattern {
  std::vector<Stick> sticks;        // every observed line
  std::vector<double> calculated;   // positions of the calculated lines on the axis
};

bool isDSpacingData(const verdict::ObservedData& data);

// Whether every line has an intensity, so that the sticks' heights mean something.
bool hasIntensities(const verdict::ObservedData& data);

// The axis for the observed lines and the calculated lines of the
// candidates shown (so that predicted lines below the first observed one,
// the mark of a wrong cell, stay in view), with a margin at both ends.
PositionAxis positionAxisOf(const verdict::ObservedData& data, const std::vector<const verdict::Candidate*>& shown);

// The observed lines alone, none indexed.
std::vector<Stick> observedSticks(const verdict::ObservedData& data, const PositionAxis& axis);

// The observed lines as the candidate indexes them, and its calculated
// lines (on the observed scale: the zero point included) within the axis.
CandidatePattern candidatePattern(const verdict::ObservedData& data, const verdict::Candidate& candidate,
                                  const PositionAxis& axis);

}  // namespace kavri::plot
