// Reading the lines and the wavelength of a data-set file for the scan simulation.
#include "scan-simulation/pattern_lines.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace kavri::simulation {

namespace {

// Reads a data-set file in three parts: a title line, rows of position and intensity up to the
// first blank line, and cards after it. The rows are kept as read until the end of the file,
// because the cards that say whether they are d-spacings, and at which wavelength, come after
// them. Only then are they converted to 2θ.
double numberAfter(const std::string& card, const std::string& key) {
  const auto at = card.find(key);
  if (at == std::string::npos) return NAN;
  return std::strtod(card.c_str() + at + key.size(), nullptr);
}

}  // namespace

PatternLines readPatternLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  PatternLines result;
  std::getline(in, result.title);
  std::vector<std::pair<double, double>> values;
  std::string text;
  int lineNumber = 1;
  bool inCards = false, dSpacings = false;
  while (std::getline(in, text)) {
    ++lineNumber;
    if (!inCards) {
      if (text.find_first_not_of(" \t\r") == std::string::npos) {
        inCards = true;
        continue;
      }
      std::istringstream fields(text);
      double position, intensity;
      if (!(fields >> position >> intensity))
        throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": not a line 'position intensity'");
      values.emplace_back(position, intensity);
      continue;
    }
    if (text.find("CHOICE=4") != std::string::npos) dSpacings = true;
    // A missing key gives NaN and a key without a number gives 0; both leave the default
    // wavelength in place.
    const double wave = numberAfter(text, "WAVE=");
    if (std::isfinite(wave) && wave > 0) result.wavelength = wave;
  }
  for (auto [position, intensity] : values) {
    double twoTheta = position;
    if (dSpacings) {
      // Bragg's law: d = 3.1355 at 1.5406 Å gives sine 0.2457 and 2θ 28.44°. Spacings of half the
      // wavelength or less cannot diffract and are dropped.
      const double sine = result.wavelength / (2 * position);
      if (!(sine < 1)) continue;
      twoTheta = 2 * std::asin(sine) * 180 / std::numbers::pi;
    }
    result.lines.push_back({twoTheta, intensity});
  }
  if (result.lines.empty()) throw std::runtime_error(path + ": no lines");
  return result;
}

}  // namespace kavri::simulation
