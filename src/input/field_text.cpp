// The text of peak-list fields: numbers read as doubles and written back without losing a digit, case, blanks.
#include "input/field_text.h"

#include <charconv>
#include <cmath>

namespace kavri::input {
namespace {

// Cleans, tests and converts the text of single fields. numberInField trims a field, turns a
// decimal comma into a point and lets hasNumberForm check the spelling before from_chars converts
// it; shortestDecimal goes the other way. The functions share no state.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Sign, mantissa with one point, exponent: the form from_chars is then
// given, so that it never sees a hexadecimal or an infinity.
bool hasNumberForm(std::string_view text) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  int digits = 0;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    if (isDigit(text[pos])) {
      ++digits;
    } else if (text[pos] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A sign, a point or an exponent alone is no number: "-", "." and "e5" end here.
  if (digits == 0) return false;
  if (pos == text.size()) return true;
  if (text[pos] != 'e' && text[pos] != 'E') return false;
  ++pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const std::size_t exponentStart = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  // An exponent needs a digit and nothing after it, so "1e" and "1e5x" are refused.
  return pos > exponentStart && pos == text.size();
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  // The carriage return counts as a blank, so a line with a Windows ending trims clean.
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string replacedAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  std::size_t pos = 0;
  // The search goes on after the piece replaced, so inserted text is not searched again. `from`
  // must not be empty, or the position would never advance.
  for (std::size_t found; (found = text.find(from, pos)) != std::string_view::npos; pos = found + from.size()) {
    result.append(text.substr(pos, found - pos)).append(to);
  }
  return result.append(text.substr(pos));
}

std::optional<double> numberInField(std::string_view field, bool decimalComma) {
  std::string text(trimmed(field));
  // Only the first comma changes, and only without a point: "1,2,3" becomes "1.2,3" and "1,234.5"
  // stays, and both then fail the form.
  if (decimalComma && text.find('.') == std::string::npos) {
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';
  }
  if (!hasNumberForm(text)) return std::nullopt;
  // from_chars takes a leading minus but no plus.
  if (text[0] == '+') text.erase(0, 1);
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool isDecimalCommaNumber(std::string_view token) {
  const std::size_t comma = token.find(',');
  if (comma == std::string_view::npos || token.find(',', comma + 1) != std::string_view::npos) return false;
  if (token.find('.') != std::string_view::npos) return false;
  return comma > 0 && isDigit(token[comma - 1]) && comma + 1 < token.size() && isDigit(token[comma + 1]);
}

std::string shortestDecimal(double value) {
  // Fixed notation of a finite double needs at most about 327 characters, near the smallest
  // magnitudes.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(text, result.ptr);
}

}  // namespace kavri::input
