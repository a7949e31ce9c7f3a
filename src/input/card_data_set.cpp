// The card format: a title line, the observed lines, and control cards ending with END*.
#include "input/card_data_set.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/observed_pattern.h"
#include "input/input_file.h"
#include "input/field_text.h"
#include "input/peak_list_assembly.h"
#include "run/control_cards.h"

namespace kavri::input {
namespace {

constexpr std::size_t cardColumns = 80;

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

// A line among the observed lines that the search's reader passes over:
// control cards there mean the blank line before them is missing, which
// the reader would only notice at the end of the file.
void passOver(const std::string& path, const std::string& line, int lineNumber, PeaksAsRead& read) {
  const std::string lower = lowerCase(line);
  if (lower.find('=') != std::string::npos || lower.find("end*") != std::string::npos) {
    throw InputError(path, lineNumber,
                     "control cards among the observed lines: expected a blank line (or a position of 0) "
                     "between the last observed line and the cards");
  }
  read.notes.push_back("line " + std::to_string(lineNumber) + ": '" + std::string(trimmed(line)) +
                       "' does not start with a number: passed over, as the search's reader does");
}

// The index of the first line after the observed lines, which the cards
// start on: the observed lines end at a blank line or a position of zero or less.
std::size_t readPeaks(const std::string& path, const std::vector<std::string>& lines, PeaksAsRead& read) {
  std::size_t i = 1;
  for (; i < lines.size(); ++i) {
    const std::string card = asCard(lines[i]);
    const std::vector<std::string_view> fields = fieldsOf(card);
    if (fields.empty()) return i + 1;
    const std::optional<double> position = parseNumber(fields[0]);
    const int lineNumber = static_cast<int>(i) + 1;
    if (!position) {
      passOver(path, lines[i], lineNumber, read);
      continue;
    }
    if (*position <= 0.0) return i + 1;
    if (static_cast<int>(read.peaks.size()) == maxObservedLines) continue;
    ObservedPeak peak;
    peak.position = *position;
    peak.sourceLine = lineNumber;
    if (fields.size() > 1) {
      peak.intensity = parseNumber(fields[1]);
      if (!peak.intensity) {
        read.notes.push_back("line " + std::to_string(lineNumber) + ": the intensity '" + std::string(fields[1]) +
                             "' is no number: none is kept (the search's own reader takes 0)");
      }
    }
    read.peaks.push_back(peak);
  }
  return i;
}

std::string dataSetTextOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// CHOICE as the reader converts it: a real is cut to an integer.
int choiceValue(const CardStatement& choice) {
  const ConvertedValue value = convertValue(choice.value);
  if (value.type == integerValue) return value.integer;
  return value.real > -2.0e9f && value.real < 2.0e9f ? static_cast<int>(value.real) : 1;
}

void takeUnitAndWavelength(PeaksAsRead& read) {
  if (const CardStatement* choice = findStatement(read.cards, "CHOICE")) {
    read.unit = givenUnitOf(unitOfChoice(choiceValue(*choice)));
    read.unitSource = "CHOICE=" + choice->value + " on line " + std::to_string(choice->sourceLine);
  } else {
    read.unit = GivenUnit::sinSquareTheta;
    read.unitSource = "no CHOICE card";
  }
  if (const CardStatement* wave = findStatement(read.cards, "WAVE")) {
    read.wavelength = numberInField(wave->value);
    read.wavelengthSource = "WAVE on line " + std::to_string(wave->sourceLine);
  }
}

}  // namespace

bool looksLikeCardDataSet(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    const std::string_view text = trimmed(line);
    return !text.empty() && text[0] != '#' && text[0] != '!' && lowerCase(text).find("end*") != std::string::npos;
  });
}

PeaksAsRead readCardPeaks(const std::string& path, const std::vector<std::string>& lines) {
  PeaksAsRead read;
  read.format = "cards";
  if (lines.empty()) throw InputError(path, 1, "empty file: expected a title line");
  read.title = lines[0].substr(0, std::min(lines[0].size(), cardColumns));
  const std::size_t firstCard = readPeaks(path, lines, read);
  const CheckedCards cards = readCheckedCards(path, lines, firstCard);
  read.cards = cards.statements;
  for (const int line : cards.longLines) {
    read.notes.push_back("line " + std::to_string(line) +
                         " has more than 80 columns: its cards are read whole (the search's own reader stops "
                         "at column 80)");
  }
  read.cardsRewritten = !cards.longLines.empty();
  read.cardFileText = dataSetTextOf(lines);
  takeUnitAndWavelength(read);
  return read;
}

PeakList readCardDataSet(const std::string& path, const std::vector<std::string>& lines) {
  return assemblePeakList(path, readCardPeaks(path, lines), {});
}

}  // namespace kavri::input
