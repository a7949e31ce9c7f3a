// Numbers as crystallographers write them: a value with its standard uncertainty in parentheses.
#include "output/value_format.h"

#include <cmath>
#include <cstdio>

namespace kavri::output {

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string withUncertainty(double value, double uncertainty, int decimalsWithout) {
  if (!(uncertainty > 0.0) || !std::isfinite(uncertainty)) return fixed(value, decimalsWithout);
  int decimals = -static_cast<int>(std::floor(std::log10(uncertainty)));
  long digits = std::lround(uncertainty * std::pow(10.0, decimals));
  if (digits < 2) {  // 1.0 to 1.9 units: keep a second digit
    ++decimals;
    digits = std::lround(uncertainty * std::pow(10.0, decimals));
  }
  if (decimals < 0) {
    // Uncertainties of a unit or more are written whole.
    decimals = 0;
    digits = std::lround(uncertainty);
  }
  return fixed(value, decimals) + "(" + std::to_string(digits) + ")";
}

}  // namespace kavri::output
