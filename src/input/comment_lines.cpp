// Comment lines of peak lists (# or !): what they may tell, the title and the wavelength.
#include "input/comment_lines.h"

#include "input/field_text.h"
#include "input/wavelengths.h"

namespace kavri::input {

// A comment is known by its first character after blanks, and readComments goes through all lines,
// taking title and wavelength each from the first comment that offers one.
bool isCommentLine(std::string_view line) {
  const std::string_view text = trimmed(line);
  return !text.empty() && (text[0] == '#' || text[0] == '!');
}

std::string_view commentText(std::string_view line) {
  // The result is a view into the caller's line and must not outlive it.
  std::string_view text = trimmed(line);
  while (!text.empty() && (text[0] == '#' || text[0] == '!')) text.remove_prefix(1);
  return trimmed(text);
}

void readComments(const std::vector<std::string>& lines, PeaksAsRead& read) {
  bool titled = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!isCommentLine(lines[i])) continue;
    const std::string_view text = commentText(lines[i]);
    if (!read.wavelength) {
      if (const std::optional<double> wave = wavelengthInComment(text)) {
        read.wavelength = wave;
        read.wavelengthSource = "the comment on line " + std::to_string(i + 1);
        // A comment that gives the wavelength is not also taken as the title.
        continue;
      }
    }
    // A bare "###" has no text left and does not use up the title.
    if (!titled && !text.empty()) {
      read.title = std::string(text);
      titled = true;
    }
  }
}

}  // namespace kavri::input
