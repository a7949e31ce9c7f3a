// A context whose channels are strings, for reading a data set given as text.
#pragma once

#include <sstream>
#include <string>

#include "core/context.h"
#include "report/run_ended.h"
#include "run/data_set_reader.h"

namespace kavri::testing_support {

struct DataSetFixture {
  explicit DataSetFixture(const std::string& data) : input(data) {
    report.attachInput(input);
    report.attachLongOutput(longOutput);
    report.attachCondensed(condensed);
  }

  // Reads the data set; true when it was read without ending the run.
  bool read() {
    try {
      readDataSet(ctx);
      return true;
    } catch (const RunEnded& ended) {
      endReason = ended.reason;
      return false;
    }
  }

  // The console as the user saw it; ends the last line.
  std::string consoleText() {
    report.writeText(Channel::console, " ");
    return console.str();
  }

  std::istringstream keyboard;
  std::ostringstream console, longOutput, condensed;
  std::istringstream input;
  ReportStreams report{keyboard, console};
  Context ctx{report};
  RunEnded::Reason endReason = RunEnded::Reason::finished;
};

// True when `text` holds `line` as one whole line.
inline bool hasLine(const std::string& text, const std::string& line) {
  const std::string whole = "\n" + text;
  return whole.find("\n" + line + "\n") != std::string::npos;
}

}  // namespace kavri::testing_support
