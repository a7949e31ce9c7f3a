// The settings `kavri index` gives the search where the data set does not set them.
#include "passes/index_defaults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace kavri::passes {
namespace {

constexpr double referenceWavelength = 1.5406;

// A real in the card language (digits with one point, no exponent), to
// three significant digits: the tolerances are not known better.
std::string cardReal(double value) {
  char text[32];
  const int decimals = std::max(1, 2 - static_cast<int>(std::floor(std::log10(value))));
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  return s;
}

}  // namespace

std::vector<input::CardStatement> indexDefaultCards(double wavelength) {
  const double ratio = wavelength / referenceWavelength;
  const double scale = ratio * ratio;
  return {
      {"D1", cardReal(0.0002 * scale)}, {"D2", cardReal(0.0004 * scale)}, {"SSQTL", cardReal(0.05 * scale)},
      {"THS", "5"},                     {"MK3", "3"},                     {"MK4", "3"},
      {"MS3", "4"},                     {"MS4", "5"},
  };
}

}  // namespace kavri::passes
