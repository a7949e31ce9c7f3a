// A peak list piped into `kavri index -`: read from standard input with the bounds of an input file.
#pragma once

#include <string>
#include <vector>

namespace kavri::app {

// The name the list goes by in messages, NAME.json and the result files
// (stdin.long, ...) unless --name gives another.
inline constexpr const char* standardInputName = "stdin";

// The lines of standard input up to its end, without their line ends.
// Throws input::InputError when standard input is a terminal (nobody is
// going to type a peak list, and waiting would look like a hang), holds
// nothing, cannot be read, or is larger than an input file may be.
std::vector<std::string> readStandardInputLines();

}  // namespace kavri::app
