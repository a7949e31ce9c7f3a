// Reading a whole input file into memory, with bounds on its size and its lines.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kavri::input {

// A file the front end refuses: the message names the file, the line (0 when
// the fault is not at a line) and the reason, input text in them shown
// with its control characters escaped (shownText).
class InputError : public std::runtime_error {
 public:
  InputError(const std::string& file, int line, const std::string& reason);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  int line_;
  std::string reason_;
};

// Peak lists are small; anything larger is not one.
constexpr std::size_t maxInputBytes = 4 * 1024 * 1024;
constexpr std::size_t maxInputLineLength = 4096;
// A pipe or FIFO that delivers nothing for this long is taken as one without
// a writer (the batch mode waits as long).
constexpr int fifoWaitSeconds = 5;

// The whole file, read without blocking for ever: opened without waiting
// for a writer, a pipe or FIFO read as its data comes (refused after a few
// seconds without any, or at an interrupt signal). Refuses a file that
// cannot be read, is not a regular file or a pipe, or is larger than maxBytes.
std::string readWholeFile(const std::string& path, std::size_t maxBytes = maxInputBytes);

// The file's lines without their line ends (a carriage return before the
// line feed is dropped too). Refuses a file that cannot be read, is not a
// regular file or a pipe, is larger than maxInputBytes or has a longer line,
// and a pipe that delivers nothing for fifoWaitSeconds; an interrupt signal
// ends the wait (refused as "interrupted while waiting for data").
std::vector<std::string> readInputLines(const std::string& path);

// The lines of text already read from the file, with the same bound on their length.
std::vector<std::string> linesOfText(const std::string& path, std::string_view text);

}  // namespace kavri::input
