// The control cards of a data set as statements, to be changed and written again by the front end.
#include "input/card_statements.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace kavri::input {
namespace {

constexpr std::size_t cardColumns = 80;

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Where the observed-line list ends: a blank line, or a line whose first
// field is a number of zero or less (that line belongs to the list).
bool endsObservedList(const std::string& line) {
  std::string card = line;
  std::replace(card.begin(), card.end(), '\t', ' ');
  const std::size_t start = card.find_first_not_of(' ');
  if (start == std::string::npos) return true;
  const std::size_t end = std::min(card.find(' ', start), card.size());
  double value = 0.0;
  const auto [stop, error] = std::from_chars(card.data() + start, card.data() + end, value);
  return error == std::errc() && stop == card.data() + end && value <= 0.0;
}

}  // namespace

DataSetParts splitDataSet(const std::string& text) {
  DataSetParts parts;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return parts;
  parts.title = line;
  bool inList = true;
  while (std::getline(in, line)) {
    if (inList) {
      parts.observedLines.push_back(line);
      if (endsObservedList(line)) inList = false;
      continue;
    }
    parts.cardLines.push_back(line);
  }
  return parts;
}

std::string joinDataSet(const DataSetParts& parts) {
  std::string text = parts.title + "\n";
  for (const std::string& line : parts.observedLines) text += line + "\n";
  for (const std::string& line : parts.cardLines) text += line + "\n";
  return text;
}

std::vector<CardStatement> cardStatementsOf(const std::vector<std::string>& cardLines) {
  std::vector<CardStatement> statements;
  std::string statement;
  for (const std::string& line : cardLines) {
    for (char c : upperCase(line)) {
      if (c == ' ' || c == '\t') continue;
      if (c != ',' && c != '*') {
        statement.push_back(c);
        continue;
      }
      if (c == '*' && statement.rfind("END", 0) == 0) return statements;
      if (!statement.empty()) {
        const std::size_t equals = statement.find('=');
        statements.push_back(equals == std::string::npos
                                 ? CardStatement{statement, ""}
                                 : CardStatement{statement.substr(0, equals), statement.substr(equals + 1)});
      }
      statement.clear();
    }
  }
  return statements;
}

std::vector<std::string> cardLinesOf(const std::vector<CardStatement>& statements) {
  std::vector<std::string> lines;
  std::string line;
  for (const CardStatement& s : statements) {
    const std::string text = s.key + "=" + s.value + ",";
    if (!line.empty() && line.size() + 1 + text.size() > cardColumns) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + text;
  }
  if (!line.empty()) lines.push_back(line);
  lines.push_back("END*");
  return lines;
}

const CardStatement* findStatement(const std::vector<CardStatement>& statements, const std::string& key) {
  const auto found = std::find_if(statements.begin(), statements.end(),
                                  [&](const CardStatement& s) { return s.key == key; });
  return found == statements.end() ? nullptr : &*found;
}

void setStatement(std::vector<CardStatement>& statements, const std::string& key, const std::string& value) {
  for (CardStatement& s : statements) {
    if (s.key == key) {
      s.value = value;
      return;
    }
  }
  statements.push_back({key, value});
}

}  // namespace kavri::input
