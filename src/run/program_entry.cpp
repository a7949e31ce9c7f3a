// The search program's entry (the dialog and the batch mode): opens the three files, runs the searches and ends the run in one place.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "report/report_streams.h"
#include "report/run_ended.h"
#include "run/end_of_run.h"
#include "run/file_dialog.h"
#include "run/keyboard_poll.h"
#include "run/run_loop.h"
#include "run/program_entry.h"

namespace {

using kavri::Channel;
using kavri::ReportStreams;

using kavri::exitError;
using kavri::exitFinished;
constexpr int exitUsage = 2;

// A program started with standard input, output or error closed would hand
// those numbers to the first files it opens, and console lines would land in
// an output file. They are opened on /dev/null before anything else.
void makeStandardDescriptorsValid() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// Console lines begin with their carriage-control blank, as every report line does.
void writeUsage(ReportStreams& out) {
  out.writeFree(Channel::console, "Usage: kavri [INPUT LONG CONDENSED]");
  out.writeFree(Channel::console, "       kavri index INPUT [options]   (kavri index --help)");
  out.writeFree(Channel::console, "       kavri --help | --version");
  out.writeFree(Channel::console, "Indexes an X-ray powder diffraction pattern by trial and error.");
  out.writeFree(Channel::console, "Without arguments the input data file, the long output file and the");
  out.writeFree(Channel::console, "condensed output file are asked for at the console; with three");
  out.writeFree(Channel::console, "arguments they are taken in that order. During a search the key i");
  out.writeFree(Channel::console, "ends the run.");
  out.closeAll();
}

// The single end of every run: the interrupt key or signal, an error, or a finished search.
int runProgram(const std::vector<std::string>& fileNames) {
  ReportStreams report(std::cin, std::cout);
  auto ctx = std::make_unique<kavri::Context>(report);
  kavri::clearRunStateAtStart(ctx->state);
  std::optional<kavri::KeyboardPoll> keyboard;
  auto reason = kavri::RunEnded::Reason::finished;
  try {
    if (fileNames.empty()) {
      kavri::runFileDialog(report);
    } else {
      kavri::openRunFiles(report, fileNames[0], fileNames[1], fileNames[2]);
    }
    // Single keys only once the file names have been typed as lines.
    keyboard.emplace(STDIN_FILENO);
    kavri::installInterruptSignals();
    report.setKeyboardPoll([&keyboard] { return keyboard->poll(); }, keyboard->onTerminal());
    kavri::runLoop(*ctx);
  } catch (const kavri::RunEnded& ended) {
    reason = ended.reason;
  } catch (const std::exception& failure) {
    reason = kavri::RunEnded::Reason::error;
    try {
      report.writeFree(Channel::console, std::string("Internal error: ") + failure.what());
    } catch (const kavri::RunEnded&) {
    }
  }
  report.setKeyboardPoll(nullptr);
  keyboard.reset();
  return kavri::endOfRun(report, reason);
}

}  // namespace

namespace kavri {

void prepareProcess() {
  makeStandardDescriptorsValid();
  // A console piped into a program that has ended (kavri ... | head) must be
  // a failed write that the run reports, not a signal that kills it with
  // the last lines of the files still in their buffers.
  signal(SIGPIPE, SIG_IGN);
}

int runSearchProgram(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    ReportStreams out(std::cin, std::cout);
    writeUsage(out);
    return exitFinished;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    ReportStreams out(std::cin, std::cout);
    out.writeFree(Channel::console, "kavri " KAVRI_VERSION);
    out.closeAll();
    return exitFinished;
  }
  bool namesOnly = arguments.empty() || arguments.size() == 3;
  for (const std::string& argument : arguments) namesOnly = namesOnly && argument.rfind("--", 0) != 0;
  if (!namesOnly) {
    ReportStreams err(std::cin, std::cerr);
    err.writeFree(Channel::console, "kavri: give no arguments, or the three file names");
    writeUsage(err);
    return exitUsage;
  }
  return runProgram(arguments);
}

}  // namespace kavri
