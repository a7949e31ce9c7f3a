// A peak list piped into `kavri index -`: read from standard input with the bounds of an input file.
#include "app/standard_input.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "input/input_file.h"

namespace kavri::app {
namespace {

std::string wholeStandardInput() {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) return text;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw input::InputError(standardInputName, 0, "cannot be read: " + std::generic_category().message(errno));
    }
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > input::maxInputBytes) {
      throw input::InputError(standardInputName, 0,
                              "larger than " + std::to_string(input::maxInputBytes / (1024 * 1024)) +
                                  " MB; a peak list is much smaller");
    }
  }
}

// Split as an input file is: a carriage return before the line feed goes
// with it, and a last line without a line feed counts.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > input::maxInputLineLength) {
      throw input::InputError(standardInputName, static_cast<int>(lines.size()) + 1,
                              "line longer than " + std::to_string(input::maxInputLineLength) + " characters");
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<std::string> readStandardInputLines() {
  if (isatty(STDIN_FILENO) == 1) {
    throw input::InputError(standardInputName, 0,
                            "standard input is a terminal; pipe a peak list in (cat peaks.txt | kavri index -) "
                            "or give its file name");
  }
  const std::vector<std::string> lines = linesOf(wholeStandardInput());
  if (lines.empty()) {
    throw input::InputError(standardInputName, 0,
                            "nothing came on standard input; pipe a peak list in (cat peaks.txt | kavri index -)");
  }
  return lines;
}

}  // namespace kavri::app
