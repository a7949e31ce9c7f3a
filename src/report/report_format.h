// Rendering of the fixed-column line formats in which every report line is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kavri {

// One value handed to a line format. Only int, float and text convert
// implicitly, so a double cannot slip into a report by accident.
struct FormatValue {
  enum class Kind { integer, real, text };
  FormatValue(int v) : kind(Kind::integer), integer(v) {}
  FormatValue(float v) : kind(Kind::real), real(v) {}
  FormatValue(const char* v) : kind(Kind::text), text(v) {}
  FormatValue(std::string_view v) : kind(Kind::text), text(v) {}
  FormatValue(const std::string& v) : kind(Kind::text), text(v) {}

  Kind kind;
  int integer = 0;
  float real = 0.0f;
  std::string_view text;
};

// One item of a parsed format; a literal is a stretch of the format's text.
struct FormatItem {
  enum class Kind : std::uint8_t { literal, integer, real, blanks, text, lineEnd } kind;
  std::uint32_t literalStart = 0;
  std::uint32_t literalLength = 0;
  int width = 0;     // Iw, Fw.d, nX (the count of blanks), Aw (0: full length)
  int decimals = 0;  // Fw.d
};

// A format parsed once, with its own copy of the text the literals lie in.
struct ParsedFormat {
  std::string text;
  std::vector<FormatItem> items;
  bool hasValueItem = false;
};

// The format is written in the field notation of the reports: "literal"
// (double quotes), Iw, Fw.d, nX, A, /, and repeat counts rIw, rFw.d, rX;
// items may be separated by blanks or commas. A malformed item is skipped.
ParsedFormat parseFormat(std::string_view format);

// Characters written in place: a field is laid out where it stands in one
// step instead of being appended piece by piece. The storage only grows.
class RenderedText {
 public:
  RenderedText() = default;
  RenderedText(RenderedText&& other) noexcept { *this = std::move(other); }
  RenderedText& operator=(RenderedText&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.size_ = other.capacity_ = 0;
    return *this;
  }

  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  std::string_view view() const { return std::string_view(data_.get(), size_); }
  // Room kept beyond the end: a field of up to this many characters may be
  // written whole at the pointer extend returns, whatever its width.
  static constexpr std::size_t spare = 32;

  // The next n characters, for the caller to fill.
  char* extend(std::size_t n) {
    if (n > capacity_ - size_ - spare || capacity_ == 0) grow(n);
    char* const start = data_.get() + size_;
    size_ += n;
    return start;
  }

 private:
  void grow(std::size_t n);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The lines of one write, one after another in `text`; line i ends at ends[i].
struct RenderedLines {
  RenderedText text;
  std::vector<std::size_t> ends;

  std::size_t count() const { return ends.size(); }
  std::string_view line(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends[i - 1];
    return text.view().substr(start, ends[i] - start);
  }
};

// Renders one formatted write into `lines` (cleared first; its storage is reused).
void renderParsedFormat(const ParsedFormat& format, const FormatValue* values, std::size_t count,
                        RenderedLines& lines);

// Parses and renders one write. Returns the lines of the write, without line ends.
std::vector<std::string> renderFormat(std::string_view format, std::initializer_list<FormatValue> values);

// The same for a value list built at run time.
std::vector<std::string> renderFormat(std::string_view format, const std::vector<FormatValue>& values);

}  // namespace kavri
