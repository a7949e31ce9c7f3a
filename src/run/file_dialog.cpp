// Opening the three files of a run: by the console dialog or by names given up front.
#include "run/file_dialog.h"

#include <filesystem>
#include <system_error>

#include "report/run_ended.h"

namespace kavri {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A folder opens as a stream on some systems but holds no lines.
bool isFolder(const std::string& name) {
  std::error_code ignored;
  return std::filesystem::is_directory(name, ignored);
}

[[noreturn]] void failOpen(ReportStreams& report, std::string_view message) {
  report.writeFree(Channel::console, message);
  endRun(RunEnded::Reason::error);
}

void openInputOrEnd(ReportStreams& report, const std::string& name) {
  if (name.empty() || isFolder(name) || !report.openInput(name)) {
    failOpen(report, " OPEN ERROR ON KAVRI INPUT DATA FILE ");
  }
}

// An output opened over the input data file would empty it before it is
// read: the data set would be lost. Same file, not same name, so that a
// link or another spelling of the path is caught as well.
bool isInputFile(const std::string& name, const std::string& input) {
  std::error_code ignored;
  return std::filesystem::equivalent(name, input, ignored);
}

void openLongOrEnd(ReportStreams& report, const std::string& name, const std::string& input) {
  if (name.empty() || isInputFile(name, input) || !report.openLongOutput(name)) {
    failOpen(report, " OPEN ERROR ON PRINTER OUTPUT FILE ");
  }
}

void openCondensedOrEnd(ReportStreams& report, const std::string& name, const std::string& input) {
  if (name.empty() || isInputFile(name, input) || !report.openCondensed(name)) {
    failOpen(report, " OPEN ERROR ON CONDENSED OUTPUT FILE ");
  }
}

std::string askFileName(ReportStreams& report, std::string_view prompt) {
  report.writeFree(Channel::console, prompt);
  std::string reply;
  if (!report.readKeyboardLine(reply)) {
    report.writeFree(Channel::console, " No file name: the keyboard input has ended ");
    endRun(RunEnded::Reason::error);
  }
  return fileNameFromReply(reply);
}

}  // namespace

std::string fileNameFromReply(std::string_view reply) {
  std::string_view name = reply.substr(0, fileNameLength);
  while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
  while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
  return std::string(name);
}

void runFileDialog(ReportStreams& report) {
  const std::string input = askFileName(report, " Input file......: ");
  openInputOrEnd(report, input);
  openLongOrEnd(report, askFileName(report, " Output file.....: "), input);
  openCondensedOrEnd(report, askFileName(report, " Condensed output file.....: "), input);
}

void openRunFiles(ReportStreams& report, const std::string& input, const std::string& longOutput,
                  const std::string& condensed) {
  openInputOrEnd(report, input);
  openLongOrEnd(report, longOutput, input);
  openCondensedOrEnd(report, condensed, input);
}

}  // namespace kavri
