// Rendering of the fixed-column line formats in which every report line is written.
#include "report/report_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kavri {
namespace {

// One item of a parsed format.
struct FormatItem {
  enum class Kind { literal, integer, real, blanks, text, lineEnd } kind;
  std::string_view literal;  // literal characters
  int width = 0;             // Iw, Fw.d, nX (the count of blanks), Aw (0: full length)
  int decimals = 0;          // Fw.d
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int readNumber(std::string_view format, size_t& pos) {
  int value = 0;
  while (pos < format.size() && isDigit(format[pos]) && value < 100000) {
    value = value * 10 + (format[pos] - '0');
    ++pos;
  }
  return value;
}

// Parses the whole format once; a malformed item is skipped, so a bad
// format can never hang or crash a report.
std::vector<FormatItem> parseFormat(std::string_view format) {
  std::vector<FormatItem> items;
  size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos];
    if (c == ' ' || c == ',') {
      ++pos;
      continue;
    }
    if (c == '"') {
      const size_t end = format.find('"', pos + 1);
      const size_t stop = end == std::string_view::npos ? format.size() : end;
      items.push_back({FormatItem::Kind::literal, format.substr(pos + 1, stop - pos - 1)});
      pos = stop + 1;
      continue;
    }
    if (c == '/') {
      items.push_back({FormatItem::Kind::lineEnd, {}});
      ++pos;
      continue;
    }
    int repeat = 1;
    if (isDigit(c)) {
      repeat = readNumber(format, pos);
      if (pos >= format.size()) break;
    }
    const char code = format[pos++];
    FormatItem item{FormatItem::Kind::literal, {}};
    switch (code) {
      case 'X':
        items.push_back({FormatItem::Kind::blanks, {}, repeat});
        continue;
      case 'I':
        item.kind = FormatItem::Kind::integer;
        item.width = readNumber(format, pos);
        break;
      case 'F':
        item.kind = FormatItem::Kind::real;
        item.width = readNumber(format, pos);
        if (pos < format.size() && format[pos] == '.') {
          ++pos;
          item.decimals = readNumber(format, pos);
        }
        break;
      case 'A':
        item.kind = FormatItem::Kind::text;
        item.width = readNumber(format, pos);
        break;
      default:
        continue;  // not an item of the notation
    }
    for (int r = 0; r < repeat && r < 1000; ++r) items.push_back(item);
  }
  return items;
}

void appendAsterisks(std::string& line, int width) { line.append(static_cast<size_t>(width), '*'); }

void appendRightJustified(std::string& line, std::string_view digits, int width) {
  if (static_cast<int>(digits.size()) > width) {
    appendAsterisks(line, width);
    return;
  }
  line.append(static_cast<size_t>(width) - digits.size(), ' ');
  line.append(digits);
}

void renderInteger(std::string& line, int value, int width) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  appendRightJustified(line, std::string_view(buffer, result.ptr - buffer), width);
}

// Adds one unit in the last digit of a digit string with a point, carrying.
void roundUpLastDigit(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The digits of a non-negative float rounded to `decimals` places, half away
// from zero as printed reals are; to_chars alone settles an exact tie (2.5
// to no decimals, 0.125 to two) towards the even digit. Rounds from the
// exact decimal expansion, which for a float ends within 149 decimals.
bool roundedDigits(float magnitude, int decimals, std::string& text) {
  constexpr int exactDecimals = 150;
  char buffer[256];
  const int shown = std::min(decimals, exactDecimals);
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::fixed, exactDecimals);
  if (result.ec != std::errc()) return false;
  const std::string_view exact(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t point = exact.find('.');
  const size_t kept = shown == 0 ? point : point + 1 + static_cast<size_t>(shown);
  text.assign(exact.substr(0, kept));
  if (shown < exactDecimals && exact[point + 1 + static_cast<size_t>(shown)] >= '5') roundUpLastDigit(text);
  if (decimals > shown) text.append(static_cast<size_t>(decimals - shown), '0');
  return true;
}

// Fw.d: the float rounded to d decimals (exactly, from its binary value);
// no digit before the point when the rounded magnitude is below 1 and d >= 1.
void renderReal(std::string& line, float value, int width, int decimals) {
  if (!std::isfinite(value)) {
    appendAsterisks(line, width);
    return;
  }
  std::string text;
  if (!roundedDigits(std::fabs(value), decimals, text)) {
    appendAsterisks(line, width);
    return;
  }
  if (decimals == 0) text += '.';
  if (decimals > 0 && text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  const bool allZero = text.find_first_of("123456789") == std::string::npos;
  if (std::signbit(value) && !allZero) text.insert(text.begin(), '-');
  appendRightJustified(line, text, width);
}

void renderText(std::string& line, std::string_view text, int width) {
  if (width == 0) {
    line.append(text);
  } else if (static_cast<int>(text.size()) >= width) {
    line.append(text.substr(0, static_cast<size_t>(width)));
  } else {
    line.append(text);
    line.append(static_cast<size_t>(width) - text.size(), ' ');
  }
}

bool takesValue(const FormatItem& item) {
  return item.kind == FormatItem::Kind::integer || item.kind == FormatItem::Kind::real ||
         item.kind == FormatItem::Kind::text;
}

// A value of the wrong kind for its field is converted, so that a mistake in
// a report can never lose the line.
void renderValue(std::string& line, const FormatItem& item, const FormatValue& value) {
  switch (item.kind) {
    case FormatItem::Kind::integer:
      if (value.kind == FormatValue::Kind::integer) {
        renderInteger(line, value.integer, item.width);
      } else if (value.kind == FormatValue::Kind::real && std::fabs(value.real) < 2.0e9f) {
        renderInteger(line, static_cast<int>(value.real), item.width);
      } else {
        appendAsterisks(line, item.width);
      }
      break;
    case FormatItem::Kind::real:
      if (value.kind == FormatValue::Kind::real) {
        renderReal(line, value.real, item.width, item.decimals);
      } else if (value.kind == FormatValue::Kind::integer) {
        renderReal(line, static_cast<float>(value.integer), item.width, item.decimals);
      } else {
        appendAsterisks(line, item.width);
      }
      break;
    default:
      if (value.kind == FormatValue::Kind::text) {
        renderText(line, value.text, item.width);
      } else {
        appendAsterisks(line, item.width == 0 ? 1 : item.width);
      }
      break;
  }
}

std::vector<std::string> render(std::string_view format, const FormatValue* values, size_t count) {
  const std::vector<FormatItem> items = parseFormat(format);
  bool hasValueItem = false;
  for (const FormatItem& item : items) hasValueItem = hasValueItem || takesValue(item);

  std::vector<std::string> lines;
  std::string line;
  size_t next = 0;
  while (true) {
    for (const FormatItem& item : items) {
      if (takesValue(item)) {
        if (next >= count) {
          lines.push_back(line);
          return lines;
        }
        renderValue(line, item, values[next++]);
        continue;
      }
      switch (item.kind) {
        case FormatItem::Kind::literal:
          line.append(item.literal);
          break;
        case FormatItem::Kind::blanks:
          line.append(static_cast<size_t>(item.width), ' ');
          break;
        case FormatItem::Kind::lineEnd:
          lines.push_back(line);
          line.clear();
          break;
        default:
          break;
      }
    }
    // Values left over start the format again on a new line.
    if (!hasValueItem || next >= count) break;
    lines.push_back(line);
    line.clear();
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> renderFormat(std::string_view format, std::initializer_list<FormatValue> values) {
  return render(format, values.begin(), values.size());
}

std::vector<std::string> renderFormat(std::string_view format, const std::vector<FormatValue>& values) {
  return render(format, values.data(), values.size());
}

}  // namespace kavri
