// Reading a whole input file into memory, with bounds on its size and its lines.
#include "input/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "input/shown_text.h"

namespace kavri::input {
namespace {

// The file's name and the reason may quote the input: shown with their
// control characters escaped, as every message of the front end is.
std::string describe(const std::string& file, int line, const std::string& reason) {
  std::string text = shownText(file);
  if (line > 0) text.append(":").append(std::to_string(line));
  text.append(": ").append(shownText(reason));
  return text;
}

}  // namespace

InputError::InputError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(describe(file, line, reason)), file_(file), line_(line), reason_(shownText(reason)) {}

std::vector<std::string> readInputLines(const std::string& path) {
  struct stat status {};
  // strerror's buffer may be shared between threads; the category's message is not.
  if (stat(path.c_str(), &status) != 0) throw InputError(path, 0, std::generic_category().message(errno));
  if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
    throw InputError(path, 0, "not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path, 0, "cannot be opened for reading");
  std::vector<std::string> lines;
  std::string line;
  std::size_t total = 0;
  char c = 0;
  while (in.get(c)) {
    if (++total > maxInputBytes) {
      throw InputError(path, 0, "larger than " + std::to_string(maxInputBytes / (1024 * 1024)) +
                                    " MB; a peak list is much smaller");
    }
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
      continue;
    }
    if (line.size() == maxInputLineLength) {
      throw InputError(path, static_cast<int>(lines.size()) + 1,
                       "line longer than " + std::to_string(maxInputLineLength) + " characters");
    }
    line.push_back(c);
  }
  if (in.bad()) throw InputError(path, 0, "read error");
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kavri::input
