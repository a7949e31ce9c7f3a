// The card format: a title line, the observed lines, and control cards ending with END*.
#include "input/card_data_set.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/observed_pattern.h"
#include "input/core_reading.h"
#include "input/input_file.h"

namespace kavri::input {
namespace {

constexpr std::size_t cardColumns = 80;
constexpr double defaultWavelength = 1.5405981;  // WAVE when the cards do not set it

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A number in the free forms of the card format (sign, digits, point,
// exponent with E or D); nothing else.
std::optional<double> parseNumber(std::string_view text) {
  std::string number(text);
  for (char& c : number) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  if (number.empty() || number.find_first_of("0123456789") == std::string::npos) return std::nullopt;
  if (number.find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
  double value = 0.0;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::string_view> fieldsOf(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (true) {
    pos = text.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) return fields;
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    fields.push_back(text.substr(pos, end - pos));
    pos = end;
  }
}

// The line as the card format's reader sees it: 80 columns, tabs as blanks.
std::string asCard(const std::string& line) {
  std::string card = line.substr(0, std::min(line.size(), cardColumns));
  std::replace(card.begin(), card.end(), '\t', ' ');
  return card;
}

// First line after the title that the observed-line list does not take.
std::size_t readPeaks(const std::vector<std::string>& lines, std::vector<ObservedPeak>& peaks) {
  std::size_t i = 1;
  for (; i < lines.size(); ++i) {
    const std::string card = asCard(lines[i]);
    const std::vector<std::string_view> fields = fieldsOf(card);
    if (fields.empty()) return i + 1;
    const std::optional<double> position = parseNumber(fields[0]);
    if (!position) continue;
    if (*position <= 0.0) return i + 1;
    if (static_cast<int>(peaks.size()) == maxObservedLines) continue;
    ObservedPeak peak;
    peak.position = *position;
    peak.sourceLine = static_cast<int>(i) + 1;
    if (fields.size() > 1) peak.intensity = parseNumber(fields[1]);
    peaks.push_back(peak);
  }
  return i;
}

// WAVE as written on the cards after the observed lines (the last
// assignment counts, as in the reader), in double precision; nullopt when
// the cards do not set it.
std::optional<double> waveOnTheCards(const std::vector<std::string>& lines, std::size_t firstCard) {
  std::optional<double> wave;
  for (std::size_t i = firstCard; i < lines.size(); ++i) {
    std::string card = upperCase(asCard(lines[i]));
    card.erase(std::remove(card.begin(), card.end(), ' '), card.end());
    const bool last = card.find("END*") != std::string::npos;
    std::size_t pos = 0;
    while ((pos = card.find("WAVE=", pos)) != std::string::npos) {
      const bool statementStart = pos == 0 || card[pos - 1] == ',';
      pos += 5;
      const std::size_t end = std::min(card.find(',', pos), card.size());
      if (statementStart) {
        if (const std::optional<double> value = parseNumber(std::string_view(card).substr(pos, end - pos))) wave = *value;
      }
    }
    if (last) break;
  }
  return wave;
}

std::string dataSetTextOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The reader's own words for a refusal: its console lines without the
// carriage-control blanks.
std::string refusalReason(const CoreReading& reading) {
  std::string reason;
  std::size_t pos = 0;
  const std::string& text = reading.consoleText;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line.find("Version:") != std::string::npos) continue;
    const std::size_t last = line.find_last_not_of(' ');
    if (!reason.empty()) reason += "; ";
    reason += line.substr(first, last - first + 1);
  }
  return reason.empty() ? "the data set is refused" : reason;
}

PositionUnit unitOfChoice(int choice) {
  switch (choice) {
    case 0:
      return PositionUnit::sinSquareTheta;
    case 2:
      return PositionUnit::theta;
    case 3:
      return PositionUnit::twoTheta;
    case 4:
      return PositionUnit::dSpacing;
    default:  // the reader takes every other CHOICE as 1/d²
      return PositionUnit::inverseDSquared;
  }
}

}  // namespace

double asWrittenOnTheCard(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  double parsed = value;
  std::from_chars(text, result.ptr, parsed);
  return parsed;
}

bool looksLikeCardDataSet(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return upperCase(line).find("END*") != std::string::npos;
  });
}

PeakList readCardDataSet(const std::string& path, const std::vector<std::string>& lines) {
  PeakList list;
  list.sourceFile = path;
  if (lines.empty()) throw InputError(path, 1, "empty file: expected a title line");
  list.title = lines[0].substr(0, std::min(lines[0].size(), cardColumns));
  const std::size_t firstCard = readPeaks(lines, list.peaks);
  list.dataSetText = dataSetTextOf(lines);

  const CoreReading reading = readWithCore(list.dataSetText);
  if (!reading.accepted) throw InputError(path, 0, refusalReason(reading));
  list.settings = reading.params;
  list.unit = unitOfChoice(reading.params.CHOICE);
  // The reader's float of WAVE is the card's value to seven digits; the
  // card's own digits are taken when they agree with it.
  list.wavelength = asWrittenOnTheCard(reading.params.WAVE);
  const std::optional<double> written = waveOnTheCards(lines, firstCard);
  const double given = written.value_or(defaultWavelength);
  if (std::fabs(given - reading.params.WAVE) <= 1e-6 * given) list.wavelength = given;
  return list;
}

}  // namespace kavri::input
