// Comment lines of peak lists (# or !): what they may tell, the title and the wavelength.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/peaks_as_read.h"

namespace kavri::input {

// Whether the line, after leading blanks, starts with # or !.
bool isCommentLine(std::string_view line);

// The comment without its mark and the blanks around it.
std::string_view commentText(std::string_view line);

// The first comment with text becomes the title, the first that states a
// wavelength ("# wavelength = 1.54056") the wavelength, with its line noted.
void readComments(const std::vector<std::string>& lines, PeaksAsRead& read);

}  // namespace kavri::input
