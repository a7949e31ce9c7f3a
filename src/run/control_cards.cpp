// The control-card language: KEY=value statements that set the keyword slots.
#include "run/control_cards.h"

#include <climits>

#include "run/input_errors.h"
#include "run/tabs_as_blanks.h"

namespace kavri {
namespace {

constexpr float integerRangeEnd = 2147483648.0f;  // 2^31, the first real beyond int

bool isSeparator(char c) { return c == ',' || c == '*'; }

// Only the first 80 columns of a card are read; a statement written beyond
// them (a WAVE= at the end of a long line) would be lost without a word.
void warnAboutTextBeyondCard(ReportStreams& report, const std::string& card) {
  constexpr std::size_t shownLength = 40;
  if (card.size() <= static_cast<std::size_t>(cardWidth)) return;
  std::string beyond = card.substr(cardWidth);
  tabsAsBlanks(beyond);
  const std::size_t first = beyond.find_first_not_of(' ');
  if (first == std::string::npos) return;
  beyond = beyond.substr(first, shownLength);
  while (!beyond.empty() && beyond.back() == ' ') beyond.pop_back();
  if (card.size() - cardWidth - first > shownLength) beyond += "...";
  report.write({Channel::console, Channel::longOutput, Channel::condensed},
               R"(" WARNING...Input line" I5 ": text beyond column 80 ignored: " A)",
               report.inputLineNumber(), beyond);
}

// The slot index of `key` among the keywords not used yet, or 0.
int findKeyword(std::string_view key, const bool (&used)[keywordCount + 1]) {
  for (int index = 1; index <= keywordCount; ++index) {
    if (!used[index] && keywordTable[index] == key) return index;
  }
  return 0;
}

// Stores a converted value in its slot. Returns the status the assignment
// leaves behind: unchanged, 4 or 5 for a converted type, 3 for a real too
// large for an integer slot.
CardStatus assignValue(int index, const ConvertedValue& value, CardStatus status,
                       int (&intSlots)[integerKeywordCount + 1],
                       float (&realSlots)[keywordCount - integerKeywordCount + 1]) {
  const bool integerKeyword = index < firstRealKeyword;
  if (value.type == realValue) {
    if (!integerKeyword) {
      realSlots[index - integerKeywordCount] = value.real;
      return status;
    }
    if (!(value.real < integerRangeEnd && value.real >= -integerRangeEnd)) return invalidValue;
    intSlots[index] = static_cast<int>(value.real);  // truncates toward zero
    return realGivenToInteger;
  }
  if (integerKeyword) {
    intSlots[index] = value.integer;
    return status;
  }
  realSlots[index - integerKeywordCount] = static_cast<float>(value.integer);
  return integerGivenToReal;
}

// Integer digits read from the left; false when a character is no digit or
// the value leaves the 32-bit range. Accumulates downwards so that the most
// negative integer fits as well.
bool accumulateInteger(std::string_view digits, bool negative, int& result) {
  int sum = 0;
  for (char c : digits) {
    if (c == ' ') continue;
    const int d = digitValue(c);
    if (d < 0) return false;
    if (sum < (INT_MIN + d) / 10) return false;
    sum = sum * 10 - d;
  }
  if (!negative) {
    if (sum == INT_MIN) return false;
    sum = -sum;
  }
  result = sum;
  return true;
}

float powerOfTen(int n) {
  float power = 1.0f;
  for (int i = 0; i < n; ++i) power *= 10.0f;
  return power;
}

// The digits before the point are summed from the right with rising powers
// of ten, those after it from the left with falling ones.
bool accumulateReal(std::string_view whole, std::string_view fraction, float& result) {
  float wholePart = 0.0f;
  int n = 0;
  for (size_t i = whole.size(); i-- > 0;) {
    if (whole[i] == ' ') continue;
    const int d = digitValue(whole[i]);
    if (d < 0) return false;
    wholePart += static_cast<float>(d) * powerOfTen(n);
    ++n;
  }
  float fractionPart = 0.0f;
  int m = 0;
  for (char c : fraction) {
    if (c == ' ') continue;
    const int d = digitValue(c);
    if (d < 0) return false;
    ++m;
    fractionPart += static_cast<float>(d) / powerOfTen(m);
  }
  result = wholePart + fractionPart;
  return true;
}

}  // namespace

int digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

void upperCaseCard(std::string& card) {
  for (char& c : card) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

ConvertedValue convertValue(std::string_view value) {
  std::string text(value);
  bool negative = false;
  if (const size_t minus = text.find('-'); minus != std::string::npos) {
    negative = true;
    text[minus] = ' ';
  }
  ConvertedValue converted;
  const size_t point = text.find('.');
  if (point == std::string::npos) {
    converted.type = integerValue;
    if (!accumulateInteger(text, negative, converted.integer)) converted.type = invalidValueType;
    return converted;
  }
  converted.type = realValue;
  const std::string_view all(text);
  if (!accumulateReal(all.substr(0, point), all.substr(point + 1), converted.real)) {
    converted.type = invalidValueType;
    return converted;
  }
  if (negative) converted.real = -converted.real;
  return converted;
}

CardStatus readControlCards(ReportStreams& report, int (&intSlots)[integerKeywordCount + 1],
                            float (&realSlots)[keywordCount - integerKeywordCount + 1]) {
  bool used[keywordCount + 1] = {};
  CardStatus status = cardsRead;
  std::string statement;
  std::string card;
  for (;;) {
    if (!report.readInputLine(card)) endAtEndOfInput(report, "END*");
    warnAboutTextBeyondCard(report, card);
    card.resize(cardWidth, ' ');
    tabsAsBlanks(card);
    upperCaseCard(card);
    for (char c : card) {
      if (c == ' ') continue;
      if (!isSeparator(c)) {
        if (static_cast<int>(statement.size()) == maxStatementLength) return statementTooLong;
        statement.push_back(c);
        continue;
      }
      const size_t equals = statement.find('=');
      const std::string_view whole(statement);
      const std::string_view key = whole.substr(0, equals);
      const std::string_view value =
          equals == std::string::npos ? std::string_view() : whole.substr(equals + 1);
      if (static_cast<int>(key.size()) > maxKeyLength) return statementTooLong;
      if (static_cast<int>(value.size()) > maxValueLength) return statementTooLong;
      if (c == '*' && key.substr(0, 3) == "END") return status;
      // A statement without "=" names no assignment, whatever its text.
      const int index = equals == std::string::npos ? 0 : findKeyword(key, used);
      if (index == 0) return unidentifiedKeyword;
      used[index] = true;
      const ConvertedValue converted = convertValue(value);
      if (converted.type == invalidValueType) return invalidValue;
      status = assignValue(index, converted, status, intSlots, realSlots);
      if (status == invalidValue) return invalidValue;
      statement.clear();
    }
  }
}

}  // namespace kavri
