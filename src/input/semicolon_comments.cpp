// Peak lists whose first lines are comments marked with ';' (Jade's peak-search reports).
#include "input/semicolon_comments.h"

#include "input/field_text.h"

namespace kavri::input {

std::vector<std::string> withSemicolonCommentsMarked(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    const std::string_view text = trimmed(line);
    if (text.empty()) continue;
    if (text.front() != ';') break;
    line = "#" + std::string(text.substr(1));
  }
  return lines;
}

}  // namespace kavri::input
