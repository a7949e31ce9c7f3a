// Wavelengths by name, as `--wave` and the comments of peak-list files give them.
#include "input/wavelengths.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "input/field_text.h"

namespace kavri::input {
namespace {

struct UnitName {
  const char* name;  // in lower case, as lowerCase leaves it
  double angstroms;  // one of the unit in Å; 0 for a unit of energy
};

constexpr UnitName unitNames[] = {
    {"a", 1.0},          {"\xc3\x85", 1.0},        {"\xc3\xa5", 1.0},         {"\xe2\x84\xab", 1.0},  // Å, å, the Ångström sign
    {"ang", 1.0},        {"angstrom", 1.0},        {"angstroms", 1.0},        {"angstr\xc3\xb6m", 1.0},
    {"nm", 10.0},        {"nanometer", 10.0},      {"nanometers", 10.0},      {"nanometre", 10.0},
    {"nanometres", 10.0}, {"pm", 0.01},            {"picometer", 0.01},       {"picometers", 0.01},
    {"picometre", 0.01}, {"picometres", 0.01},     {"m", 1e10},               {"cm", 1e8},
    {"mm", 1e7},         {"um", 1e4},              {"\xc2\xb5m", 1e4},        {"\xce\xbcm", 1e4},  // µm (micro sign, mu)
    {"ev", 0.0},         {"kev", 0.0},             {"mev", 0.0},
};

const UnitName* unitNamed(std::string_view text) {
  const std::string name = lowerCase(trimmed(text));
  for (const UnitName& unit : unitNames) {
    if (name == unit.name) return &unit;
  }
  return nullptr;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The cast is needed because std::isalnum is undefined for negative values, which the bytes of
// UTF-8 letters have where char is signed.
bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// "Kα" and "K-alpha" written as "ka", the rest in lower case without
// blanks, dashes and underscores: "Cu K-alpha1" is "cuka1".
std::string normalisedName(std::string_view text) {
  std::string name = replacedAll(replacedAll(lowerCase(text), "\xce\xb1", "a"), "alpha", "a");
  std::erase_if(name, [](char c) { return c == ' ' || c == '\t' || c == '-' || c == '_'; });
  return name;
}

// A name of the table, or an element of it alone for its Kα1 line.
std::optional<double> namedValue(std::string_view text) {
  const std::string name = normalisedName(trimmed(text));
  if (name.empty()) return std::nullopt;
  for (const NamedWavelength& w : namedWavelengths) {
    const std::string tableName = normalisedName(w.name);
    if (name == tableName) return w.angstrom;
    const std::string_view line = "ka1";
    if (tableName.ends_with(line) && name == tableName.substr(0, tableName.size() - line.size())) return w.angstrom;
  }
  return std::nullopt;
}

std::string expectedWavelength() {
  std::string names, elements;
  for (const NamedWavelength& w : namedWavelengths) {
    std::string name(w.name);
    names += (names.empty() ? "" : ", ") + name;
    if (!name.ends_with("Ka1")) continue;
    name.resize(name.size() - 3);
    elements += (elements.empty() ? "" : ", ") + name;
  }
  return "expected a number in Å (0.05 to 20; in nm or pm it is converted) or a name (" + names + "; " + elements +
         " for their Kα1)";
}

// The number and its unit: "0.15406 nm", "0.15406nm", "1.5406".
void splitNumberAndUnit(std::string_view given, bool decimalComma, std::string_view& number, std::string_view& unit) {
  number = given;
  unit = {};
  if (const std::size_t blank = given.find_first_of(" \t"); blank != std::string_view::npos) {
    number = given.substr(0, blank);
    unit = trimmed(given.substr(blank));
    return;
  }
  if (numberInField(given, decimalComma)) return;
  const std::string lower = lowerCase(given);
  for (const UnitName& u : unitNames) {
    const std::string_view name(u.name);
    if (lower.size() <= name.size() || !std::string_view(lower).ends_with(name)) continue;
    const std::string_view head = given.substr(0, given.size() - name.size());
    if (numberInField(head, decimalComma)) {
      number = head;
      unit = given.substr(head.size());
      return;
    }
  }
}

bool isWordStart(const std::string& text, std::size_t pos) { return pos == 0 || !isWordCharacter(text[pos - 1]); }

// The parts of a comment that names a wavelength: where its value starts
// (after the keyword, its suffix, units in brackets and "=" or ":").
struct StatementParts {
  std::size_t valueStart = 0;
  bool assigned = false;     // "=" or ":" came before the value
  std::string bracketUnit;   // "wavelength (nm) = ..."
  std::string bracketValue;  // "wavelength (0.15406 nm)": the value in brackets
};

// Where "wavelength", "lambda" or "λ" start a word, in order.
std::vector<std::pair<std::size_t, std::size_t>> keywordsOf(const std::string& text) {
  std::vector<std::pair<std::size_t, std::size_t>> found;  // start and length
  for (const char* word : {"wavelength", "lambda", "\xce\xbb"}) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      if (isWordStart(text, at)) found.emplace_back(at, std::string_view(word).size());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

StatementParts statementParts(std::string_view comment, const std::string& text, std::size_t keyword,
                              std::size_t length) {
  StatementParts parts;
  std::size_t pos = keyword + length;
  // "lambda1 = ..." names the first of two wavelengths.
  while (pos < text.size() && isWordCharacter(text[pos])) ++pos;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == ' ' || c == '\t') {
      ++pos;
    } else if (c == '=' || c == ':') {
      parts.assigned = true;
      ++pos;
    } else if ((c == '(' || c == '[') && !parts.assigned) {
      const std::size_t close = text.find(c == '(' ? ')' : ']', pos);
      if (close == std::string::npos) break;
      const std::string_view inside = trimmed(comment.substr(pos + 1, close - pos - 1));
      (unitNamed(inside) ? parts.bracketUnit : parts.bracketValue) = std::string(inside);
      pos = close + 1;
    } else {
      break;
    }
  }
  parts.valueStart = pos;
  return parts;
}

// "1.5", "-1.5", ".5", "+.5": digits, maybe after a sign and a point.
bool startsLikeNumber(std::string_view word) {
  std::size_t pos = 0;
  if (pos < word.size() && (word[pos] == '+' || word[pos] == '-')) ++pos;
  if (pos < word.size() && word[pos] == '.') ++pos;
  return pos < word.size() && isDigit(word[pos]);
}

std::vector<std::string_view> firstWords(std::string_view text, std::size_t count) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (words.size() < count && (pos = text.find_first_not_of(" \t;", pos)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(" \t;", pos), text.size());
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The value as a statement's text holds it: "1.5406," and "1.5406,1.5444"
// list two lines, the first is the value; "1.5406." ends a sentence;
// "1.54056(2)" carries its standard uncertainty.
std::string_view valueWord(std::string_view word, bool decimalComma) {
  if (word.ends_with(',')) word.remove_suffix(1);
  if (const std::size_t open = word.find('('); open != std::string_view::npos && open > 0 && word.ends_with(')')) {
    const std::string_view inside = word.substr(open + 1, word.size() - open - 2);
    if (!inside.empty() && std::all_of(inside.begin(), inside.end(), isDigit)) word = word.substr(0, open);
  }
  const std::size_t comma = word.find(',');
  if (!decimalComma && comma != std::string_view::npos && word.substr(0, comma).find('.') != std::string_view::npos) {
    word = word.substr(0, comma);
  }
  if (word.ends_with('.') && word.find('.') + 1 < word.size()) word.remove_suffix(1);
  return word;
}

// "Ka1", "Kα", "K-alpha2", "Kb": the second word of "Cu Ka1".
bool isLineName(std::string_view word) {
  const std::string name = normalisedName(word);
  return name.size() >= 2 && name.size() <= 4 && name[0] == 'k' && !isDigit(name[1]);
}

// A unit after the value, without the punctuation of the sentence: "nm,".
std::string_view unitWord(std::string_view word) {
  while (!word.empty() && (word.back() == ',' || word.back() == '.' || word.back() == ')' || word.back() == ']')) {
    word.remove_suffix(1);
  }
  return word;
}

// What the keyword at `parts` states.
WavelengthStatement statementAt(std::string_view comment, const StatementParts& parts, bool decimalComma) {
  WavelengthStatement statement;
  std::vector<std::string_view> words = firstWords(comment.substr(parts.valueStart), 2);
  if (words.empty()) words = firstWords(parts.bracketValue, 2);
  if (words.empty()) {
    if (!parts.assigned) return statement;
    statement.stated = true;
    statement.reading.fault = "the wavelength is stated without a value: " + expectedWavelength();
    return statement;
  }
  // A name, maybe in two words: "Cu Ka1". "Mo Ka" is not the table's
  // MoKa1, and "Cu Kb" no line of it: neither falls back to the element.
  if (words.size() > 1 && isLineName(unitWord(words[1]))) {
    statement.stated = true;
    statement.reading = readWavelength(std::string(words[0]) + " " + std::string(unitWord(words[1])), decimalComma);
    return statement;
  }
  if (const std::optional<double> named = namedValue(unitWord(words[0]))) {
    statement.stated = true;
    statement.reading.angstrom = named;
    return statement;
  }
  if (!parts.assigned && !startsLikeNumber(words[0])) return statement;  // prose: "wavelength unknown"
  statement.stated = true;
  std::string value(valueWord(words[0], decimalComma));
  if (words.size() > 1 && unitNamed(unitWord(words[1]))) {
    value += " " + std::string(unitWord(words[1]));
  } else if (!parts.bracketUnit.empty() && numberInField(value, decimalComma)) {
    value += " " + parts.bracketUnit;
  }
  statement.reading = readWavelength(value, decimalComma);
  return statement;
}

}  // namespace

WavelengthReading readWavelength(std::string_view text, bool decimalComma) {
  WavelengthReading reading;
  const std::string_view given = trimmed(text);
  const std::string quoted = "'" + std::string(given) + "'";
  if (given.empty()) {
    reading.fault = "no value: " + expectedWavelength();
    return reading;
  }
  if (const std::optional<double> named = namedValue(given)) {
    reading.angstrom = named;
    return reading;
  }
  std::string_view numberText, unitText;
  splitNumberAndUnit(given, decimalComma, numberText, unitText);
  const std::optional<double> value = numberInField(numberText, decimalComma);
  if (!value) {
    if (!decimalComma && isDecimalCommaNumber(numberText)) {
      std::string withPoint(numberText);
      withPoint[withPoint.find(',')] = '.';
      reading.fault = quoted + " has a decimal comma, but the peak lines have decimal points: write " + withPoint;
    } else {
      reading.fault = quoted + " is no wavelength: " + expectedWavelength();
    }
    return reading;
  }
  double angstrom = *value;
  if (!unitText.empty()) {
    const UnitName* unit = unitNamed(unitText);
    if (unit == nullptr) {
      reading.fault = quoted + ": '" + std::string(unitText) + "' is no unit of length: expected Å (or A), nm or pm";
      return reading;
    }
    if (unit->angstroms == 0.0) {
      reading.fault = quoted + " is an energy, not a wavelength: give the wavelength in Å (λ/Å = 12.39842 / (E/keV))";
      return reading;
    }
    if (unit->angstroms != 1.0) {
      // Rounded to a nano-ångström, so that 0.15406 nm is 1.5406 Å and not 1.5406000000000002.
      angstrom = std::round(*value * unit->angstroms * 1e9) / 1e9;
      reading.conversion = std::string(given);
    }
  }
  if (!(angstrom >= shortestWavelength && angstrom <= longestWavelength)) {
    reading.fault = quoted + (reading.conversion.empty() ? "" : " (" + shortestDecimal(angstrom) + " Å)") +
                    " is no wavelength of X-ray or neutron diffraction: expected 0.05 to 20 Å";
    reading.conversion.clear();
    return reading;
  }
  reading.angstrom = angstrom;
  return reading;
}

std::optional<double> wavelengthNamed(std::string_view text) { return readWavelength(text).angstrom; }

WavelengthStatement wavelengthInComment(std::string_view comment, bool decimalComma) {
  const std::string text = lowerCase(comment);
  for (const auto& [keyword, length] : keywordsOf(text)) {
    const WavelengthStatement statement = statementAt(comment, statementParts(comment, text, keyword, length), decimalComma);
    if (statement.stated) return statement;
  }
  return {};
}

std::string wavelengthLabel(double angstrom) {
  std::string label = shortestDecimal(angstrom) + " Å";
  for (const NamedWavelength& w : namedWavelengths) {
    // Exact equality suffices for a value that wavelengthNamed took from this table. A typed
    // 1.54056 matches no entry and is shown without a name.
    if (w.angstrom == angstrom) return label + " (" + w.name + ")";
  }
  return label;
}

}  // namespace kavri::input
