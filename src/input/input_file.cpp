// Reading a whole input file into memory, with bounds on its size and its lines.
#include "input/input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "input/shown_text.h"
#include "report/interrupt_signal.h"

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

// The error's text: strerror's buffer may be shared between threads; the
// category's message is not.
std::string errorText(int error) { return std::generic_category().message(error); }

// Closes the file on every way out.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

// The wait for data is cut into slices that look at the interrupt flag: in
// a batch the signal may be delivered to another thread than the reading one.
constexpr int waitSliceMilliseconds = 100;

// Waits until data (or the end) can be read. A FIFO that no writer opens
// never delivers anything: after fifoWaitSeconds it is refused, as the batch
// mode refuses it. An interrupt signal ends the wait within a slice.
void waitForData(const std::string& path, int fd) {
  pollfd waiting{fd, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(fifoWaitSeconds);
  for (;;) {
    if (interruptSignal() != 0) throw InputError(path, 0, "interrupted while waiting for data");
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    const int slice = left.count() < waitSliceMilliseconds ? static_cast<int>(left.count()) : waitSliceMilliseconds;
    const int ready = ::poll(&waiting, 1, slice);
    if (ready > 0) return;
    if (ready < 0 && errno != EINTR) throw InputError(path, 0, errorText(errno));
  }
  throw InputError(path, 0, "no data arrived within " + std::to_string(fifoWaitSeconds) +
                                " seconds (a pipe or FIFO without a writer?)");
}

}  // namespace

std::string readWholeFile(const std::string& path, std::size_t maxBytes) {
  // Looked at before it is opened: opening a device may itself do something.
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) throw InputError(path, 0, errorText(errno));
  if (!S_ISREG(named.st_mode) && !S_ISFIFO(named.st_mode)) throw InputError(path, 0, "not a regular file");
  OpenFile file;
  file.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file.fd < 0) {
    if (errno == EACCES) throw InputError(path, 0, "cannot be opened for reading: " + errorText(errno));
    throw InputError(path, 0, errorText(errno));
  }
  struct stat status {};
  if (fstat(file.fd, &status) != 0) throw InputError(path, 0, errorText(errno));
  const bool regular = S_ISREG(status.st_mode);
  if (!regular && !S_ISFIFO(status.st_mode)) throw InputError(path, 0, "not a regular file");
  if (regular) fcntl(file.fd, F_SETFL, fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
  std::string text;
  bool waitedForWriter = false;
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(file.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) {
      if (interruptSignal() != 0) throw InputError(path, 0, "interrupted while waiting for data");
      continue;
    }
    if (n < 0 && errno == EAGAIN) {
      waitForData(path, file.fd);
      continue;
    }
    if (n < 0) throw InputError(path, 0, "read error: " + errorText(errno));
    if (n == 0) {
      // A FIFO that no writer has opened yet reads as empty: wait once for one.
      if (regular || waitedForWriter || !text.empty()) break;
      waitedForWriter = true;
      waitForData(path, file.fd);
      continue;
    }
    text.append(chunk, static_cast<std::size_t>(n));
    if (text.size() > maxBytes) {
      throw InputError(path, 0, "larger than " + std::to_string(maxBytes / (1024 * 1024)) +
                                    (maxBytes == maxInputBytes ? " MB; a peak list is much smaller" : " MB"));
    }
  }
  return text;
}

InputError::InputError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(describe(file, line, reason)), file_(file), line_(line), reason_(shownText(reason)) {}

std::vector<std::string> readInputLines(const std::string& path) { return linesOfText(path, readWholeFile(path)); }

std::vector<std::string> linesOfText(const std::string& path, std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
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
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kavri::input
