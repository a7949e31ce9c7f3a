// Rendering of the fixed-column line formats in which every report line is written.
#pragma once

#include <initializer_list>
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

// Renders one formatted write. The format is written in the field notation
// of the reports: "literal" (double quotes), Iw, Fw.d, nX, A, /, and repeat
// counts rIw, rFw.d, rX; items may be separated by blanks or commas.
// Returns the lines of the write, without line ends.
std::vector<std::string> renderFormat(std::string_view format, std::initializer_list<FormatValue> values);

// The same for a value list built at run time.
std::vector<std::string> renderFormat(std::string_view format, const std::vector<FormatValue>& values);

}  // namespace kavri
