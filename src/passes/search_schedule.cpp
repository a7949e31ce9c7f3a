// The passes `kavri index` searches: the data as given, then zero corrections and impurity passes while they can still matter.
#include "passes/search_schedule.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "input/core_reading.h"
#include "passes/index_defaults.h"
#include "passes/pass_pool.h"
#include "passes/zero_corrections.h"
#include "report/interrupt_signal.h"

namespace kavri::passes {
namespace {

// Searches one data set in stages until the verdict is settled, an interrupt comes or the stages
// run out. Each stage is planned from the verdict on all passes before it, run on the pool,
// appended to the pass records and judged again together with them, so no plan may be made before
// the previous stage has been judged. The pass records, the verdict and the sets of lines already
// left out are shared by the planning methods and the stop test. The free functions at the end
// decide whether a verdict is settled or still poor.
constexpr int leadingCandidates = 3;
constexpr int firstLinesLeftOut = 3;
// One more than settledUnindexed: four unindexed lines are still worth a pass without them, but a
// best candidate that leaves four unindexed does not settle the search unless the verdict is
// certain.
constexpr int mostLinesLeftOut = 4;

// Serves a single run: finished() moves the records and the verdict out and leaves the object
// spent. The list, data and settings are held by reference and must outlive it.
class Schedule {
 public:
  Schedule(const input::PeakList& list, const verdict::ObservedData& data, const ScheduleSettings& settings)
      : list_(list), data_(data), settings_(settings) {
    if (settings.indexDefaults) defaults_ = indexDefaultCards(list.wavelength);
  }

  ScheduledSearch run() {
    // Runs alone, because the sin²θ limit below and every later plan are read from its outcome.
    runStage({PassSpec{}});
    if (!settings_.furtherPasses) return finished();
    // The limit the search on the data as given took (the cards, else the defaults).
    const double sinSquareLimit = input::readWithCore(search_.passes.front().dataSetText).params.SSQTL;
    const int testLines = linesBelowSinSquareLimit(data_, sinSquareLimit);
    // Lambdas, so that each plan reads the verdict, the zeros and the left-out sets as they stand
    // when its turn comes. Plans built here at once would all rest on the first pass.
    const std::vector<std::function<std::vector<PassSpec>()>> stages = {
        [&] { return zeroPasses(estimatedZeroCorrections(data_, search_.verdict)); },
        [&] { return impurityPasses(true); },
        [&] { return impurityPasses(false); },
        [&] { return zeroPasses(zeroGridCorrections(data_, searchedCorrections(), innerZeroRange)); },
        [&] { return impurityPasses(false); },
        [&] { return outerZeroPasses(); },
        [&] { return outerRingSearched_ ? impurityPasses(false) : std::vector<PassSpec>{}; },
    };
    for (const auto& plan : stages) {
      if (interruptSignal() != 0) break;  // what the passes so far found is the result
      // Tested before the plan is made, so a settled verdict costs no further pass. A stage that
      // plans nothing leaves the verdict as it was, and the loop moves on.
      if (isSettled(search_.verdict, zeroRefined(), searchedZeros(), triedLeftOut_, testLines)) break;
      runStage(plan());
    }
    return finished();
  }

 private:
  ScheduledSearch finished() {
    // Derived cells are added once, after the last stage; the decisions between stages are taken
    // on the verdict without them.
    search_.verdict = verdict::withDerivedCells(data_, std::move(search_.verdict), settings_.verdict);
    return std::move(search_);
  }

  bool zeroRefined() const { return settings_.verdict.refineZero; }
  // Only where a zero error can be (see PeakList::wavelengthStated).
  bool canCorrectZero() const { return data_.onTwoThetaScale; }

  // The zero the best candidate refined, as the correction of later passes.
  double bestZero() const {
    const verdict::Candidate* best = search_.verdict.best();
    if (best == nullptr || best->fit.status != verdict::LatticeFit::Status::refined || !canCorrectZero()) return 0.0;
    // Rounded to 0.001° like the corrections of the zero passes: a refined shift of 0.0837 becomes
    // 0.084.
    return std::round(searchedShiftOf(*best) * 1000.0) / 1000.0;
  }

  // The zero grid beyond the common shifts, only while the best cell is a
  // poor one (see worthOuterZeros).
  std::vector<PassSpec> outerZeroPasses() {
    if (!worthOuterZeros(search_.verdict)) return {};
    // Tells the last stage that this one was reached with a poor cell; otherwise that stage plans
    // nothing.
    outerRingSearched_ = true;
    return zeroPasses(zeroGridCorrections(data_, searchedCorrections()));
  }

  std::vector<PassSpec> zeroPasses(const std::vector<double>& corrections) const {
    std::vector<PassSpec> stage;
    if (!canCorrectZero()) return stage;
    for (double correction : corrections) {
      PassSpec spec;
      spec.kind = PassKind::zeroCorrection;
      spec.zeroCorrection = correction;
      stage.push_back(spec);
    }
    return stage;
  }

  // The zero corrections of every pass so far, the given data's 0 among them.
  std::vector<double> searchedZeros() const {
    std::vector<double> zeros;
    for (const PassRecord& pass : search_.passes) zeros.push_back(pass.spec.zeroCorrection);
    return zeros;
  }

  // Unlike searchedZeros, counts zero passes only: an impurity pass run at some zero does not take
  // that point off the grid.
  std::vector<double> searchedCorrections() const {
    std::vector<double> corrections;
    for (const PassRecord& pass : search_.passes) {
      if (pass.spec.kind == PassKind::zeroCorrection) corrections.push_back(pass.spec.zeroCorrection);
    }
    return corrections;
  }

  // Pairs matches[i] with data_.lines[i] and returns line numbers, not indices. The second bound
  // guards against a fit that holds fewer matches than the merit counts lines.
  std::vector<int> unindexedAmongFirst(const verdict::Candidate& c) const {
    std::vector<int> lines;
    for (int i = 0; i < c.merit.lines && i < static_cast<int>(c.fit.matches.size()); ++i) {
      if (!c.fit.matches[i].indexed) lines.push_back(data_.lines[i].number);
    }
    return lines;
  }

  // Plans a pass without these lines unless the same set was tried before. Sorting makes {7, 3}
  // and {3, 7} one key. The zero is not part of the key, so the same set at another zero is
  // dropped too, unless `again` is set.
  void addLeftOut(std::vector<PassSpec>& stage, std::vector<int> lines, double zero, bool again = false) {
    std::sort(lines.begin(), lines.end());
    if (!triedLeftOut_.insert(lines).second && !again) return;
    PassSpec spec;
    spec.kind = PassKind::linesLeftOut;
    spec.linesLeftOut = lines;
    spec.zeroCorrection = zero;
    stage.push_back(spec);
  }

  bool nearSearchedFirstLines(double zero) const {
    // The same steps as the zero grid. At 1.54 Å a zero of 0.04 counts as near one of 0, while
    // 0.06 does not.
    const double step = data_.wavelength < 1.2 ? 0.025 : 0.05;
    return std::any_of(firstLinesZeros_.begin(), firstLinesZeros_.end(),
                       [&](double z) { return std::fabs(z - zero) < step; });
  }

  std::vector<PassSpec> impurityPasses(bool first) {
    std::vector<PassSpec> stage;
    const double zero = bestZero();
    if (first) {
      // Leaves no line out, so it goes into the stage directly and not through triedLeftOut_.
      PassSpec relaxed;
      relaxed.kind = PassKind::settingsChanged;
      relaxed.zeroCorrection = zero;
      relaxed.cardChanges.push_back({"NIX", std::to_string(list_.settings.NIX + 1)});
      stage.push_back(relaxed);
      const int lines = std::min<int>(firstLinesLeftOut, static_cast<int>(list_.peaks.size()));
      for (int k = 1; k <= lines; ++k) addLeftOut(stage, {k}, zero);
      // Recorded in both branches: the first entry is what a later zero is compared with, and the
      // second one stops any further repeat.
      firstLinesZeros_.push_back(zero);
    } else if (firstLinesZeros_.size() < 2 && worthOuterZeros(search_.verdict) && !nearSearchedFirstLines(zero)) {
      // A zero and a foreign line among the first ones together: the first
      // lines left out once more, at the zero the best cell has come to.
      const int lines = std::min<int>(firstLinesLeftOut, static_cast<int>(list_.peaks.size()));
      // The sets {1}, {2} and {3} are in triedLeftOut_ already; without `again` each of them would
      // be dropped here.
      for (int k = 1; k <= lines; ++k) addLeftOut(stage, {k}, zero, true);
      firstLinesZeros_.push_back(zero);
    }
    const auto& candidates = search_.verdict.candidates;
    for (std::size_t i = 0; i < candidates.size() && static_cast<int>(i) < leadingCandidates; ++i) {
      const std::vector<int> unindexed = unindexedAmongFirst(candidates[i]);
      if (unindexed.empty() || static_cast<int>(unindexed.size()) > mostLinesLeftOut) continue;
      // Each candidate's lines are left out at its own zero, not the best one's, since it is that
      // cell the pass is meant to confirm or improve.
      const double candidateZero = candidates[i].fit.status == verdict::LatticeFit::Status::refined && canCorrectZero()
                                       ? std::round(searchedShiftOf(candidates[i]) * 1000.0) / 1000.0
                                       : 0.0;
      addLeftOut(stage, unindexed, candidateZero);
    }
    return stage;
  }

  // Runs one stage and judges everything found so far. The jobs are built in the order of the
  // stage, which is what lets results[i] be stored with stage[i] below.
  void runStage(const std::vector<PassSpec>& stage) {
    if (stage.empty()) return;
    std::vector<PassJob> jobs;
    for (const PassSpec& spec : stage) {
      PassJob job{passDataSetText(list_, defaults_, spec), {}};
      // True for the very first job of the run alone: no later pass may write to the caller's
      // files or console.
      if (search_.passes.empty() && jobs.empty()) {
        job.files = settings_.givenPassFiles;
        job.console = settings_.givenPassConsole;
      }
      jobs.push_back(job);
    }
    // The total grows stage by stage, so progress may go from 1 of 1 to 1 of 6 when a new stage is
    // planned.
    planned_ += static_cast<int>(jobs.size());
    if (settings_.progress) settings_.progress(done_, planned_);
    const std::vector<SearchPassResult> results =
        runPassJobs(jobs, settings_.switches, settings_.threads, [&] {
          // A plain counter: it relies on the pool making these calls one at a time.
          ++done_;
          if (settings_.progress) settings_.progress(done_, planned_);
        });
    for (std::size_t i = 0; i < stage.size(); ++i) {
      search_.passes.push_back({stage[i], jobs[i].dataSetText, results[i]});
    }
    // Judged afresh from the solutions of all passes, so a later stage can replace the best
    // candidate or change its rivals.
    search_.verdict = verdict::verdictOf(data_, foundSolutions(), settings_.verdict);
  }

  std::vector<verdict::FoundSolution> foundSolutions() const {
    std::vector<verdict::FoundSolution> found;
    for (std::size_t p = 0; p < search_.passes.size(); ++p) {
      const PassRecord& record = search_.passes[p];
      for (const AnnouncedSolution& s : record.result.solutions) {
        verdict::CandidateOrigin origin;
        origin.pass = record.spec.kindName();
        // Counted from 1, in planned order.
        origin.passNumber = static_cast<int>(p) + 1;
        origin.passDescription = record.spec.description();
        origin.zeroCorrection = record.spec.zeroCorrection;
        origin.linesLeftOut = record.spec.linesLeftOut;
        origin.reading = s.reading;
        origin.searchSystem = s.crystalSystem;
        origin.searchMerit = s.mTest;
        found.push_back({s, origin});
      }
    }
    return found;
  }

  const input::PeakList& list_;
  const verdict::ObservedData& data_;
  const ScheduleSettings& settings_;
  // Stays empty when the index defaults are switched off.
  std::vector<input::CardStatement> defaults_;
  // Sorted line numbers; isSettled looks up the best candidate's unindexed lines here.
  std::set<std::vector<int>> triedLeftOut_;
  bool outerRingSearched_ = false;
  std::vector<double> firstLinesZeros_;  // the zeros at which the first lines were left out one by one
  ScheduledSearch search_;
  int planned_ = 0;
  int done_ = 0;
};

}  // namespace

// The test for more than 0 lines keeps an empty merit from passing as 0 <= 0. With 20 observed
// lines, up to 60 calculated ones are accepted.
bool fitsByItsLines(const verdict::Candidate& c) {
  return c.merit.F >= settledF && c.merit.lines > 0 &&
         c.merit.calculatedLines <= settledCalculatedRatio * c.merit.lines;
}

bool worthOuterZeros(const verdict::Verdict& verdict) {
  const verdict::Candidate* best = verdict.best();
  // No candidate counts as poor here, and as not settled in isSettled, so in both cases the search
  // goes on.
  if (best == nullptr) return true;
  if (std::find(best->flags.begin(), best->flags.end(), "implausible") != best->flags.end()) return true;
  return best->merit.M < settledMerit || best->merit.unindexedInFirst > outerZerosUnindexed || !fitsByItsLines(*best);
}

bool isSettled(const verdict::Verdict& verdict, bool zeroRefined, const std::vector<double>& searchedZeros,
               const std::set<std::vector<int>>& leftOut, int testLines) {
  const verdict::Candidate* best = verdict.best();
  if (best == nullptr) return false;
  if (std::find(best->flags.begin(), best->flags.end(), "implausible") != best->flags.end()) return false;
  if (best->merit.M < settledMerit) return false;
  const bool fewTestLines = testLines < settledTestLines;
  // With 6 test lines, an M of 24 passes the check above but not this one, which asks for 30.
  if (fewTestLines && best->merit.M < settledMeritOnFewTestLines) return false;
  if (!fitsByItsLines(*best)) return false;
  // A certain verdict (every one of the first lines indexed, no rival) is
  // not waiting for a better zero: a pass nearer its zero finds that cell.
  if (verdict.confidence.word == verdict::ConfidenceWord::certain) return true;
  // Some pass searched the lines corrected by about the best zero (with a
  // displacement, the shift of the first lines, where the test lines lie).
  const double shift = searchedShiftOf(*best);
  // With passes at 0 and 0.1, a best shift of 0.110 has been searched (0.010 away), but one of
  // 0.120 has not.
  const bool zeroSearched = std::any_of(searchedZeros.begin(), searchedZeros.end(), [&](double zero) {
    return std::fabs(shift - zero) <= settledZero;
  });
  if (zeroRefined && !zeroSearched) return false;
  std::vector<int> unindexed;
  for (int i = 0; i < best->merit.lines && i < static_cast<int>(best->fit.matches.size()); ++i) {
    if (!best->fit.matches[i].indexed) unindexed.push_back(i + 1);
  }
  if (static_cast<int>(unindexed.size()) > settledUnindexed) return false;
  return unindexed.empty() || leftOut.count(unindexed) > 0;
}

int linesBelowSinSquareLimit(const verdict::ObservedData& data, double sinSquareLimit) {
  const double lambdaSquared = data.wavelength * data.wavelength;
  return static_cast<int>(std::count_if(data.lines.begin(), data.lines.end(), [&](const verdict::ObservedLine& line) {
    // Bragg's law with q as 1/d²: sin²θ = qλ²/4. For λ = 1.54 and q = 0.1 that is about 0.059.
    return line.q * lambdaSquared / 4.0 <= sinSquareLimit;
  }));
}

ScheduledSearch runScheduledSearch(const input::PeakList& list, const verdict::ObservedData& data,
                                   const ScheduleSettings& settings) {
  return Schedule(list, data, settings).run();
}

}  // namespace kavri::passes
