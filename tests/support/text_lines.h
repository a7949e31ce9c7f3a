// A text as the lines of a file, for the tests of the readers.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace kavri::testing_support {

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace kavri::testing_support
