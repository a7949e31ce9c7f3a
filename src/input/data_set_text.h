// Writing a data set in the card format, as the search reads it, from a peak list and its statements.
#pragma once

#include <string>
#include <vector>

#include "input/card_statements.h"
#include "input/peak_list.h"

namespace kavri::input {

// The search's reader keeps the first four characters of an intensity.
inline constexpr double largestWholeIntensity = 9999.0;
inline constexpr double smallestWholeIntensity = -999.0;
// Intensities that do not fit are given to the search relative to this.
inline constexpr double relativeIntensityScale = 1000.0;

// 1 when every intensity fits the search's field when rounded, else the
// factor that brings the strongest to relativeIntensityScale.
double intensityScaleFor(const std::vector<ObservedPeak>& peaks);

// The title (its control characters escaped, cut to 80 columns), one line per peak (the position in full,
// the intensity times `intensityScale` rounded to a whole number), a blank
// line, and the cards.
std::string dataSetTextOf(const std::string& title, const std::vector<ObservedPeak>& peaks, double intensityScale,
                          const std::vector<CardStatement>& statements);

// A real value as the cards take it: fixed notation with a point, at most
// 15 characters.
std::string cardRealValue(double value);

}  // namespace kavri::input
