// The I fields against std::to_chars right-justified, over random integers and widths.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <random>
#include <string>

#include "report/report_format.h"

namespace kavri {
namespace {

std::string integerFromToChars(int value, int width) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string digits(buffer, result.ptr);
  if (static_cast<int>(digits.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
}

TEST(IntegerField, MatchesToCharsOverRandomIntegersAndWidths) {
  std::mt19937 random(1616);
  std::uniform_int_distribution<int> widths(0, 40);
  std::uniform_int_distribution<int> digitCounts(0, 10);
  const int extremes[] = {0, 1, -1, 9, 10, 99, 100, -100, INT_MAX, INT_MIN, INT_MIN + 1};
  for (int i = 0; i < 30000; ++i) {
    int value = 0;
    if (i < static_cast<int>(std::size(extremes))) {
      value = extremes[i];
    } else {
      // Every number of digits equally often, either sign.
      const int digits = digitCounts(random);
      long long magnitude = 0;
      for (int d = 0; d < digits; ++d) magnitude = magnitude * 10 + static_cast<long long>(random() % 10);
      if (magnitude > INT_MAX) magnitude %= INT_MAX;
      value = static_cast<int>(random() % 2 ? magnitude : -magnitude);
    }
    const int width = widths(random);
    const std::string format = "I" + std::to_string(width);
    ASSERT_EQ(renderFormat(format, {value}).at(0), integerFromToChars(value, width)) << value << " in " << format;
    // A field after others on the line, where a wide one takes the general path.
    ASSERT_EQ(renderFormat(R"(" x" )" + format + " I33", {value, value}).at(0),
              " x" + integerFromToChars(value, width) + integerFromToChars(value, 33))
        << value;
  }
}

}  // namespace
}  // namespace kavri
