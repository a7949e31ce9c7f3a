// Rendering of the fixed-column line formats in which every report line is written.
#include "report/report_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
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

void appendAsterisks(RenderedText& line, int width) {
  std::memset(line.extend(static_cast<size_t>(width)), '*', static_cast<size_t>(width));
}

void appendRightJustified(RenderedText& line, std::string_view digits, int width) {
  if (static_cast<int>(digits.size()) > width) {
    appendAsterisks(line, width);
    return;
  }
  char* const field = line.extend(static_cast<size_t>(width));
  const size_t blanks = static_cast<size_t>(width) - digits.size();
  std::memset(field, ' ', blanks);
  std::memcpy(field + blanks, digits.data(), digits.size());
}

// A number field built from its right end in a blank-filled buffer. A field
// no wider than `room` goes out in one copy of fixed size, blanks and all.
class NumberField {
 public:
  static constexpr int room = static_cast<int>(RenderedText::spare);

  NumberField() { std::memset(buffer_, ' ', sizeof buffer_); }

  void put(char c) { *--first_ = c; }
  // The last `count` decimal digits of `value` (leading zeros kept); returns what is left.
  std::uint64_t putDigits(std::uint64_t value, int count) {
    for (; count >= 2; count -= 2) {
      putPair(static_cast<unsigned>(value % 100));
      value /= 100;
    }
    if (count == 1) {
      put(static_cast<char>('0' + value % 10));
      value /= 10;
    }
    return value;
  }
  // Every digit of `value`; nothing for 0.
  void putAllDigits(std::uint64_t value) {
    while (value >= 100) {
      putPair(static_cast<unsigned>(value % 100));
      value /= 100;
    }
    if (value >= 10) {
      putPair(static_cast<unsigned>(value));
    } else if (value != 0) {
      put(static_cast<char>('0' + value));
    }
  }

  void appendTo(RenderedText& line, int width) const {
    const int length = static_cast<int>(end_ - first_);
    if (length > width) {
      appendAsterisks(line, width);
    } else if (width <= room) {
      std::memcpy(line.extend(static_cast<size_t>(width)), end_ - width, static_cast<size_t>(room));
    } else {
      appendRightJustified(line, std::string_view(first_, static_cast<size_t>(length)), width);
    }
  }

 private:
  // Two digits, 00 to 99, from a table of them.
  void putPair(unsigned pair) {
    static constexpr std::array<char, 200> pairs = [] {
      std::array<char, 200> digits{};
      for (int i = 0; i < 100; ++i) {
        digits[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        digits[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
      }
      return digits;
    }();
    first_ -= 2;
    std::memcpy(first_, pairs.data() + 2 * pair, 2);
  }

  // Blanks before the end for the field, blanks after it for the fixed-size copy.
  char buffer_[2 * room];
  char* const end_ = buffer_ + room;
  char* first_ = end_;
};

void renderInteger(RenderedText& line, int value, int width) {
  NumberField field;
  const std::uint64_t magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  if (magnitude == 0) field.put('0');
  field.putAllDigits(magnitude);
  if (value < 0) field.put('-');
  field.appendTo(line, width);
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
void renderRealGeneral(RenderedText& line, float value, int width, int decimals) {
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
void renderReal(RenderedText& line, float value, int width, int decimals) {
  if (!std::isfinite(value)) {
    appendAsterisks(line, width);
    return;
  }
  const std::optional<std::uint64_t> scaled = scaledRoundedMagnitude(value, decimals);
  if (!scaled) {
    renderRealGeneral(line, value, width, decimals);
    return;
  }
  // At most 20 digits, the point and the sign: well within the field's room.
  NumberField field;
  if (decimals == 0) field.put('.');
  std::uint64_t rest = field.putDigits(*scaled, decimals);
  if (decimals > 0) field.put('.');
  if (rest == 0 && decimals == 0) field.put('0');
  field.putAllDigits(rest);
  if (std::signbit(value) && *scaled != 0) field.put('-');
  field.appendTo(line, width);
}

void appendText(RenderedText& line, std::string_view text) {
  std::memcpy(line.extend(text.size()), text.data(), text.size());
}

void renderText(RenderedText& line, std::string_view text, int width) {
  if (width == 0) {
    appendText(line, text);
  } else if (static_cast<int>(text.size()) >= width) {
    appendText(line, text.substr(0, static_cast<size_t>(width)));
  } else {
    appendText(line, text);
    std::memset(line.extend(static_cast<size_t>(width) - text.size()), ' ', static_cast<size_t>(width) - text.size());
  }
}

// A value of the wrong kind for its field is converted, so that a mistake in
// a report can never lose the line.
void renderValue(RenderedText& line, const FormatItem& item, const FormatValue& value) {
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

void RenderedText::grow(std::size_t n) {
  const std::size_t capacity = std::max(2 * capacity_, std::max<std::size_t>(size_ + n + spare, 256));
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void renderParsedFormat(const ParsedFormat& format, const FormatValue* values, size_t count,
                        RenderedLines& lines) {
  lines.text.clear();
  lines.ends.clear();
  RenderedText& text = lines.text;
  size_t next = 0;
  while (true) {
    for (const FormatItem& item : format.items) {
      switch (item.kind) {
        case FormatItem::Kind::literal:
          appendText(text, std::string_view(format.text).substr(item.literalStart, item.literalLength));
          break;
        case FormatItem::Kind::blanks:
          std::memset(text.extend(static_cast<size_t>(item.width)), ' ', static_cast<size_t>(item.width));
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
