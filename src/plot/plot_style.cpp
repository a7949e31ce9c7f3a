// The look of the stick plot: colours that stay apart in colour-blind sight and in black and white, line styles, type.
#include "plot/plot_style.h"

namespace kavri::plot {

Attributes strokeOf(const LineStyle& style) {
  Attributes attributes{{"stroke", style.colour}, {"stroke-width", number(style.width)}};
  if (style.dashes != nullptr) attributes.emplace_back("stroke-dasharray", style.dashes);
  return attributes;
}

Attributes markerOf(double x, double y) {
  return {{"cx", number(x)},     {"cy", number(y)}, {"r", number(markerRadius)}, {"fill", "#ffffff"},
          {"stroke", unindexedStyle.colour}, {"stroke-width", "1.5"}};
}

Attributes inkOf(Ink ink) {
  switch (ink) {
    case Ink::frame:
      return {{"stroke", "#000000"}, {"stroke-width", "1"}};
    case Ink::grid:
      return {{"stroke", "#e4e4e4"}, {"stroke-width", "1"}, {"fill", "none"}};
    case Ink::strip:
      return {{"fill", "#eef4fa"}, {"stroke", "none"}};
    case Ink::box:
      return {{"fill", "none"}, {"stroke", "#000000"}, {"stroke-width", "0.8"}};
    case Ink::zero:
      return {{"stroke", "#777777"}, {"stroke-width", "1"}, {"stroke-dasharray", "3 3"}};
    default:
      return {{"fill", "#000000"}};
  }
}

Attributes textStyleOf(TextRole role) {
  switch (role) {
    case TextRole::title:
      return {{"font-size", "17"}, {"font-weight", "bold"}, {"fill", "#000000"}};
    case TextRole::captionHead:
      return {{"font-size", "13.5"}, {"font-weight", "bold"}, {"fill", "#000000"}};
    case TextRole::number:
      return {{"font-size", "11.5"}, {"fill", "#222222"}};
    case TextRole::hkl:
      return {{"font-size", number(labelFontSize)}, {"fill", "#000000"}};
    case TextRole::unindexedLabel:
      return {{"font-size", number(labelFontSize)}, {"fill", unindexedStyle.colour}, {"font-style", "italic"}};
    default:  // about, legend, caption, axis title
      return {{"font-size", number(legendFontSize)}, {"fill", "#222222"}};
  }
}

double textWidth(std::string_view text, double fontSize) {
  int characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return 0.55 * fontSize * characters;
}

}  // namespace kavri::plot
