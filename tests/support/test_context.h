// A context over in-memory streams for the tests, with the observed lines loaded by hand.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/context.h"

namespace kavri::testing_support {

// An empty keyboard, the console and both output files held as strings, and
// every parameter at its default.
struct TestContext {
  std::istringstream keyboard;
  std::ostringstream console, longOutput, condensed;
  ReportStreams streams{keyboard, console};
  Context ctx{streams};

  TestContext() {
    streams.attachLongOutput(longOutput);
    streams.attachCondensed(condensed);
  }

  // Lines as sin²θ (ascending); USE and IQ as the defaults give them for
  // that many lines.
  void setLines(const std::vector<float>& sst) {
    ObservedPattern& pattern = ctx.pattern;
    pattern.lineCount = static_cast<int>(sst.size());
    for (int i = 1; i <= pattern.lineCount; ++i) pattern.sst[i] = sst[static_cast<size_t>(i - 1)];
    ctx.params.USE = pattern.lineCount < 19 ? pattern.lineCount : 19;
    ctx.params.IQ = ctx.params.USE - 3;
  }

  // The console as the user saw it. Closes the streams, so it comes last.
  std::string consoleText() {
    streams.closeAll();
    return console.str();
  }
};

}  // namespace kavri::testing_support
