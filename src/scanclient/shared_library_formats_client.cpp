// The scan formats read through shared libraries, handed to the reader program kavri-read-scan.
//
// The kavri program links no shared library, so that each run starts
// without the dynamic loader's work (xylib and libzip come as shared
// libraries only, libzip with the whole of libcrypto). Only a file that may
// be such a format pays for the reader's start, a few milliseconds.
#include "scan/shared_library_formats.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "input/input_file.h"
#include "scan/scan_wire.h"

extern char** environ;

namespace kavri::scan {
namespace {

namespace fs = std::filesystem;

constexpr const char* readerName = "kavri-read-scan";

std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The marks by which xylib and the archives tell their formats (bytes at the
// start, words near it), or an extension that names one: anything else is
// left to the readers of text in the program itself.
bool mayBeSharedLibraryFormat(const std::string& path, const std::string& bytes) {
  const std::string_view head = std::string_view(bytes).substr(0, 4096);
  if (head.find('\0') != std::string_view::npos) return true;  // binary: RAW, RD, a zip
  std::string_view start = head;
  if (start.rfind("\xef\xbb\xbf", 0) == 0) start.remove_prefix(3);
  start.remove_prefix(std::min(start.size(), start.find_first_not_of(" \t\r\n") == std::string_view::npos
                                                 ? start.size()
                                                 : start.find_first_not_of(" \t\r\n")));
  for (const char* mark : {"PK\x03\x04", "RAW", "V3RD", "D3RD", "<", "SampleIdent", "SIETRONICS", "*TYPE"}) {
    if (start.rfind(mark, 0) == 0) return true;
  }
  for (const char* word : {"_FILEVERSION", "_2THETA", "_pd_meas", "_pd_proc"}) {
    if (head.find(word) != std::string_view::npos) return true;
  }
  const std::string extension = lowerCase(fs::path(path).extension().string());
  for (const char* named : {".raw", ".xrdml", ".brml", ".rasx", ".uxd", ".udf", ".rd", ".sd", ".cpi", ".dbws", ".rit",
                            ".neu", ".cif"}) {
    if (extension == named) return true;
  }
  return false;
}

// The reader beside the program (a build folder) or in its libexec folder (an install).
fs::path readerProgram(const std::string& path) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    for (const fs::path& candidate : {self.parent_path() / readerName,
                                      self.parent_path().parent_path() / "libexec" / "kavri" / readerName}) {
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  throw input::InputError(path, 0, std::string("this scan format is read by ") + readerName +
                                       ", which is not installed beside the kavri program");
}

// The bytes in a private file for the reader, removed when done.
class BytesFile {
 public:
  BytesFile(const std::string& path, const std::string& bytes) {
    std::string pattern = (fs::temp_directory_path() / "kavri-scan-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw input::InputError(path, 0, "a temporary file for the scan reader cannot be made");
    ::close(fd);
    name_ = pattern;
    std::ofstream out(name_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw input::InputError(path, 0, "a temporary file for the scan reader cannot be written");
  }
  ~BytesFile() { ::unlink(name_.c_str()); }
  BytesFile(const BytesFile&) = delete;
  BytesFile& operator=(const BytesFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// What the reader printed, or InputError when it could not run or failed.
std::string runReader(const std::string& mode, const std::string& path, const std::string& bytes) {
  const fs::path reader = readerProgram(path);
  const BytesFile file(path, bytes);
  std::array<int, 2> pipeEnds{};
  if (::pipe(pipeEnds.data()) != 0) throw input::InputError(path, 0, "the scan reader cannot be started");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> arguments = {reader.string(), mode, file.name(), path};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, reader.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  std::string answer;
  if (spawned == 0) {
    std::array<char, 65536> chunk{};
    for (;;) {
      const ssize_t n = ::read(pipeEnds[0], chunk.data(), chunk.size());
      if (n > 0) {
        answer.append(chunk.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
  }
  ::close(pipeEnds[0]);
  if (spawned != 0) throw input::InputError(path, 0, std::string("the scan reader cannot be started: ") + std::strerror(spawned));
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw input::InputError(path, 0, "the scan reader failed on this file");
  }
  return answer;
}

// The first line of the answer, and the rest.
std::pair<std::string, std::string> firstLineOf(const std::string& answer) {
  const std::size_t end = answer.find('\n');
  if (end == std::string::npos) return {answer, {}};
  return {answer.substr(0, end), answer.substr(end + 1)};
}

// "error LINE REASON" as the reader's refusal of the file.
[[noreturn]] void throwRefusal(const std::string& path, const std::string& line) {
  const std::string rest = line.substr(std::strlen("error "));
  const std::size_t blank = rest.find(' ');
  const int number = std::atoi(rest.substr(0, blank).c_str());
  throw input::InputError(path, number, blank == std::string::npos ? rest : rest.substr(blank + 1));
}

}  // namespace

std::optional<MeasuredScan> readSharedLibraryFormat(const std::string& path, const std::string& bytes) {
  if (!mayBeSharedLibraryFormat(path, bytes)) return std::nullopt;
  const auto [status, rest] = firstLineOf(runReader("read", path, bytes));
  if (status == "none") return std::nullopt;
  if (status.rfind("error ", 0) == 0) throwRefusal(path, status);
  if (status != "found") throw input::InputError(path, 0, "the scan reader's answer is incomplete");
  return scanOfWireText(path, rest);
}

std::optional<std::string> sharedLibraryFormatOf(const std::string& path, const std::string& bytes) {
  if (!mayBeSharedLibraryFormat(path, bytes)) return std::nullopt;
  const auto [status, rest] = firstLineOf(runReader("format", path, bytes));
  if (status.rfind("format ", 0) == 0) return status.substr(std::strlen("format "));
  if (status.rfind("error ", 0) == 0) throwRefusal(path, status);
  return std::nullopt;
}

}  // namespace kavri::scan
