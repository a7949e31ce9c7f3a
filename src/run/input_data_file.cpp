// Reading the input data file into memory once, with bounds on its size and its lines.
#include "run/input_data_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kavri {
namespace {

InputLoad refused(const std::string& name, const std::string& what) {
  InputLoad load;
  load.reason = name + ": " + what;
  return load;
}

// Waits for data on a pipe or a FIFO; false when none came in time.
bool dataArrives(int fd) {
  pollfd waiting{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&waiting, 1, inputWaitSeconds * 1000);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

// The number of the first line longer than the bound, or 0.
int firstOverlongLine(const std::string& text) {
  int number = 1;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end - start > maxInputLineLength) return number;
    if (end == text.size()) return 0;
    start = end + 1;
    ++number;
  }
}

}  // namespace

InputLoad loadInputDataFile(const std::string& name) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refused(name, std::strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return refused(name, "a folder, not a data file");
  }
  const bool regular = S_ISREG(info.st_mode);
  if (regular) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  InputLoad load;
  bool waitedForWriter = false;
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (dataArrives(fd)) continue;
      close(fd);
      return refused(name, "no data arrived within " + std::to_string(inputWaitSeconds) + " seconds");
    }
    if (n < 0) {
      const int error = errno;
      close(fd);
      return refused(name, std::strerror(error));
    }
    if (n == 0) {
      // A FIFO that no writer has opened yet reads as empty: wait once for one.
      if (regular || waitedForWriter || !load.text.empty() || !S_ISFIFO(info.st_mode)) break;
      waitedForWriter = true;
      if (dataArrives(fd)) continue;
      close(fd);
      return refused(name, "no data arrived within " + std::to_string(inputWaitSeconds) + " seconds");
    }
    load.text.append(chunk, static_cast<std::size_t>(n));
    if (load.text.size() > maxInputFileBytes) {
      close(fd);
      return refused(name, "larger than " + std::to_string(maxInputFileBytes) + " bytes");
    }
  }
  close(fd);
  if (const int line = firstOverlongLine(load.text); line != 0) {
    return refused(name, "line " + std::to_string(line) + " is longer than " +
                             std::to_string(maxInputLineLength) + " characters");
  }
  load.loaded = true;
  return load;
}

}  // namespace kavri
