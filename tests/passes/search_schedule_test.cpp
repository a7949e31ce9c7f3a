// The schedule of search passes: when it stops, and the same result for any number of threads.
#include "passes/search_schedule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "input/card_data_set.h"
#include "input/input_file.h"

namespace kavri::passes {
namespace {

// Checks two things about the search schedule: when a verdict is good enough to stop, and that the
// thread count does not change the outcome. For the first, small helpers build a verdict with one
// candidate of 20 lines and alter a single property, so that each case turns on one limit. The
// helpers take and return verdicts by value and can be nested. For the second, whole searches run
// on stored data sets with one thread and with eight, and passes, solutions and candidates are
// compared in order.
verdict::Verdict verdictWithBest(double m20, int unindexedLine, double zero, bool implausible = false) {
  verdict::Candidate c;
  c.merit.M = m20;
  c.merit.lines = 20;
  // F and the calculated lines lie well inside their limits, 40 against 10 and 36/20 = 1.8 per
  // observed line against 3, so they do not decide a case unless withFigures changes them.
  c.merit.F = 40.0;
  c.merit.calculatedLines = 36;
  c.fit.zero = zero;
  c.fit.matches.resize(20);
  // Line numbers start at 1, so 4 clears matches[3], and 0 matches no line and leaves all 20
  // indexed.
  for (int i = 0; i < 20; ++i) c.fit.matches[i].indexed = i + 1 != unindexedLine;
  if (implausible) c.flags.push_back("implausible");
  verdict::Verdict v;
  v.candidates.push_back(c);
  return v;
}

// Needs a verdict with a candidate and line numbers from 1 to 20, as neither is checked here.
verdict::Verdict withUnindexed(verdict::Verdict v, const std::vector<int>& lines) {
  for (int line : lines) v.candidates.front().fit.matches[line - 1].indexed = false;
  return v;
}

// Sets the confidence word alone; the figures of merit stay, so a case can be certain and still
// fail on them.
verdict::Verdict certain(verdict::Verdict v) {
  v.confidence.word = verdict::ConfidenceWord::certain;
  return v;
}

verdict::Verdict withFigures(verdict::Verdict v, double f20, int calculated) {
  v.candidates.front().merit.F = f20;
  v.candidates.front().merit.calculatedLines = calculated;
  return v;
}

TEST(SettledVerdict, OnlyWhenNoFurtherPassCanSearchOtherData) {
  struct Case {
    const char* name;
    verdict::Verdict verdict;
    std::vector<double> searchedZeros;
    // Each entry is a set of line numbers that a pass has already searched without.
    std::set<std::vector<int>> leftOut;
    bool settled;
  };
  // The zeros show a tolerance: 0.005 counts as the searched 0 and 0.08 as the searched 0.075, but
  // 0.08 is too far from 0.05. Unindexed lines must match an entry of leftOut, and four are too
  // many even then. With 61 calculated lines the ratio is 61/20 = 3.05, just over 3. A certain
  // verdict is excused from the zero condition, not from the limits on M and F.
  const Case cases[] = {
      {"nothing found", verdict::Verdict{}, {0.0}, {}, false},
      {"every line indexed, M(20) 20, no zero", verdictWithBest(20, 0, 0.005), {0.0}, {}, true},
      {"M(20) below 20", verdictWithBest(19.9, 0, 0.0), {0.0}, {}, false},
      {"implausible", verdictWithBest(500, 0, 0.0, true), {0.0}, {}, false},
      {"a zero no pass has searched", verdictWithBest(100, 0, 0.08), {0.0, 0.05}, {}, false},
      {"a zero a pass has searched", verdictWithBest(100, 0, 0.08), {0.0, 0.075}, {}, true},
      {"an unindexed line not yet left out", verdictWithBest(100, 4, 0.0), {0.0}, {{3}}, false},
      {"an unindexed line already left out", verdictWithBest(100, 4, 0.0), {0.0}, {{4}}, true},
      {"three unindexed lines already left out", withUnindexed(verdictWithBest(100, 4, 0.0), {5, 6}), {0.0},
       {{4, 5, 6}}, true},
      {"four unindexed lines already left out", withUnindexed(verdictWithBest(100, 4, 0.0), {5, 6, 7}), {0.0},
       {{4, 5, 6, 7}}, false},
      {"F(20) below 10", withFigures(verdictWithBest(100, 0, 0.0), 9.9, 36), {0.0}, {}, false},
      {"more than 3 calculated lines per observed one", withFigures(verdictWithBest(100, 0, 0.0), 40, 61), {0.0}, {},
       false},
      {"certain, at a zero no pass has searched", certain(verdictWithBest(100, 0, 0.08)), {0.0, 0.05}, {}, true},
      {"certain but M(20) below 20", certain(verdictWithBest(19.9, 0, 0.08)), {0.0}, {}, false},
      {"certain but F(20) below 10", certain(withFigures(verdictWithBest(100, 0, 0.08), 9.9, 36)), {0.0}, {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isSettled(c.verdict, true, c.searchedZeros, c.leftOut), c.settled) << c.name;
  }
  // Without a refined zero the zero does not count.
  EXPECT_TRUE(isSettled(verdictWithBest(100, 0, 0.08), false, {0.0}, {}));
  // Trial cells from fewer than 8 test lines need M(20) of 30.
  EXPECT_FALSE(isSettled(verdictWithBest(29, 0, 0.0), true, {0.0}, {}, 7));
  // The limit itself passes: 30 is enough where 29 was not.
  EXPECT_TRUE(isSettled(verdictWithBest(30, 4, 0.0), true, {0.0}, {{4}}, 7));
  EXPECT_TRUE(isSettled(verdictWithBest(100, 0, 0.0), true, {0.0}, {}, 8));
  // Few test lines hold back a certain verdict too.
  EXPECT_FALSE(isSettled(certain(verdictWithBest(29, 0, 0.08)), true, {0.0}, {}, 7));
}

// Everything but the thread count is fixed, so two calls with the same name can differ only
// through it.
ScheduledSearch searchFixture(const std::string& name, int threads) {
  const std::string path = std::string(KAVRI_TEST_DATA) + "/lab/" + name + ".dat";
  const input::PeakList list = input::readCardDataSet(path, input::readInputLines(path));
  const verdict::ObservedData data = verdict::observedDataOf(list);
  ScheduleSettings settings;
  settings.threads = threads;
  settings.verdict.refineZero = true;
  settings.switches.relativeSymmetryTests = 1;
  return runScheduledSearch(list, data, settings);
}

// Stricter than ==, which takes +0.0 and -0.0 as equal, and it also accepts two NaNs with the same
// bits.
bool sameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

TEST(ScheduledSearch, OneThreadAndEightGiveTheSameResultBitForBit) {
  for (const char* name : {"foreign-first-line", "shifted-cubic"}) {
    SCOPED_TRACE(name);
    const ScheduledSearch one = searchFixture(name, 1);
    const ScheduledSearch eight = searchFixture(name, 8);
    // Makes sure the comparison covers a schedule of several passes.
    EXPECT_GT(one.passes.size(), 1u);
    // The sizes are asserted before the loops, which index both results with the same number.
    ASSERT_EQ(one.passes.size(), eight.passes.size());
    for (std::size_t p = 0; p < one.passes.size(); ++p) {
      // Passes are compared by position, so they must also come in the same order, whichever
      // thread finishes first.
      EXPECT_EQ(one.passes[p].spec.description(), eight.passes[p].spec.description());
      ASSERT_EQ(one.passes[p].result.solutions.size(), eight.passes[p].result.solutions.size());
      for (std::size_t s = 0; s < one.passes[p].result.solutions.size(); ++s) {
        EXPECT_EQ(std::memcmp(&one.passes[p].result.solutions[s].form, &eight.passes[p].result.solutions[s].form,
                              sizeof(QuadraticForm)),
                  0);
      }
    }
    ASSERT_EQ(one.verdict.candidates.size(), eight.verdict.candidates.size());
    for (std::size_t c = 0; c < one.verdict.candidates.size(); ++c) {
      const verdict::Candidate& x = one.verdict.candidates[c];
      const verdict::Candidate& y = eight.verdict.candidates[c];
      EXPECT_EQ(x.lattice, y.lattice);
      EXPECT_TRUE(sameBits(x.fit.cell.a, y.fit.cell.a) && sameBits(x.fit.cell.c, y.fit.cell.c));
      EXPECT_TRUE(sameBits(x.fit.cell.beta, y.fit.cell.beta));
      EXPECT_TRUE(sameBits(x.fit.zero, y.fit.zero));
      EXPECT_TRUE(sameBits(x.merit.M, y.merit.M));
      // Equal cells are not enough: a candidate must also be credited to the same pass.
      EXPECT_EQ(x.origin.passNumber, y.origin.passNumber);
    }
  }
}

}  // namespace
}  // namespace kavri::passes
