// The one end of every run: the line of an interrupted search, the last console line, the exit status.
#pragma once

#include "report/report_streams.h"
#include "report/run_ended.h"

namespace kavri {

constexpr int exitFinished = 0;
constexpr int exitError = 1;
// The shell's convention for a program ended by a signal: 128 + its number.
constexpr int exitInterruptSignal = 128 + 2;  // SIGINT
constexpr int exitTerminateSignal = 128 + 15;  // SIGTERM

// Writes the closing lines and closes the files. An interrupted search says
// so in all three channels; the status is 0 for a finished run and for the
// key i, 130 or 143 after SIGINT or SIGTERM, and 1 after an error or any
// failed write.
int endOfRun(ReportStreams& report, RunEnded::Reason reason);

}  // namespace kavri
