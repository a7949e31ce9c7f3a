// The look of the stick plot: colours that stay apart in colour-blind sight and in black and white, line styles, type.
#pragma once

#include <string_view>

#include "plot/markup_writer.h"

namespace kavri::plot {

// Okabe & Ito's palette (black, blue, vermillion) keeps the three kinds of
// line apart for every common colour vision; the dashes and the open
// circle keep the unindexed lines apart in a grey print as well.
struct LineStyle {
  const char* colour;
  double width;
  const char* dashes;  // nullptr for a solid line
};
inline constexpr LineStyle indexedStyle{"#000000", 1.6, nullptr};
inline constexpr LineStyle unindexedStyle{"#D55E00", 1.8, "5 2.5"};
inline constexpr LineStyle calculatedStyle{"#0072B2", 1.2, nullptr};

inline constexpr const char* fontFamily = "DejaVu Sans, Verdana, Helvetica, Arial, sans-serif";
inline constexpr double legendFontSize = 12.5;
inline constexpr double labelFontSize = 10.0;   // the hkl over the sticks
inline constexpr double labelSpacing = 11.5;    // pixels between two labels at least
inline constexpr int maxHklLabels = 24;
inline constexpr double markerRadius = 3.2;     // the circle over an unindexed line
inline constexpr double residualDotRadius = 2.6;
inline constexpr double minimumStickHeight = 3.0;  // the weakest line stays visible

enum class Ink { frame, grid, strip, box, zero, residual };
enum class TextRole { title, about, legend, captionHead, caption, number, axisTitle, hkl, unindexedLabel };

// Presentation attributes rather than a style sheet: an SVG inside an HTML
// page then neither takes nor gives styles, and every renderer reads them.
Attributes strokeOf(const LineStyle& style);
Attributes markerOf(double x, double y);
Attributes inkOf(Ink ink);
Attributes textStyleOf(TextRole role);  // the font size first, then the rest
double fontSizeOf(TextRole role);

// A width estimate for laying out a line of text: DejaVu Sans averages
// about 0.55 of the font size per character in these captions (bold about 0.62).
double textWidth(std::string_view text, double fontSize);

}  // namespace kavri::plot
