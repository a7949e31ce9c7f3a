// The run loop: reading, searching, evaluating and deciding what comes next.
#pragma once

#include <functional>

#include "core/context.h"

namespace kavri {

// The four operations the loop drives. The default holds the program's
// own; tests script them.
struct RunOperations {
  std::function<void(Context&)> readDataSet;
  std::function<void(Context&)> runTrialSearch;
  std::function<int(Context&)> endOfSearchAnalysis;
  std::function<void(Context&)> evaluateCandidate;
};

RunOperations programOperations();

// Without a terminal to press i on (and always in the KAVRI97 rereads) the
// loop reads the data set at most this many times.
constexpr int maxReadings = 12;

// Clears the fields of RunState that the first reading expects at zero.
void clearRunStateAtStart(RunState& state);

// Runs searches over the data set until the run ends; never returns
// normally (every end of the run goes through RunEnded).
[[noreturn]] void runLoop(Context& ctx, const RunOperations& operations = programOperations());

}  // namespace kavri
