// The observed diffraction lines of the data set in use.
#pragma once

#include <string>

namespace kavri {

constexpr int maxObservedLines = 100;
constexpr int maxTestLines = 20;

// The smallest sin²θ a line may have: θ = 10⁻⁵ rad, 2θ about 0.001°, far
// below what any diffractometer resolves. Smaller values (a d-spacing of
// 10¹⁴ Å) give no angle to measure, and the products of two such
// coefficients underflow in single precision.
constexpr float smallestMeasurableSinSquare = 1.0e-10f;

// Line numbers are the user's line numbers, counted from 1, so every table
// here is indexed from 1 and its slot 0 is unused.
struct ObservedPattern {
  std::string title;  // first 80 characters of the title line, blank padded
  int lineCount = 0;  // N, the lines in use
  float sst[maxObservedLines + 1] = {};  // sin²θ (the values as read before conversion)
  int intensity[maxObservedLines + 1] = {};
  int hasIntensities = 0;

  // All lines after the higher-order adjustment, before the removal.
  int fullLineCount = 0;
  float fullSst[maxObservedLines + 1] = {};
  int fullIntensity[maxObservedLines + 1] = {};

  // Test lines 1..USE as sin²θ·100000 rounded; the screening counts compare these.
  int sstScaled[maxTestLines + 1] = {};
  int sstScaledLimit = 0;  // sstScaled(USE) + 60
};

}  // namespace kavri
