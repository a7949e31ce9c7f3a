// An output file written in whole lines through a buffer, with every write checked.
#pragma once

#include <string>
#include <string_view>

namespace kavri {

// Lines collect in memory and go to the file in large writes; a run that is
// killed between two flushes loses the lines of the buffer but leaves no line
// cut in the middle. A failed write (a full disk, a file size limit) is kept
// with its errno; what reached a regular file is cut back to its last complete
// line, and nothing more is written.
class OutputFile {
 public:
  OutputFile(int fd, std::string name);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends one line and its line end; flushes when the buffer is full.
  // False once a write has failed.
  bool appendLine(std::string_view line);
  bool flush();
  // Flushes and closes; false when a write or the close failed.
  bool close();

  const std::string& name() const { return name_; }
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }

 private:
  void cutBackToLastCompleteLine(std::size_t written);

  int fd_;
  std::string name_;
  std::string buffer_;
  long long offset_ = 0;  // bytes written so far, all of them whole lines
  int error_ = 0;
};

}  // namespace kavri
