// Opening the three files of a run: by the console dialog or by names given up front.
#include "run/file_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "report/run_ended.h"
#include "run/input_data_file.h"

namespace kavri {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// An output file opened for writing but not yet emptied: its old contents
// stay until every file of the run has passed its checks.
struct PendingOutput {
  int fd = -1;
  bool created = false;
  std::string name;
  struct stat info {};
};

struct PendingFiles {
  std::string input;
  bool inputKnown = false;
  struct stat inputInfo {};
  PendingOutput longOutput;
  PendingOutput condensed;

  ~PendingFiles() {
    for (PendingOutput* output : {&longOutput, &condensed}) {
      if (output->fd < 0) continue;
      close(output->fd);
      if (output->created) unlink(output->name.c_str());
    }
  }
};

[[noreturn]] void failOpen(ReportStreams& report, std::string_view message, const std::string& reason) {
  report.writeFree(Channel::console, message);
  if (!reason.empty()) report.writeFree(Channel::console, " " + reason + " ");
  endRun(RunEnded::Reason::error);
}

void loadInputOrEnd(ReportStreams& report, PendingFiles& files, const std::string& name) {
  constexpr std::string_view message = " OPEN ERROR ON KAVRI INPUT DATA FILE ";
  if (name.empty()) failOpen(report, message, "");
  InputLoad load = loadInputDataFile(name);
  if (!load.loaded) failOpen(report, message, load.reason);
  files.input = name;
  files.inputKnown = stat(name.c_str(), &files.inputInfo) == 0;
  report.setInputText(std::move(load.text));
}

// Two names of one regular file (the same name, another spelling, a link).
// Devices such as /dev/null may take both outputs.
bool sameRegularFile(const struct stat& a, const struct stat& b) {
  return S_ISREG(a.st_mode) && S_ISREG(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void openOutputOrEnd(ReportStreams& report, PendingFiles& files, PendingOutput& output,
                     const std::string& name, std::string_view message) {
  if (name.empty()) failOpen(report, message, "");
  struct stat before {};
  const bool existed = stat(name.c_str(), &before) == 0;
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) failOpen(report, message, name + ": " + std::strerror(errno));
  output.fd = fd;
  output.created = !existed;
  output.name = name;
  fstat(fd, &output.info);
  // An output over the input data file would empty the data set before it
  // is read; two outputs in one file would overwrite each other's lines.
  if (files.inputKnown && sameRegularFile(output.info, files.inputInfo)) {
    failOpen(report, message, name + ": the same file as the input data file");
  }
  if (&output == &files.condensed && sameRegularFile(output.info, files.longOutput.info)) {
    failOpen(report, message, name + ": the same file as the long output file");
  }
}

// Every check has passed: the outputs are emptied and handed to the report.
void commitOutputs(ReportStreams& report, PendingFiles& files) {
  for (PendingOutput* output : {&files.longOutput, &files.condensed}) {
    if (S_ISREG(output->info.st_mode)) ftruncate(output->fd, 0);
  }
  report.adoptOutputFile(Channel::longOutput, files.longOutput.fd, files.longOutput.name);
  report.adoptOutputFile(Channel::condensed, files.condensed.fd, files.condensed.name);
  files.longOutput.fd = -1;
  files.condensed.fd = -1;
}

constexpr std::string_view longMessage = " OPEN ERROR ON PRINTER OUTPUT FILE ";
constexpr std::string_view condensedMessage = " OPEN ERROR ON CONDENSED OUTPUT FILE ";

std::string askFileName(ReportStreams& report, std::string_view prompt) {
  report.writeFree(Channel::console, prompt);
  std::string reply;
  if (!report.readKeyboardLine(reply)) {
    report.writeFree(Channel::console, " No file name: the keyboard input has ended ");
    endRun(RunEnded::Reason::error);
  }
  std::string name = fileNameFromReply(reply);
  if (static_cast<int>(name.size()) > fileNameLength) {
    // A name cut to its first 40 characters would be another file.
    report.write(Channel::console, R"("  File name longer than" I3 " characters: " A)", fileNameLength,
                 name);
    endRun(RunEnded::Reason::error);
  }
  return name;
}

}  // namespace

std::string fileNameFromReply(std::string_view reply) {
  std::string_view name = reply;
  while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
  while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
  return std::string(name);
}

void runFileDialog(ReportStreams& report) {
  PendingFiles files;
  loadInputOrEnd(report, files, askFileName(report, " Input file......: "));
  openOutputOrEnd(report, files, files.longOutput, askFileName(report, " Output file.....: "), longMessage);
  openOutputOrEnd(report, files, files.condensed, askFileName(report, " Condensed output file.....: "),
                  condensedMessage);
  commitOutputs(report, files);
}

void openRunFiles(ReportStreams& report, const std::string& input, const std::string& longOutput,
                  const std::string& condensed) {
  PendingFiles files;
  loadInputOrEnd(report, files, input);
  openOutputOrEnd(report, files, files.longOutput, longOutput, longMessage);
  openOutputOrEnd(report, files, files.condensed, condensed, condensedMessage);
  commitOutputs(report, files);
}

}  // namespace kavri
