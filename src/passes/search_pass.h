// One search of the core on a data set, run in-process with its own context.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/search_switches.h"
#include "core/solution_log.h"

namespace kavri::passes {

struct SearchPassFiles {
  std::string longOutput;  // empty: the long output is not kept
  std::string condensed;   // empty: the condensed output is not kept
};

struct SearchPassResult {
  enum class End { finished, interrupted, error };
  End end = End::finished;
  bool filesOpened = true;
  // The errno of a failed write to the long or condensed file (-1: no
  // reason given); 0 when every write succeeded.
  int longOutputWriteError = 0;
  int condensedWriteError = 0;
  int exitStatus = 0;                        // what the batch program would have returned
  std::vector<AnnouncedSolution> solutions;  // in the order the run announced them
  int readings = 0;                          // readings of the data set the run made
  std::string consoleText;                   // the console lines, when not sent elsewhere
};

// Runs the search on the data set text exactly as the batch program runs it
// on a file of that text: the long and condensed files come out the same.
// The console lines go to `console` when given, else into consoleText. No
// key is ever read; an interrupt signal ends the search as the key i does.
// The switches are set before the first reading.
SearchPassResult runSearchPass(const std::string& dataSetText, const SearchPassFiles& files,
                               const SearchSwitches& switches = {}, std::ostream* console = nullptr);

}  // namespace kavri::passes
