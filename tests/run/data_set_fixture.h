// A context whose channels are strings, for reading a data set given as text.
#pragma once

#include <sstream>
#include <string>

#include "report/run_ended.h"
#include "run/data_set_reader.h"
#include "support/test_context.h"

namespace kavri::testing_support {

struct DataSetFixture : TestContext {
  explicit DataSetFixture(const std::string& data) : input(data) { streams.attachInput(input); }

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

  std::istringstream input;
  RunEnded::Reason endReason = RunEnded::Reason::finished;
};

// True when `text` holds `line` as one whole line.
inline bool hasLine(const std::string& text, const std::string& line) {
  const std::string whole = "\n" + text;
  return whole.find("\n" + line + "\n") != std::string::npos;
}

}  // namespace kavri::testing_support
