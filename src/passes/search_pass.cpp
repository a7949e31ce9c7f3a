// One search of the core on a data set, run in-process with its own context.
#include "passes/search_pass.h"

#include <memory>
#include <sstream>

#include "core/context.h"
#include "report/run_ended.h"
#include "run/keyboard_poll.h"
#include "run/run_loop.h"

namespace kavri::passes {
namespace {

// Output nobody keeps: a pass other than the first writes no files.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

class NullStream : public std::ostream {
 public:
  NullStream() : std::ostream(&buffer_) {}

 private:
  NullBuffer buffer_;
};

SearchPassResult::End endOf(RunEnded::Reason reason) {
  switch (reason) {
    case RunEnded::Reason::interrupted:
      return SearchPassResult::End::interrupted;
    case RunEnded::Reason::error:
      return SearchPassResult::End::error;
    default:
      return SearchPassResult::End::finished;
  }
}

bool openFiles(ReportStreams& report, const SearchPassFiles& files, std::ostream& discard) {
  if (files.longOutput.empty()) {
    report.attachLongOutput(discard);
  } else if (!report.openLongOutput(files.longOutput)) {
    return false;
  }
  if (files.condensed.empty()) {
    report.attachCondensed(discard);
  } else if (!report.openCondensed(files.condensed)) {
    return false;
  }
  return true;
}

}  // namespace

SearchPassResult runSearchPass(const std::string& dataSetText, const SearchPassFiles& files,
                               const SearchSwitches& switches, std::ostream* console) {
  std::istringstream keyboard;
  std::istringstream dataSet(dataSetText);
  std::ostringstream captured;
  NullStream discard;
  SearchPassResult result;
  {
    ReportStreams report(keyboard, console != nullptr ? *console : captured);
    report.attachInput(dataSet);
    // No terminal: the poll only reports an interrupt signal, as the key i.
    KeyboardPoll poll(-1);
    report.setKeyboardPoll([&poll] { return poll.poll(); });
    auto ctx = std::make_unique<Context>(report);
    clearRunStateAtStart(ctx->state);
    ctx->switches = switches;
    if (!openFiles(report, files, discard)) {
      result.filesOpened = false;
      result.end = SearchPassResult::End::error;
    } else {
      try {
        runLoop(*ctx);
      } catch (const RunEnded& ended) {
        result.end = endOf(ended.reason);
      }
    }
    const SolutionLog& log = ctx->solutions;
    result.solutions.assign(log.entries, log.entries + log.count);
    result.readings = log.readings;
    report.setKeyboardPoll(nullptr);
    report.writeFree(Channel::console, "Stop - Program terminated.");
    report.closeAll();
  }
  result.consoleText = captured.str();
  return result;
}

}  // namespace kavri::passes
