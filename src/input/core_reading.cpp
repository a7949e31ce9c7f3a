// Reading a data set with the core's own reader, without a search.
#include "input/core_reading.h"

#include <memory>
#include <sstream>

#include "core/context.h"
#include "report/run_ended.h"
#include "run/data_set_reader.h"
#include "run/run_loop.h"

namespace kavri::input {

CoreReading readWithCore(const std::string& dataSetText) {
  std::istringstream keyboard;
  std::istringstream dataSet(dataSetText);
  std::ostringstream console, longOutput, condensed;
  CoreReading reading;
  {
    ReportStreams report(keyboard, console);
    report.attachInput(dataSet);
    report.attachLongOutput(longOutput);
    report.attachCondensed(condensed);
    auto ctx = std::make_unique<Context>(report);
    clearRunStateAtStart(ctx->state);
    try {
      readDataSet(*ctx);
      reading.accepted = true;
    } catch (const RunEnded&) {
      reading.accepted = false;
    }
    reading.params = ctx->params;
    reading.lineCount = ctx->pattern.fullLineCount;
    report.closeAll();
  }
  reading.consoleText = console.str();
  reading.condensedText = condensed.str();
  return reading;
}

}  // namespace kavri::input
