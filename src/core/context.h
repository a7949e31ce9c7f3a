// The long-lived records of a run, gathered so that operations take them by reference.
#pragma once

#include "core/observed_pattern.h"
#include "core/quadratic_form.h"
#include "core/run_parameters.h"
#include "core/run_state.h"
#include "core/search_state.h"
#include "core/search_switches.h"
#include "core/solution_log.h"
#include "report/report_streams.h"

namespace kavri {

// What evaluation keeps between its calls.
struct EvaluationMemory {
  int cyclesLeft = 3;   // refinement cycles with which the next evaluation starts
  int savedMerit = 0;   // mTest at the last "This may be the solution" of the run
};

struct Context {
  explicit Context(ReportStreams& streams) : report(streams) {}

  ReportStreams& report;
  ObservedPattern pattern;
  RunParameters params;
  RunState state;
  SearchState search;
  QuadraticForm form;  // the current candidate
  EvaluationMemory evaluation;
  SolutionLog solutions;  // what the run announced, for an in-process caller
  SearchSwitches switches;  // all off unless the caller turns them on
};

}  // namespace kavri
