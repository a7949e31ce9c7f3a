// The observed lines in the verdict's terms: 2θ and Q = 1/d² in double precision.
#pragma once

#include <optional>
#include <vector>

#include "input/peak_list.h"

namespace kavri::verdict {

struct ObservedLine {
  int number = 0;           // from 1, in order of increasing angle
  double position = 0.0;    // as given, in the list's unit
  double twoTheta = 0.0;    // degrees
  double q = 0.0;           // 1/d², Å⁻²
  std::optional<double> intensity;
};

struct ObservedData {
  std::vector<ObservedLine> lines;  // sorted by angle
  double wavelength = 1.5405981;
  input::PositionUnit unit = input::PositionUnit::twoTheta;
  // The positions lie on a 2θ scale, so a zero (and a displacement) of that
  // scale can be refined: angles, or d-spacings of a stated wavelength.
  bool onTwoThetaScale = true;
  bool angleData() const { return input::isAngleUnit(unit); }
};

// Converts every peak with the list's wavelength. Peaks that give no
// diffraction angle (sin θ above 1, or not positive) are left out.
ObservedData observedDataOf(const input::PeakList& list);

// 2θ in degrees of a reflection with the given Q, or a negative value when
// it lies beyond the limiting sphere.
double twoThetaOfQ(double q, double wavelength);
double qOfTwoTheta(double twoTheta, double wavelength);

}  // namespace kavri::verdict
