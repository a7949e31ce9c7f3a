// The specified program's entry: opens the three files, runs the searches and ends the run in one place.
#include <unistd.h>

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
#include "run/file_dialog.h"
#include "run/keyboard_poll.h"
#include "run/run_loop.h"
#include "run/program_entry.h"

namespace {

using kavri::Channel;
using kavri::ReportStreams;

constexpr int exitFinished = 0;
constexpr int exitError = 1;
constexpr int exitUsage = 2;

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

// The single end of every run: the interrupt key, an error, or a finished search.
int runProgram(const std::vector<std::string>& fileNames) {
  ReportStreams report(std::cin, std::cout);
  auto ctx = std::make_unique<kavri::Context>(report);
  kavri::clearRunStateAtStart(ctx->state);
  std::optional<kavri::KeyboardPoll> keyboard;
  int status = exitFinished;
  try {
    if (fileNames.empty()) {
      kavri::runFileDialog(report);
    } else {
      kavri::openRunFiles(report, fileNames[0], fileNames[1], fileNames[2]);
    }
    // Single keys only once the file names have been typed as lines.
    keyboard.emplace(STDIN_FILENO);
    kavri::installInterruptSignals();
    report.setKeyboardPoll([&keyboard] { return keyboard->poll(); });
    kavri::runLoop(*ctx);
  } catch (const kavri::RunEnded& ended) {
    status = ended.reason == kavri::RunEnded::Reason::error ? exitError : exitFinished;
  } catch (const std::exception& failure) {
    report.writeFree(Channel::console, std::string("Internal error: ") + failure.what());
    status = exitError;
  }
  report.setKeyboardPoll(nullptr);
  keyboard.reset();
  report.writeFree(Channel::console, "Stop - Program terminated.");
  report.closeAll();
  return status;
}

}  // namespace

namespace kavri {

int runSpecifiedProgram(const std::vector<std::string>& arguments) {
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
