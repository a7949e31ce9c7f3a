// Splitting a line of a text scan into numbers: blanks, tabs, commas or semicolons between them.
#include "scan/number_tokens.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kavri::scan {

// Turns the fields of one line of a scan into doubles, refusing the line as soon as one field
// fails. numbersOfLine cuts at its separators and passes each field to numberToken, which parses
// with std::from_chars, so the C locale has no effect.
std::optional<double> numberToken(std::string_view token, bool decimalComma) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  if (token.empty()) return std::nullopt;
  // Outlives the branch below because token views it until from_chars has read it.
  std::string copy;
  if (decimalComma && token.find(',') != std::string_view::npos) {
    copy.assign(token);
    for (char& c : copy) {
      if (c == ',') c = '.';
    }
    token = copy;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  // Trailing text refuses the token: "12a" stops before the "a".
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::vector<double>> numbersOfLine(std::string_view line, bool decimalComma) {
  const std::string_view separators = decimalComma ? std::string_view(" \t;") : std::string_view(" \t,;");
  std::vector<double> numbers;
  std::size_t pos = 0;
  while ((pos = line.find_first_not_of(separators, pos)) != std::string_view::npos) {
    // The last field has no separator after it, so npos is cut to the line's length.
    const std::size_t end = std::min(line.find_first_of(separators, pos), line.size());
    const std::optional<double> value = numberToken(line.substr(pos, end - pos), decimalComma);
    if (!value) return std::nullopt;
    numbers.push_back(*value);
    pos = end;
  }
  // A blank line gives an empty vector, not nullopt.
  return numbers;
}

}  // namespace kavri::scan
