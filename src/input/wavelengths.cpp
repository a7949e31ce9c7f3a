// Wavelengths by name, as `--wave` and the comments of peak-list files give them.
#include "input/wavelengths.h"

#include <cctype>

#include "input/field_text.h"

namespace kavri::input {
namespace {

// "Kα" (UTF-8) written as "ka", the rest in lower case.
std::string normalisedName(std::string_view text) {
  return replacedAll(lowerCase(text), "\xce\xb1", "a");
}

// The cast is needed because std::isalnum is undefined for negative values, which the bytes of
// UTF-8 letters have where char is signed.
bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

}  // namespace

std::optional<double> wavelengthNamed(std::string_view text) {
  const std::string name = normalisedName(trimmed(text));
  // Names are tried before numbers. Both sides go through normalisedName, so the table can keep
  // its mixed case.
  for (const NamedWavelength& w : namedWavelengths) {
    if (name == normalisedName(w.name)) return w.angstrom;
  }
  const std::optional<double> value = numberInField(name);
  if (!value || *value < shortestWavelength || *value > longestWavelength) return std::nullopt;
  return value;
}

std::optional<double> wavelengthInComment(std::string_view comment) {
  // The lower-cased copy serves the search only. Its positions are used to cut the value from the
  // original comment, so lowerCase must not change the length in bytes.
  const std::string text = lowerCase(comment);
  std::size_t pos = std::string::npos;
  std::size_t length = 0;
  // The order of the words decides, not their place in the comment: "lambda" is tried only when
  // "wavelength" occurs nowhere.
  for (const char* word : {"wavelength", "lambda", "\xce\xbb"}) {
    pos = text.find(word);
    if (pos != std::string::npos) {
      length = std::string_view(word).size();
      break;
    }
  }
  if (pos == std::string::npos) return std::nullopt;
  pos += length;
  // "lambda1 = ..." names the first of two wavelengths; "(A)" gives the unit.
  while (pos < text.size() && isWordCharacter(text[pos])) ++pos;
  // Skips what may stand between the word and its value. In "wavelength (A) = 1.5406" it passes
  // the blank, the bracketed unit, the blanks and the equals sign, and stops at the 1.
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == ' ' || c == '\t' || c == '=' || c == ':') {
      ++pos;
    } else if (c == '(' || c == '[') {
      const std::size_t close = text.find(c == '(' ? ')' : ']', pos);
      // A bracket that is never closed ends the skipping, and the value is then cut from the
      // bracket on.
      if (close == std::string::npos) break;
      pos = close + 1;
    } else {
      break;
    }
  }
  // The value ends at the first separator, so the unit in "1.5406 A" is dropped.
  const std::size_t end = text.find_first_of(" \t,;", pos);
  return wavelengthNamed(std::string_view(comment).substr(pos, end == std::string::npos ? std::string::npos : end - pos));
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
