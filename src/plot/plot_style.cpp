// The look of the stick plot: colours that stay apart in colour-blind sight and in black and white, line styles, type.
#include "plot/plot_style.h"

namespace kavri::plot {

// Translates the style constants and the Ink and TextRole values into attribute lists that can go
// straight to MarkupWriter. Numbers pass through number() and so carry at most one decimal.
// textStyleOf() takes its size from fontSizeOf(), the same source that callers can use with
// textWidth() to measure the text.
Attributes strokeOf(const LineStyle& style) {
  Attributes attributes{{"stroke", style.colour}, {"stroke-width", number(style.width)}};
  // A null dash pattern must leave the attribute out, since a std::string cannot be built from a
  // null pointer.
  if (style.dashes != nullptr) attributes.emplace_back("stroke-dasharray", style.dashes);
  return attributes;
}

Attributes markerOf(double x, double y) {
  // The white fill hides what was drawn beneath the circle, so it reads as open.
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
    // Residual dots end up here, as would any new Ink value without a case of its own.
    default:
      return {{"fill", "#000000"}};
  }
}

double fontSizeOf(TextRole role) {
  switch (role) {
    case TextRole::title:
      return 17.0;
    case TextRole::captionHead:
      return 13.5;
    case TextRole::number:
      return 11.5;
    case TextRole::hkl:
    case TextRole::unindexedLabel:
      return labelFontSize;
    default:  // about, legend, caption, axis title
      return legendFontSize;
  }
}

Attributes textStyleOf(TextRole role) {
  // The size stays first in the list, as the header promises; the cases below append to it.
  Attributes style{{"font-size", number(fontSizeOf(role))}};
  switch (role) {
    case TextRole::title:
    case TextRole::captionHead:
      style.insert(style.end(), {{"font-weight", "bold"}, {"fill", "#000000"}});
      break;
    case TextRole::hkl:
      style.emplace_back("fill", "#000000");
      break;
    case TextRole::unindexedLabel:
      style.insert(style.end(), {{"fill", unindexedStyle.colour}, {"font-style", "italic"}});
      break;
    default:
      style.emplace_back("fill", "#222222");
  }
  return style;
}

double textWidth(std::string_view text, double fontSize) {
  int characters = 0;
  // UTF-8 continuation bytes are not counted: "2θ" has three bytes but counts as 2, which at size
  // 12.5 gives 13.75 pixels.
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return 0.55 * fontSize * characters;
}

}  // namespace kavri::plot
