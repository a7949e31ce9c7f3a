// Comment lines of peak lists (# or !): what they may tell, the title and the wavelength.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/peaks_as_read.h"
#include "input/wavelengths.h"

namespace kavri::input {

// Whether the line, after leading blanks, starts with # or !.
bool isCommentLine(std::string_view line);

// The comment without its mark and the blanks around it.
std::string_view commentText(std::string_view line);

// The first comment with text becomes the title, the first that states a
// wavelength ("# wavelength = 1.54056") the wavelength, with its line noted.
// A comment that states an unusable wavelength is kept as the fault
// (wavelengthFault), never passed over. With decimalComma (the peak lines
// have decimal commas) "1,5406" reads as 1.5406.
void readComments(const std::vector<std::string>& lines, PeaksAsRead& read, bool decimalComma = false);

// Takes what a comment on `line` states of the wavelength into `read`: the
// first usable value, or the first fault. Returns whether it states one.
bool takeWavelengthStatement(const WavelengthStatement& statement, int line, PeaksAsRead& read);

}  // namespace kavri::input
