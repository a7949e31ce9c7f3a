// The ways reading a data set can fail for good: a file that ends too soon, an invalid card, data refused.
#include "run/input_errors.h"

#include <string>

#include "report/run_ended.h"

namespace kavri {

void endAtEndOfInput(ReportStreams& report, std::string_view expected) {
  std::string text = " End of file on the input data file before ";
  text += expected;
  text += ' ';
  report.writeFree({Channel::console, Channel::longOutput, Channel::condensed}, text);
  endRun(RunEnded::Reason::error);
}

void refuseDataSet(ReportStreams& report, std::string_view message) {
  report.writeFree({Channel::console, Channel::longOutput, Channel::condensed}, message);
  endRun(RunEnded::Reason::error);
}

void rejectControlCards(ReportStreams& report) {
  // The console gets the block too: a user at the console would otherwise see
  // the run stop without a reason.
  report.write({Channel::longOutput, Channel::condensed, Channel::console},
               R"(" **ERROR** Program control card invalid." / " Probably missing comma or delimiter keyword" / " or unidentified keyword.")");
  endRun(RunEnded::Reason::error);
}

}  // namespace kavri
