// Comment lines of peak lists (# or !): what they may tell, the title and the wavelength.
#include "input/comment_lines.h"

#include "input/field_text.h"
#include "input/wavelengths.h"

namespace kavri::input {

// Turns the comment lines of a peak list into a title and a wavelength. readComments goes through
// the lines in order and offers each stripped comment to takeWavelengthStatement first, so a
// comment that states a wavelength never becomes the title. Both write into the caller's
// PeaksAsRead.
bool isCommentLine(std::string_view line) {
  const std::string_view text = trimmed(line);
  return !text.empty() && (text[0] == '#' || text[0] == '!');
}

std::string_view commentText(std::string_view line) {
  std::string_view text = trimmed(line);
  while (!text.empty() && (text[0] == '#' || text[0] == '!')) text.remove_prefix(1);
  return trimmed(text);
}

bool takeWavelengthStatement(const WavelengthStatement& statement, int line, PeaksAsRead& read) {
  if (!statement.stated) return false;
  const WavelengthReading& reading = statement.reading;
  if (!reading.angstrom) {
    // The fault and the value are kept apart: a later usable wavelength does not clear an earlier
    // fault.
    if (read.wavelengthFault.empty()) {
      read.wavelengthFault = reading.fault;
      read.wavelengthFaultLine = line;
    }
    return true;
  }
  if (!read.wavelength) {
    read.wavelength = reading.angstrom;
    read.wavelengthSource = "the comment on line " + std::to_string(line);
    if (!reading.conversion.empty()) read.wavelengthSource += " (" + reading.conversion + ")";
  }
  return true;
}

void readComments(const std::vector<std::string>& lines, PeaksAsRead& read, bool decimalComma) {
  bool titled = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!isCommentLine(lines[i])) continue;
    const std::string_view text = commentText(lines[i]);
    const int line = static_cast<int>(i) + 1;
    if (takeWavelengthStatement(wavelengthInComment(text, decimalComma), line, read)) continue;
    if (!titled && !text.empty()) {
      // This replaces a title already in `read`, which is why readCsvPeakList sets its own aside
      // first.
      read.title = std::string(text);
      titled = true;
    }
  }
}

}  // namespace kavri::input
