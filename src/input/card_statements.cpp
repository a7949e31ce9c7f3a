// The control cards of a data set as statements: read whole and checked, changed, merged and written within 80 columns.
#include "input/card_statements.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "input/input_file.h"
#include "run/control_cards.h"

namespace kavri::input {
namespace {

// Reading only notes lines wider than this, while writing breaks lines to stay within it.
constexpr std::size_t cardColumns = 80;

std::string upperCase(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative char
  // values, which bytes above 127 can give.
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
  // The number must fill the whole first field: "0 12" ends the list, but "0x 12" does not,
  // because parsing stops before the x.
  return error == std::errc() && stop == card.data() + end && value <= 0.0;
}

bool isKeyword(std::string_view key) {
  // The search starts at the second table entry, so a match with the first entry alone does not
  // make a keyword.
  return std::find(std::begin(keywordTable) + 1, std::end(keywordTable), key) != std::end(keywordTable);
}

// A statement as the reader collects it (upper case, no blanks), with the
// line where it starts.
struct CollectedStatement {
  std::string text;
  int line = 0;
};

// Why the reader would refuse the collected text, checked in the reader's
// order: the lengths, the "=", the keyword, the value.
std::optional<std::string> faultOfText(const std::string& text) {
  if (static_cast<int>(text.size()) > maxStatementLength) {
    return "the statement " + text + " is longer than " + std::to_string(maxStatementLength) +
           " characters, which the search's reader does not take (a comma missing?)";
  }
  // Without "=", equals is npos and the whole text becomes the key, so a long run with no "=" is
  // reported as an unknown keyword before the missing "=" is noticed.
  const std::size_t equals = text.find('=');
  const std::string key = text.substr(0, equals);
  if (static_cast<int>(key.size()) > maxKeyLength) return "unknown keyword " + key;
  const std::string value = equals == std::string::npos ? "" : text.substr(equals + 1);
  if (static_cast<int>(value.size()) > maxValueLength) {
    return "the value of " + key + " is longer than " + std::to_string(maxValueLength) + " characters";
  }
  // An empty text passes the length checks above and is caught here, ahead of the "=" test that
  // would describe it less well.
  if (text.empty()) return "an empty statement (two commas in a row, or a comma before *)";
  if (equals == std::string::npos) return "expected KEY=value, found " + text;
  if (!isKeyword(key)) return "unknown keyword " + key + " (the README lists the keywords, 'Control keywords')";
  if (convertValue(value).type == invalidValueType) {
    return "the value of " + key + ", " + (value.empty() ? std::string("empty") : "'" + value + "'") +
           ", is no number the cards take (digits with at most one point, no exponent; a comma missing?)";
  }
  return std::nullopt;
}

CardStatement statementOf(const CollectedStatement& collected) {
  // Expects text that faultOfText has accepted. Without "=", equals + 1 would wrap to 0 and the
  // value would repeat the whole text. Only the first "=" splits.
  const std::size_t equals = collected.text.find('=');
  return {collected.text.substr(0, equals), collected.text.substr(equals + 1), collected.line};
}

// Collects statements as the reader does: blanks and tabs do not count, a
// comma or a * ends a statement, and END* ends the cards.
class StatementCollector {
 public:
  // Returns false once END* is reached.
  bool feed(std::string_view line, int lineNumber) {
    for (const char raw : line) {
      if (raw == ' ' || raw == '\t') continue;
      const char c = raw >= 'a' && raw <= 'z' ? static_cast<char>(raw - 'a' + 'A') : raw;
      if (c != ',' && c != '*') {
        // A statement may run over several lines, as current_ survives between calls; its line
        // number is that of its first character.
        if (current_.text.empty()) current_.line = lineNumber;
        current_.text.push_back(c);
        continue;
      }
      // An empty statement has no first character, so it takes the line of the comma or * that
      // ends it, which lets an error still name a line.
      if (current_.text.empty()) current_.line = lineNumber;
      const std::string key = current_.text.substr(0, current_.text.find('='));
      // Only a * makes END final; "END," is collected like any other statement. A key that begins
      // with END but exceeds maxKeyLength does not end the cards either. The rest of the line
      // after END* is not looked at.
      if (c == '*' && key.rfind("END", 0) == 0 && static_cast<int>(key.size()) <= maxKeyLength) return false;
      // Empty statements are kept too, so that the callers can report them.
      collected.push_back(current_);
      current_ = {};
    }
    return true;
  }
  std::vector<CollectedStatement> collected;

 private:
  // Text after the last comma or * waits here and does not reach collected until a later separator
  // arrives.
  CollectedStatement current_;
};

// The first statement of the same keyword before statements[i], or nullptr.
const CardStatement* earlierOfSameKeyword(const std::vector<CardStatement>& statements, std::size_t i) {
  for (std::size_t j = 0; j < i; ++j) {
    if (statements[j].key == statements[i].key) return &statements[j];
  }
  return nullptr;
}

}  // namespace

// Empty text gives empty parts. Nothing is checked here, and card lines are kept as they stand,
// including those after END*.
DataSetParts splitDataSet(const std::string& text) {
  DataSetParts parts;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return parts;
  parts.title = line;
  bool inList = true;
  while (std::getline(in, line)) {
    if (inList) {
      // Stored before the test, so the blank or zero line that ends the list stays with the
      // observed lines and joinDataSet puts it back in place.
      parts.observedLines.push_back(line);
      if (endsObservedList(line)) inList = false;
      continue;
    }
    parts.cardLines.push_back(line);
  }
  return parts;
}

// Each line gets a newline, so text that lacked a final one gains it on the way through
// splitDataSet and back.
std::string joinDataSet(const DataSetParts& parts) {
  std::string text = parts.title + "\n";
  for (const std::string& line : parts.observedLines) text += line + "\n";
  for (const std::string& line : parts.cardLines) text += line + "\n";
  return text;
}

// The lenient counterpart of readCheckedCards: it reports no faults, skips empty statements and
// fills in no source lines. Reading stops at END*, or at the end of the lines, where a statement
// without its comma or * is dropped.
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
        // A statement without "=" is kept as a key with an empty value.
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
    // The 1 counts the blank between statements: after 70 characters a text of 9 still fits (80),
    // one of 10 starts a new line. A single statement wider than 80 columns gets its own line
    // uncut, and the test for an empty line avoids writing a blank one before it.
    if (!line.empty() && line.size() + 1 + text.size() > cardColumns) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + text;
  }
  if (!line.empty()) lines.push_back(line);
  // Every statement ends with a comma, so END* stands alone as the reader needs; an empty list
  // gives just this line.
  lines.push_back("END*");
  return lines;
}

// Keys are compared exactly, so the caller passes upper case. The pointer refers into the vector
// and is lost once the vector is reallocated or destroyed.
const CardStatement* findStatement(const std::vector<CardStatement>& statements, const std::string& key) {
  const auto found = std::find_if(statements.begin(), statements.end(),
                                  [&](const CardStatement& s) { return s.key == key; });
  return found == statements.end() ? nullptr : &*found;
}

void setStatement(std::vector<CardStatement>& statements, const std::string& key, const std::string& value) {
  for (CardStatement& s : statements) {
    if (s.key == key) {
      // Only the value changes; the statement keeps its place and its source line.
      s.value = value;
      return;
    }
  }
  statements.push_back({key, value});
}

// All statements are collected first and then checked in file order, so the earliest faulty one is
// reported, and a missing END* only when the others pass.
CheckedCards readCheckedCards(const std::string& path, const std::vector<std::string>& lines, std::size_t first) {
  CheckedCards cards;
  StatementCollector collector;
  for (std::size_t i = first; i < lines.size() && !cards.endFound; ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    cards.endFound = !collector.feed(lines[i], lineNumber);
    // The line holding END* is measured too, but lines after it are neither read nor noted.
    if (lines[i].size() > cardColumns) cards.longLines.push_back(lineNumber);
  }
  for (const CollectedStatement& c : collector.collected) {
    if (const std::optional<std::string> fault = faultOfText(c.text)) throw InputError(path, c.line, *fault);
    cards.statements.push_back(statementOf(c));
    // The new statement is already the last element, so the search covers those before it. Since
    // each repeat throws at once, keywords in the returned list are unique.
    if (const CardStatement* first = earlierOfSameKeyword(cards.statements, cards.statements.size() - 1)) {
      throw InputError(path, c.line,
                       first->key + " is given a second time (first on line " + std::to_string(first->sourceLine) +
                           "); the search's reader takes each keyword once");
    }
  }
  if (!cards.endFound) {
    throw InputError(path, static_cast<int>(lines.size()),
                     "End of file before END*: the control cards must end with END*");
  }
  return cards;
}

// An empty result alone does not mean failure, as empty text also gives one; a fault is told by
// error, which is left untouched on success.
std::vector<CardStatement> optionCardStatements(std::string_view text, std::string& error) {
  StatementCollector collector;
  // A final comma is optional; END* has no place in an option.
  const bool ended = !collector.feed(std::string(text) + ",", 0);
  std::vector<CardStatement> statements;
  for (const CollectedStatement& c : collector.collected) {
    // "KS=0" becomes "KS=0," and gives one statement; "KS=0," becomes "KS=0,," and its empty last
    // one is skipped here. With "KS=0,," the first of two empty statements is not the last, so it
    // is refused.
    if (c.text.empty() && &c == &collector.collected.back()) continue;  // the comma added above
    if (std::optional<std::string> fault = faultOfText(c.text)) {
      error = *fault;
      return {};
    }
    statements.push_back(statementOf(c));
  }
  if (ended) {
    error = "END* ends the cards of a file, not an option";
    return {};
  }
  return statements;
}

std::optional<std::string> statementFault(const CardStatement& statement) {
  // Joined again so that the length limit covers key, "=" and value together, as it does for text
  // read from a file.
  return faultOfText(statement.key + "=" + statement.value);
}

// Overridden keywords leave their place in the file and go to the end, in the order they were
// first overridden. File KS=1, THS=1 with overrides KS=0, KS=2 gives THS=1, KS=2.
std::vector<CardStatement> mergedStatements(const std::vector<CardStatement>& file,
                                            const std::vector<CardStatement>& overrides) {
  std::vector<CardStatement> last;  // each overriding keyword once, its last value
  for (const CardStatement& o : overrides) {
    const auto same = std::find_if(last.begin(), last.end(), [&](const CardStatement& s) { return s.key == o.key; });
    if (same != last.end()) {
      *same = o;
    } else {
      last.push_back(o);
    }
  }
  std::vector<CardStatement> merged;
  for (const CardStatement& s : file) {
    if (findStatement(last, s.key) == nullptr) merged.push_back(s);
  }
  merged.insert(merged.end(), last.begin(), last.end());
  return merged;
}

}  // namespace kavri::input
