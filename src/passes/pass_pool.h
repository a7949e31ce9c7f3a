// Independent search passes run side by side on a pool of threads, their results in the order given.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "passes/search_pass.h"

namespace kavri::passes {

struct PassJob {
  std::string dataSetText;
  SearchPassFiles files;            // empty names: nothing kept
  std::ostream* console = nullptr;  // where its console lines go; nullptr: kept in the result
};

// Runs every job; result i belongs to job i whatever the number of threads
// or the order in which they finish. `finished` (may be empty) is called
// after each job, from the thread that ran it, one call at a time.
std::vector<SearchPassResult> runPassJobs(const std::vector<PassJob>& jobs, const SearchSwitches& switches,
                                          int threads, const std::function<void()>& finished = {});

}  // namespace kavri::passes
