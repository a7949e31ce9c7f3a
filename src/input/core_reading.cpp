// Reading a data set with the core's own reader, without a search.
#include "input/core_reading.h"

#include <charconv>
#include <memory>
#include <sstream>

#include "core/context.h"
#include "report/run_ended.h"
#include "run/data_set_reader.h"
#include "run/run_loop.h"

namespace kavri::input {

// Runs the core's reader on a data set held in memory, with string streams in place of the
// keyboard, console and output files, and collects what it set and wrote. A RunEnded exception
// during the reading counts as a refusal. refusalReasonOf then turns the collected console text
// into a single line.
CoreReading readWithCore(const std::string& dataSetText) {
  std::istringstream keyboard;
  std::ostringstream console, longOutput, condensed;
  CoreReading reading;
  {
    ReportStreams report(keyboard, console);
    report.setInputText(dataSetText);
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
    // Copied on both paths, so a refused data set still shows the settings as they stood when the
    // reader stopped. It must happen before the block ends and ctx is destroyed.
    reading.params = ctx->params;
    reading.lineCount = ctx->pattern.fullLineCount;
    report.closeAll();
  }
  reading.consoleText = console.str();
  reading.condensedText = condensed.str();
  return reading;
}

// The reader's own words for a refusal: its console lines without the
// carriage-control blanks.
std::string refusalReasonOf(const CoreReading& reading) {
  std::string reason;
  std::size_t pos = 0;
  const std::string& text = reading.consoleText;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t first = line.find_first_not_of(' ');
    // Blank lines and the program's version line say nothing about the refusal.
    if (first == std::string::npos || line.find("Version:") != std::string::npos) continue;
    const std::size_t last = line.find_last_not_of(' ');
    if (!reason.empty()) reason += "; ";
    reason += line.substr(first, last - first + 1);
  }
  return reason.empty() ? "the data set is refused" : reason;
}

double asWrittenOnTheCard(float value) {
  char text[32];
  // to_chars on the float gives its shortest decimal, which is then parsed as a double: 0.1f
  // yields 0.1, where a plain conversion would yield 0.10000000149.
  const auto result = std::to_chars(text, text + sizeof text, value);
  double parsed = value;
  std::from_chars(text, result.ptr, parsed);
  return parsed;
}

}  // namespace kavri::input
