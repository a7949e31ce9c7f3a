// One search of the core on a data set, run in-process with its own context.
#include "passes/search_pass.h"

#include <fcntl.h>

#include <memory>
#include <sstream>

#include "core/context.h"
#include "report/run_ended.h"
#include "run/end_of_run.h"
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

// The output files as the batch program opens them: created or emptied,
// then written through the report's checked buffers. They are the
// temporaries `kavri index` made for them, so a link found at the name was
// put there since, and is refused rather than followed.
bool openOutput(ReportStreams& report, Channel channel, const std::string& name, std::ostream& discard) {
  if (name.empty()) {
    (channel == Channel::longOutput ? report.attachLongOutput(discard) : report.attachCondensed(discard));
    return true;
  }
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  report.adoptOutputFile(channel, fd, name);
  return true;
}

bool openFiles(ReportStreams& report, const SearchPassFiles& files, std::ostream& discard) {
  return openOutput(report, Channel::longOutput, files.longOutput, discard) &&
         openOutput(report, Channel::condensed, files.condensed, discard);
}

}  // namespace

SearchPassResult runSearchPass(const std::string& dataSetText, const SearchPassFiles& files,
                               const SearchSwitches& switches, std::ostream* console) {
  std::istringstream keyboard;
  std::ostringstream captured;
  NullStream discard;
  SearchPassResult result;
  {
    ReportStreams report(keyboard, console != nullptr ? *console : captured);
    report.setInputText(dataSetText);
    // No terminal: the poll only reports an interrupt signal, as the key i.
    KeyboardPoll poll(-1);
    report.setKeyboardPoll([&poll] { return poll.poll(); });
    auto ctx = std::make_unique<Context>(report);
    clearRunStateAtStart(ctx->state);
    ctx->switches = switches;
    RunEnded::Reason reason = RunEnded::Reason::error;
    if (!openFiles(report, files, discard)) {
      result.filesOpened = false;
    } else {
      try {
        runLoop(*ctx);
      } catch (const RunEnded& ended) {
        reason = ended.reason;
      }
    }
    const SolutionLog& log = ctx->solutions;
    result.solutions.assign(log.entries, log.entries + log.count);
    result.readings = log.readings;
    report.setKeyboardPoll(nullptr);
    result.exitStatus = endOfRun(report, reason);
    result.end = endOf(reason);
    result.longOutputWriteError = report.fileWriteError(Channel::longOutput);
    result.condensedWriteError = report.fileWriteError(Channel::condensed);
    // A write that failed ends the run as an error whatever its reason.
    if (result.exitStatus == exitError) result.end = SearchPassResult::End::error;
  }
  result.consoleText = captured.str();
  return result;
}

}  // namespace kavri::passes
