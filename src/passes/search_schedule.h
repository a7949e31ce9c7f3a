// The passes `kavri index` searches: the data as given, then zero corrections and impurity passes while they can still matter.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "input/peak_list.h"
#include "passes/pass_spec.h"
#include "passes/search_pass.h"
#include "verdict/verdict.h"

namespace kavri::passes {

struct ScheduleSettings {
  bool furtherPasses = true;        // false: the search on the data as given only
  bool indexDefaults = true;        // the settings of index_defaults.h where the cards set none
  SearchSwitches switches;          // for every pass
  int threads = 1;
  verdict::VerdictSettings verdict;
  SearchPassFiles givenPassFiles;   // where the pass on the given data writes its files
  std::ostream* givenPassConsole = nullptr;
  // Called when passes are planned and after each one finishes: (done, planned).
  std::function<void(int, int)> progress;
};

struct PassRecord {
  PassSpec spec;
  SearchPassResult result;
};

struct ScheduledSearch {
  std::vector<PassRecord> passes;  // in the order they were planned
  verdict::Verdict verdict;        // of every solution of every pass
};

// A verdict is settled when its best candidate is plausible, indexes every
// one of the first 20 lines, has M(20) of at least settledMerit and, where a
// zero is refined, a zero within half the finest step of the zero grid: a
// further pass would search the same data for a cell the best one already
// explains. No further pass is run then.
constexpr double settledMerit = 20.0;
constexpr double settledZero = 0.0125;
bool isSettled(const verdict::Verdict& verdict, bool zeroRefined);

// Stages, each run on the pool and judged before the next is planned:
// 1. the data as given;
// 2. zero corrections (zero_corrections.h), when the positions can be
//    turned into 2θ;
// 3. impurity passes, at the zero of the best candidate: one more unindexed
//    test line allowed (NIX+1); each of the first three lines left out; the
//    lines each of the three leading candidates leaves unindexed among the
//    first 20 (one to four of them) left out;
// 4. once more the lines the new leading candidates leave unindexed.
// The passes and their solutions are merged in the planned order, so the
// result is the same for any number of threads.
ScheduledSearch runScheduledSearch(const input::PeakList& list, const verdict::ObservedData& data,
                                   const ScheduleSettings& settings);

}  // namespace kavri::passes
