// Reading the observed lines of the data set: positions and optional intensities.
#include "run/observed_lines.h"

#include <charconv>
#include <cmath>
#include <string>

#include "run/tabs_as_blanks.h"

namespace kavri {
namespace {

constexpr int lineWidth = 80;
constexpr int intensityWidth = 4;  // only the first four characters of the second field count
constexpr float integerRangeEnd = 2147483648.0f;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Counts the digits at `pos` and moves past them.
int skipDigits(std::string_view text, size_t& pos) {
  int digits = 0;
  while (pos < text.size() && isDigit(text[pos])) {
    ++pos;
    ++digits;
  }
  return digits;
}

// The number in the form the float parser takes: no "+" before the mantissa,
// "e" as the exponent letter. Empty when the text is not a number.
std::string normalisedNumber(std::string_view text) {
  std::string number;
  size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    if (text[pos] == '-') number.push_back('-');
    ++pos;
  }
  const size_t mantissaStart = pos;
  int digits = skipDigits(text, pos);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    digits += skipDigits(text, pos);
  }
  if (digits == 0) return {};
  number.append(text.substr(mantissaStart, pos - mantissaStart));
  if (pos == text.size()) return number;
  const char letter = text[pos];
  if (letter != 'e' && letter != 'E' && letter != 'd' && letter != 'D') return {};
  number.push_back('e');
  ++pos;
  const size_t exponentStart = pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  if (skipDigits(text, pos) == 0 || pos != text.size()) return {};
  number.append(text.substr(exponentStart));
  return number;
}

void reportUnreadable(ReportStreams& report) {
  report.writeText(Channel::console, " Error during internal read.");
}

// The intensity from the start of the second field: its first four
// characters with the blanks among them dropped, the fraction cut off.
bool readIntensity(std::string_view field, int& intensity) {
  std::string compact;
  for (char c : field.substr(0, intensityWidth)) {
    if (c != ' ') compact.push_back(c);
  }
  float value = 0.0f;
  if (!readFreeNumber(compact, value)) return false;
  if (!(value < integerRangeEnd && value >= -integerRangeEnd)) return false;
  intensity = static_cast<int>(value);
  return true;
}

}  // namespace

bool readFreeNumber(std::string_view text, float& value) {
  const std::string number = normalisedNumber(text);
  if (number.empty()) return false;
  float parsed = 0.0f;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, parsed);
  if (error != std::errc() || stop != end || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

int readObservedLines(ReportStreams& report, ObservedPattern& pattern) {
  pattern.lineCount = 0;
  pattern.hasIntensities = 0;
  int passedOver = 0;
  std::string line;
  while (report.readInputLine(line)) {
    line.resize(lineWidth, ' ');
    tabsAsBlanks(line);
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) break;
    const size_t blank = line.find(' ', start);
    const std::string_view text(line);
    const std::string_view first = text.substr(start, blank - start);
    const std::string_view rest = blank == std::string::npos ? std::string_view() : text.substr(blank);

    float position = 0.0f;
    if (!readFreeNumber(first, position)) {
      reportUnreadable(report);
      continue;
    }
    if (position <= 0.0f) break;
    if (pattern.lineCount == maxObservedLines) {
      ++passedOver;
      continue;
    }
    const int n = ++pattern.lineCount;
    pattern.sst[n] = position;
    pattern.intensity[n] = 0;

    const size_t fieldStart = rest.find_first_not_of(' ');
    if (fieldStart == std::string_view::npos) continue;
    if (readIntensity(rest.substr(fieldStart), pattern.intensity[n])) {
      pattern.hasIntensities = 1;
    } else {
      reportUnreadable(report);
    }
  }
  return passedOver;
}

}  // namespace kavri
