// The lines of a data-set file (2θ or d, intensity; CHOICE and WAVE cards) as simulation input.
#pragma once

#include <string>
#include <vector>

namespace kavri::simulation {

struct PatternLine {
  double twoTheta;   // Kα1, degrees
  double intensity;  // relative integrated intensity
};

struct PatternLines {
  std::string title;
  double wavelength = 1.5405981;  // Å, from WAVE= when given
  std::vector<PatternLine> lines;
};

// Reads the file; d-spacings (CHOICE=4) are turned into 2θ at the file's wavelength.
// Throws std::runtime_error naming the file and line for what it cannot read.
PatternLines readPatternLines(const std::string& path);

}  // namespace kavri::simulation
