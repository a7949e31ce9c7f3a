// `kavri index`: search, verdict and result files for a peak list.
#pragma once

#include <string>
#include <vector>

namespace kavri::app {

// Returns the exit status.
int runIndexCommand(const std::vector<std::string>& arguments);

}  // namespace kavri::app
