// Writing a data set in the card format, as the search reads it, from a peak list and its statements.
#include "input/data_set_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "input/field_text.h"
#include "input/shown_text.h"

namespace kavri::input {
namespace {

// Builds the card text from title, peaks and statements. The intensity scale is worked out apart,
// by intensityScaleFor, and handed to dataSetTextOf by the caller, who can thus keep it to convert
// intensities back.
constexpr std::size_t titleColumns = 80;
constexpr std::size_t valueCharacters = 15;

bool fits(double intensity) {
  // Rounded before the comparison, as the number is written: 9999.4 fits, 9999.5 becomes 10000 and
  // does not.
  const double rounded = std::round(intensity);
  return rounded >= smallestWholeIntensity && rounded <= largestWholeIntensity;
}

}  // namespace

double intensityScaleFor(const std::vector<ObservedPeak>& peaks) {
  double strongest = 0.0;
  bool allFit = true;
  for (const ObservedPeak& p : peaks) {
    if (!p.intensity) continue;
    allFit = allFit && fits(*p.intensity);
    strongest = std::max(strongest, std::fabs(*p.intensity));
  }
  // One misfit scales all peaks, which keeps their ratios: with a strongest of 25000 the factor is
  // 0.04, and 500 becomes 20.
  return allFit || strongest == 0.0 ? 1.0 : relativeIntensityScale / strongest;
}

std::string dataSetTextOf(const std::string& title, const std::vector<ObservedPeak>& peaks, double intensityScale,
                          const std::vector<CardStatement>& statements) {
  // The search writes the title into NAME.long and NAME.short: a terminal
  // showing them must not act on control characters of a peak list's comment.
  std::string shownTitle = title;
  std::replace(shownTitle.begin(), shownTitle.end(), '\t', ' ');
  shownTitle = shownText(shownTitle);
  std::string text = shownTitle.substr(0, std::min(shownTitle.size(), titleColumns));
  text += "\n";
  for (const ObservedPeak& p : peaks) {
    text += "  " + shortestDecimal(p.position);
    if (p.intensity) {
      char whole[32];
      std::snprintf(whole, sizeof whole, "  %.0f", std::round(*p.intensity * intensityScale));
      text += whole;
    }
    text += "\n";
  }
  text += "\n";
  for (const std::string& line : cardLinesOf(statements)) text += line + "\n";
  return text;
}

std::string cardRealValue(double value) {
  std::string text = shortestDecimal(value);
  // Decimals are dropped until the text fits: 1234567.123456789 has 17 characters and ends as
  // 1234567.1234568 with 7 decimals.
  for (int decimals = 9; text.size() > valueCharacters && decimals >= 0; --decimals) {
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.*f", decimals, value);
    text = rounded;
  }
  if (text.find('.') == std::string::npos) text += ".";
  return text;
}

}  // namespace kavri::input
