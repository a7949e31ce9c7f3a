// An output file written in whole lines through a buffer, with every write checked.
#include "report/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kavri {
namespace {

// Large enough that a whole run of the long output takes a few writes, small
// enough that a run stopped from outside loses little.
constexpr std::size_t bufferCapacity = 64 * 1024;

}  // namespace

OutputFile::OutputFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  buffer_.reserve(bufferCapacity + 256);
}

OutputFile::~OutputFile() { close(); }

bool OutputFile::appendLine(std::string_view line) {
  if (failed() || fd_ < 0) return false;
  buffer_.append(line);
  buffer_.push_back('\n');
  if (buffer_.size() >= bufferCapacity) return flush();
  return true;
}

bool OutputFile::flush() {
  if (failed() || fd_ < 0) return !failed();
  std::size_t written = 0;
  while (written < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : ENOSPC;
      cutBackToLastCompleteLine(written);
      buffer_.clear();
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  offset_ += static_cast<long long>(written);
  buffer_.clear();
  return true;
}

// A short write leaves part of a line in the file; a regular file is cut
// back to the end of the last whole line so that every line in it is complete.
void OutputFile::cutBackToLastCompleteLine(std::size_t written) {
  struct stat info {};
  if (written == 0 || fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return;
  const std::size_t lastEnd = buffer_.rfind('\n', written - 1);
  const std::size_t keep = lastEnd == std::string::npos ? 0 : lastEnd + 1;
  if (ftruncate(fd_, static_cast<off_t>(offset_ + static_cast<long long>(keep))) == 0) {
    offset_ += static_cast<long long>(keep);
  }
}

bool OutputFile::close() {
  if (fd_ < 0) return !failed();
  flush();
  if (::close(fd_) != 0 && !failed()) error_ = errno;
  fd_ = -1;
  return !failed();
}

}  // namespace kavri
