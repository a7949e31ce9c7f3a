// The manual page kavri.1, made from the same help texts the program prints, so the two cannot drift.
#pragma once

#include <string>

namespace kavri::app {

// kavri(1) in man(7) markup: the three ways to run the program, then
// `kavri index --help` turned into sections and tagged paragraphs.
std::string manualPage(const std::string& version);

}  // namespace kavri::app
