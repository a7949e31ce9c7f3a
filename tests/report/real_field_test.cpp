// The F fields against a rendering from the full decimal expansion, over many random floats.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "report/report_format.h"

namespace kavri {
namespace {

// Fw.d as the renderer first wrote it: the float's exact decimal expansion
// (150 places hold every float) rounded up on the digit string when the
// first dropped digit is 5 or more, which for a magnitude is a tie away from
// zero; then the leading-zero and sign rules and the asterisks.
std::string realFromFullExpansion(float value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(static_cast<size_t>(width), '*');
  char buffer[256];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 150);
  const std::string exact(buffer, result.ptr);
  const size_t point = exact.find('.');
  std::string text = exact.substr(0, decimals == 0 ? point : point + 1 + static_cast<size_t>(decimals));
  if (exact[point + 1 + static_cast<size_t>(decimals)] >= '5') {
    size_t i = text.size();
    while (true) {
      if (i == 0) {
        text.insert(text.begin(), '1');
        break;
      }
      --i;
      if (text[i] == '.') continue;
      if (text[i] != '9') {
        ++text[i];
        break;
      }
      text[i] = '0';
    }
  }
  if (decimals == 0) text += '.';
  if (decimals > 0 && text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  if (std::signbit(value) && text.find_first_of("123456789") != std::string::npos) text.insert(0, "-");
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::string rendered(float value, int width, int decimals) {
  const std::string format = "F" + std::to_string(width) + "." + std::to_string(decimals);
  return renderFormat(format, {value}).at(0);
}

// Each family of floats in turn; every float is rendered in several fields.
struct FloatFamily {
  const char* name;
  float (*draw)(std::mt19937& random);
};

float anyFiniteFloat(std::mt19937& random) {
  float value;
  do value = std::bit_cast<float>(static_cast<std::uint32_t>(random())); while (!std::isfinite(value));
  return value;
}

// The magnitudes the reports print: lines, cells, volumes, figures of merit.
float reportMagnitude(std::mt19937& random) {
  std::uniform_real_distribution<float> mantissa(-10.0f, 10.0f);
  std::uniform_int_distribution<int> exponent(-7, 9);
  return mantissa(random) * std::pow(10.0f, static_cast<float>(exponent(random)));
}

// Values a few units in the last place from a decimal tie: n + 1/2 in units
// of 10^-d, for d up to 4 (the ties that are exact floats are among them).
float nearDecimalTie(std::mt19937& random) {
  std::uniform_int_distribution<int> whole(-100000, 100000);
  std::uniform_int_distribution<int> places(0, 4);
  std::uniform_int_distribution<int> ulps(-2, 2);
  const float tie = (static_cast<float>(whole(random)) + 0.5f) / std::pow(10.0f, static_cast<float>(places(random)));
  float value = tie;
  for (int step = ulps(random); step != 0; step += step > 0 ? -1 : 1) {
    value = std::nextafter(value, step > 0 ? INFINITY : -INFINITY);
  }
  return value;
}

// Exact binary fractions: every one of them a tie at some number of decimals.
float binaryFraction(std::mt19937& random) {
  std::uniform_int_distribution<int> numerator(-(1 << 20), 1 << 20);
  std::uniform_int_distribution<int> shift(0, 24);
  return std::ldexp(static_cast<float>(numerator(random)), -shift(random));
}

float subnormalOrTiny(std::mt19937& random) {
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x01000000u);
  const float value = std::bit_cast<float>(bits(random));
  return random() % 2 ? value : -value;
}

TEST(RealField, MatchesTheFullDecimalExpansionOverRandomFloats) {
  const FloatFamily families[] = {
      {"any finite float", anyFiniteFloat},
      {"report magnitudes", reportMagnitude},
      {"near a decimal tie", nearDecimalTie},
      {"binary fractions", binaryFraction},
      {"subnormal or tiny", subnormalOrTiny},
  };
  std::mt19937 random(16);
  std::uniform_int_distribution<int> widths(1, 24);
  std::uniform_int_distribution<int> decimalCounts(0, 12);
  for (const FloatFamily& family : families) {
    int mismatches = 0;
    for (int i = 0; i < 20000 && mismatches < 5; ++i) {
      const float value = family.draw(random);
      // The reports' own fields, then random ones, then more decimals than
      // 64 bits hold for larger values.
      const int fields[][2] = {{10, 6}, {7, 3}, {6, 0}, {8, 4}, {widths(random), decimalCounts(random)}, {40, 19},
                               {60, 25}, {32, 9}, {33, 9}};
      for (const auto& field : fields) {
        const std::string expected = realFromFullExpansion(value, field[0], field[1]);
        const std::string actual = rendered(value, field[0], field[1]);
        if (actual != expected) ++mismatches;
        EXPECT_EQ(actual, expected) << family.name << ": " << std::hexfloat << value << " in F" << field[0] << "."
                                    << field[1];
      }
    }
  }
}

TEST(RealField, LargestAndSmallestFloatsInWideFields) {
  const float values[] = {3.4028235e38f, -3.4028235e38f, 1.8446744e19f, 1.8446743e19f, 9.2233720e18f,
                          1.4e-45f,      -1.4e-45f,      1.1754942e-38f, 0.5f,         -0.0f};
  for (float value : values) {
    for (int decimals : {0, 1, 6, 19, 20, 45}) {
      EXPECT_EQ(rendered(value, 99, decimals), realFromFullExpansion(value, 99, decimals))
          << std::hexfloat << value << " to " << decimals << " decimals";
    }
  }
}

}  // namespace
}  // namespace kavri
