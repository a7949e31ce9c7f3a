// Peak lists whose first lines are comments marked with ';' (Jade's peak-search reports).
#pragma once

#include <string>
#include <vector>

namespace kavri::input {

// The lines with each ';' line before the table turned into a '#' comment,
// so that every reader takes them as comments (the first as the title),
// not as a header. Lines after the first that is not a ';' line are kept.
std::vector<std::string> withSemicolonCommentsMarked(std::vector<std::string> lines);

}  // namespace kavri::input
