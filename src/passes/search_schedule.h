// The passes `kavri index` searches: the data as given, then zero corrections and impurity passes while they can still matter.
#pragma once

#include <functional>
#include <set>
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
  std::string dataSetText;  // what the pass searched
  SearchPassResult result;
};

struct ScheduledSearch {
  std::vector<PassRecord> passes;  // in the order they were planned
  verdict::Verdict verdict;        // of every solution of every pass
};

// A verdict is settled when its best candidate is plausible, has M(20) of
// at least settledMerit, its refined zero (where a zero is refined) lies
// within settledZero of the correction of some pass already run, and it
// either indexes every one of the first 20 lines or leaves unindexed only
// lines (at most settledUnindexed) that a pass has already left out: a
// further pass would search the same data, at another zero or without
// other lines, for a cell the best one already explains. A certain verdict
// (confidence.h) is settled whatever zero the passes searched. No further
// pass is run then. Never settled, whatever M(20) says:
// - when fewer than settledTestLines observed lines lie below the search's
//   sin²θ limit (SSQTL): the trial cells come from so few lines that one
//   wrong line (an impurity, a Kα2 line, a zero error) spoils them all;
//   unless the best has M(20) of at least settledMeritOnFewTestLines
//   (clean data of a small cell, where the further passes would cost more
//   than the whole search);
// - on a cell that fits by sheer number of reflections: F(20) below
//   settledF or more than settledCalculatedRatio calculated lines per
//   observed one (de Wolff's M(20) charges N_calc only in part; true cells
//   of the public sets stay below 3, a wrong cell of 1167 Å³ on NaCl's 15
//   lines has 36).
constexpr double settledMerit = 20.0;
constexpr double settledZero = 0.0125;
constexpr int settledUnindexed = 3;
constexpr int settledTestLines = 8;
constexpr double settledMeritOnFewTestLines = 30.0;
constexpr double settledF = 10.0;
constexpr double settledCalculatedRatio = 3.0;
bool isSettled(const verdict::Verdict& verdict, bool zeroRefined, const std::vector<double>& searchedZeros,
               const std::set<std::vector<int>>& leftOut, int testLines = settledTestLines);

// F(20) and N_calc/N_obs of a cell that fits by its lines, not by the
// number of its reflections (the last two tests above).
bool fitsByItsLines(const verdict::Candidate& c);


// The zero grid beyond ±innerZeroRange is searched only while the best
// candidate is poor: none, implausible, M(20) below settledMerit, more than
// outerZerosUnindexed of the first 20 lines unindexed, or not fitting by
// its lines. A cell that the common shifts let the search find well is
// not one a shift of 0.3 to 0.5° would beat.
constexpr int outerZerosUnindexed = 2;
bool worthOuterZeros(const verdict::Verdict& verdict);

// The observed lines with sin²θ at most the limit (at the data's wavelength).
int linesBelowSinSquareLimit(const verdict::ObservedData& data, double sinSquareLimit);

// Stages, each run on the pool and judged before the next is planned, and
// none once the verdict is settled:
// 1. the data as given;
// 2. the zero corrections estimated so far (zero_corrections.h), when the
//    positions can be turned into 2θ;
// 3. impurity passes, at the zero of the best candidate: one more unindexed
//    test line allowed (NIX+1); each of the first three lines left out; the
//    lines each of the three leading candidates leaves unindexed among the
//    first 20 (one to four of them) left out;
// 4. the lines the new leading candidates leave unindexed, left out;
// 5. the rest of the zero grid over the common shifts (±innerZeroRange);
// 6. the lines the leading candidates leave unindexed once more;
// 7. the rest of the zero grid, out to ±zeroSearchRange, while the best
//    cell is poor (worthOuterZeros);
// 8. after those, the lines the leading candidates leave unindexed once more.
// In stages 4, 6 and 8, while the best cell is poor and its zero has moved
// by a grid step from the one of stage 3, the first three lines are left
// out again one by one at the new zero (once in a run).
// The passes and their solutions are merged in the planned order, so the
// result is the same for any number of threads.
ScheduledSearch runScheduledSearch(const input::PeakList& list, const verdict::ObservedData& data,
                                   const ScheduleSettings& settings);

}  // namespace kavri::passes
