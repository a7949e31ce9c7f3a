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

}  // namespace

std::vector<std::string> readStandardInputLines() {
  if (isatty(STDIN_FILENO) == 1) {
    throw input::InputError(standardInputName, 0,
                            "standard input is a terminal; pipe a peak list in (cat peaks.txt | kavri index -) "
                            "or give its file name");
  }
  // Split as an input file is, with the same bound on a line.
  const std::vector<std::string> lines = input::linesOfText(standardInputName, wholeStandardInput());
  if (lines.empty()) {
    throw input::InputError(standardInputName, 0,
                            "nothing came on standard input; pipe a peak list in (cat peaks.txt | kavri index -)");
  }
  return lines;
}

}  // namespace kavri::app
