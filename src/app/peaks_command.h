// `kavri peaks SCAN`: the peak search alone, its peak list written for the user to check or edit.
#pragma once

#include <string>
#include <vector>

namespace kavri::app {

// Returns the exit status: 0 when the peaks were written, 1 when the scan
// is refused or the file cannot be written, 2 for a wrong command line.
int runPeaksCommand(const std::vector<std::string>& arguments);

}  // namespace kavri::app
