// The Kα1 and Kα2 lines of the usual X-ray tube anodes, to fill in what a scan's header leaves out.
#include "scan/tube_lines.h"

#include <cmath>
#include <string>

namespace kavri::scan {
namespace {

// Looks up rows of the tubeLines table, by anode name or by wavelength. Names on both sides go
// through lower(), which also drops blanks, tabs and double quotes, so a quoted "Cu" from a header
// still matches. The wavelength searches return the first row within their margin, and each lookup
// gives nullopt when no row fits.
std::string lower(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '"') continue;
    result.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return result;
}

}  // namespace

std::optional<TubeLines> tubeNamed(std::string_view anode) {
  static constexpr const char* longNames[][2] = {{"copper", "Cu"}, {"cobalt", "Co"}, {"molybdenum", "Mo"},
                                                 {"iron", "Fe"},   {"chromium", "Cr"}, {"silver", "Ag"}};
  std::string name = lower(anode);
  for (const auto& pair : longNames) {
    if (name == pair[0]) name = lower(pair[1]);
  }
  for (const TubeLines& tube : tubeLines) {
    if (name == lower(tube.anode)) return tube;
  }
  return std::nullopt;
}

std::optional<TubeLines> tubeOfAlpha1(double wavelength) {
  for (const TubeLines& tube : tubeLines) {
    if (std::fabs(wavelength - tube.alpha1) <= 0.001) return tube;
  }
  return std::nullopt;
}

std::optional<TubeLines> tubeOfMeanAlpha(double wavelength) {
  for (const TubeLines& tube : tubeLines) {
    // For Cu the mean is (2 × 1.5405981 + 1.5444260) / 3 = 1.541874, so 1.5418 is 0.00007 away and
    // matches.
    if (std::fabs(wavelength - (2.0 * tube.alpha1 + tube.alpha2) / 3.0) <= 0.0003) return tube;
  }
  return std::nullopt;
}

}  // namespace kavri::scan
