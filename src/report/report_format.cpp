// Rendering of the fixed-column line formats in which every report line is written.
#include "report/report_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "report/fixed_decimal.h"

namespace kavri {
namespace {

bool takesValue(const FormatItem& item) {
  return item.kind == FormatItem::Kind::integer || item.kind == FormatItem::Kind::real ||
         item.kind == FormatItem::Kind::text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int readNumber(std::string_view format, size_t& pos) {
  int value = 0;
  while (pos < format.size() && isDigit(format[pos]) && value < 100000) {
    value = value * 10 + (format[pos] - '0');
    ++pos;
  }
  return value;
}

}  // namespace

// A malformed item is skipped, so a bad format can never hang or crash a report.
ParsedFormat parseFormat(std::string_view format) {
  ParsedFormat parsed;
  parsed.text.assign(format);
  std::vector<FormatItem>& items = parsed.items;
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
      items.push_back({FormatItem::Kind::literal, static_cast<std::uint32_t>(pos + 1),
                       static_cast<std::uint32_t>(stop - pos - 1)});
      pos = stop + 1;
      continue;
    }
    if (c == '/') {
      items.push_back({FormatItem::Kind::lineEnd});
      ++pos;
      continue;
    }
    int repeat = 1;
    if (isDigit(c)) {
      repeat = readNumber(format, pos);
      if (pos >= format.size()) break;
    }
    const char code = format[pos++];
    FormatItem item{FormatItem::Kind::literal};
    switch (code) {
      case 'X':
        items.push_back({FormatItem::Kind::blanks, 0, 0, repeat});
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
  for (const FormatItem& item : items) parsed.hasValueItem = parsed.hasValueItem || takesValue(item);
  return parsed;
}

namespace {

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

// The general path of Fw.d, for what the exact 64-bit rounding cannot hold
// (magnitudes beyond 2^64 / 10^d, more than 19 decimals).
void renderRealGeneral(std::string& line, float value, int width, int decimals) {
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

// Fw.d: the float rounded to d decimals (exactly, from its binary value);
// no digit before the point when the rounded magnitude is below 1 and d >= 1,
// no minus sign when it rounds to zero.
void renderReal(std::string& line, float value, int width, int decimals) {
  if (!std::isfinite(value)) {
    appendAsterisks(line, width);
    return;
  }
  const std::optional<std::uint64_t> scaled = scaledRoundedMagnitude(value, decimals);
  if (!scaled) {
    renderRealGeneral(line, value, width, decimals);
    return;
  }
  // Built from the right: 20 digits, the point and the sign fit.
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* first = end;
  std::uint64_t rest = *scaled;
  if (decimals == 0) *--first = '.';
  for (int i = 0; i < decimals; ++i) {
    *--first = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (decimals > 0) *--first = '.';
  if (rest == 0 && decimals == 0) *--first = '0';
  while (rest != 0) {
    *--first = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (std::signbit(value) && *scaled != 0) *--first = '-';
  appendRightJustified(line, std::string_view(first, static_cast<size_t>(end - first)), width);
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

std::vector<std::string> renderLines(std::string_view format, const FormatValue* values, size_t count) {
  RenderedLines rendered;
  renderParsedFormat(parseFormat(format), values, count, rendered);
  std::vector<std::string> lines;
  for (size_t i = 0; i < rendered.count(); ++i) lines.emplace_back(rendered.line(i));
  return lines;
}

}  // namespace

void renderParsedFormat(const ParsedFormat& format, const FormatValue* values, size_t count,
                        RenderedLines& lines) {
  lines.text.clear();
  lines.ends.clear();
  std::string& text = lines.text;
  size_t next = 0;
  while (true) {
    for (const FormatItem& item : format.items) {
      switch (item.kind) {
        case FormatItem::Kind::literal:
          text.append(format.text, item.literalStart, item.literalLength);
          break;
        case FormatItem::Kind::blanks:
          text.append(static_cast<size_t>(item.width), ' ');
          break;
        case FormatItem::Kind::lineEnd:
          lines.ends.push_back(text.size());
          break;
        default:
          if (next >= count) {
            lines.ends.push_back(text.size());
            return;
          }
          renderValue(text, item, values[next++]);
          break;
      }
    }
    // Values left over start the format again on a new line.
    if (!format.hasValueItem || next >= count) break;
    lines.ends.push_back(text.size());
  }
  lines.ends.push_back(text.size());
}

std::vector<std::string> renderFormat(std::string_view format, std::initializer_list<FormatValue> values) {
  return renderLines(format, values.begin(), values.size());
}

std::vector<std::string> renderFormat(std::string_view format, const std::vector<FormatValue>& values) {
  return renderLines(format, values.data(), values.size());
}

}  // namespace kavri
