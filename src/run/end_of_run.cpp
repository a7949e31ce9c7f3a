// The one end of every run: the line of an interrupted search, the last console line, the exit status.
#include "run/end_of_run.h"

#include <csignal>

#include "report/interrupt_signal.h"

namespace kavri {
namespace {

int interruptStatus() {
  switch (interruptSignal()) {
    case SIGINT:
      return exitInterruptSignal;
    case SIGTERM:
      return exitTerminateSignal;
    default:
      return exitFinished;  // the key i
  }
}

}  // namespace

int endOfRun(ReportStreams& report, RunEnded::Reason reason) {
  try {
    if (reason == RunEnded::Reason::interrupted) {
      report.write({Channel::console, Channel::longOutput, Channel::condensed},
                   R"(" The search was interrupted.")");
    }
    report.flushOutputs();
  } catch (const RunEnded&) {
    // A write failed: its message is out, the files are closed below.
    reason = RunEnded::Reason::error;
  }
  try {
    report.writeFree(Channel::console, "Stop - Program terminated.");
  } catch (const RunEnded&) {
    reason = RunEnded::Reason::error;
  }
  report.closeAll();
  if (reason == RunEnded::Reason::error || report.writeFailed()) return exitError;
  if (reason == RunEnded::Reason::interrupted) return interruptStatus();
  return exitFinished;
}

}  // namespace kavri
