// The confidence word from the best candidates' figures, and advice that fits the data.
#include "verdict/confidence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kavri::verdict {
namespace {

// Builds an observed pattern from bare 2θ positions, numbering the lines from 1 in the order
// given. An intensity list shorter than the positions is allowed: the lines beyond its end keep
// the default intensity.
ObservedData linesAt(const std::vector<double>& twoThetas, const std::vector<double>& intensities = {}) {
  ObservedData data;
  for (std::size_t i = 0; i < twoThetas.size(); ++i) {
    ObservedLine line;
    line.number = static_cast<int>(i) + 1;
    line.twoTheta = twoThetas[i];
    // No wavelength is set here, so q follows from the one ObservedData starts with; both fields
    // must describe the same position.
    line.q = qOfTwoTheta(twoThetas[i], data.wavelength);
    if (i < intensities.size()) line.intensity = intensities[i];
    data.lines.push_back(line);
  }
  return data;
}

// Evenly spaced lines from 20° to 77° 2θ (20 + 3 · 19), all of default intensity. The advice tests
// also use them as the pattern without Kα2 companions.
ObservedData twentyLines() {
  std::vector<double> positions;
  for (int i = 0; i < 20; ++i) positions.push_back(20.0 + 3.0 * i);
  return linesAt(positions);
}

// Writes the figures straight into a candidate without running a fit, so each test chooses M and
// the line counts independently. The lines argument should equal the length of the pattern judged.
Candidate best(BravaisType lattice, double m, int unindexed, int calculated, int lines = 20) {
  Candidate c;
  c.lattice = lattice;
  c.rank = 1;
  c.fit.status = LatticeFit::Status::refined;
  c.merit.lines = lines;
  c.merit.M = m;
  c.merit.unindexedInFirst = unindexed;
  c.merit.calculatedLines = calculated;
  c.fit.volume = 300.0;
  return c;
}

TEST(Confidence, WordsFromTheFigures) {
  struct Case {
    const char* name;
    std::vector<Candidate> ranked;
    ConfidenceWord word;
  };
  // Its M of 50 lies close behind the 55 of the candidate it is paired with, and it carries the
  // flag as well as the second rank.
  Candidate rival = best(BravaisType::oP, 50, 0, 30);
  rival.rank = 2;
  rival.flags = {"ambiguous"};
  // The figures alone would pass for an excellent solution, so only the flag can account for the
  // doubtful word.
  Candidate implausible = best(BravaisType::cP, 500, 0, 20);
  implausible.flags = {"implausible"};
  // Several rows differ in one figure to pin a boundary: with M at 300 and 30 calculated lines,
  // three unindexed lines still give probable and four give doubtful.
  const std::vector<Case> cases = {
      {"no candidate", {}, ConfidenceWord::none},
      {"every line, a high M(20), few calculated lines", {best(BravaisType::tP, 300, 0, 30)}, ConfidenceWord::certain},
      {"one line unindexed", {best(BravaisType::tP, 300, 1, 30)}, ConfidenceWord::probable},
      {"every line, but M(20) 15", {best(BravaisType::mP, 15, 0, 40)}, ConfidenceWord::probable},
      {"three lines unindexed", {best(BravaisType::tP, 300, 3, 30)}, ConfidenceWord::probable},
      {"four lines unindexed", {best(BravaisType::tP, 300, 4, 30)}, ConfidenceWord::doubtful},
      {"by sheer number of calculated lines (random lines)", {best(BravaisType::aP, 19, 1, 161)},
       ConfidenceWord::doubtful},
      {"a weak fit", {best(BravaisType::aP, 9, 0, 60)}, ConfidenceWord::doubtful},
      {"a rival ranks next", {best(BravaisType::oP, 55, 0, 30), rival}, ConfidenceWord::ambiguous},
      {"an implausible best", {implausible}, ConfidenceWord::doubtful},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Confidence confidence = confidenceOf(twentyLines(), c.ranked);
    EXPECT_EQ(wordOf(confidence.word), wordOf(c.word)) << confidence.reason;
    EXPECT_FALSE(confidence.reason.empty());
  }
}

TEST(Confidence, TooFewLinesForAVerdictWhateverTheFit) {
  // An M of 10000 with nothing unindexed shows that the line count overrides the fit. The loop
  // stops one short of the limit, which is itself enough for a verdict.
  for (int n = 1; n < fewestLinesForVerdict; ++n) {
    std::vector<double> positions;
    for (int i = 0; i < n; ++i) positions.push_back(27.0 + 4.0 * i);
    const Confidence confidence = confidenceOf(linesAt(positions), {best(BravaisType::cF, 10000, 0, 3, n)});
    EXPECT_EQ(confidence.word, ConfidenceWord::none);
    EXPECT_TRUE(confidence.tooFewLines);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(confidence.reason.rfind("too few lines for a verdict", 0), 0u) << confidence.reason;
  }
}

TEST(Confidence, EightGoodLinesAreProbableNotCertain) {
  std::vector<double> positions;
  for (int i = 0; i < 8; ++i) positions.push_back(21.0 + 6.0 * i);
  const Confidence confidence = confidenceOf(linesAt(positions), {best(BravaisType::cP, 570, 0, 8, 8)});
  EXPECT_EQ(confidence.word, ConfidenceWord::probable);
}

// The search is case-sensitive and matches substrings, so the advice must spell the word exactly
// as the test does.
bool mentions(const std::vector<std::string>& advice, const std::string& word) {
  for (const std::string& a : advice) {
    if (a.find(word) != std::string::npos) return true;
  }
  return false;
}

TEST(ConfidenceAdvice, FitsTheData) {
  Confidence doubtful;
  doubtful.word = ConfidenceWord::doubtful;
  AdviceContext context;
  // Cu Kα1 lines with their Kα2 companions above 60° 2θ: sin θ2 = sin θ1 λ2/λ1.
  std::vector<double> positions, intensities;
  for (int i = 0; i < 10; ++i) {
    const double t1 = 20.0 + 10.0 * i;
    positions.push_back(t1);
    intensities.push_back(100.0);
    // The 70° to 110° lines gain a companion, making 15 lines in all. Each is pushed right after
    // its parent, which keeps the positions ascending.
    if (t1 > 60.0) {
      // t1 · π/360 is θ in radians, and the next line turns the result back into 2θ in degrees:
      // 70° gives a companion near 70.20°.
      const double s = std::sin(t1 * M_PI / 360.0) * 1.544426 / 1.5405981;
      positions.push_back(360.0 / M_PI * std::asin(s));
      intensities.push_back(50.0);
    }
  }
  const ObservedData withKAlpha2 = linesAt(positions, intensities);
  // The same candidate goes into both calls below, so only the lines can decide whether Kα2 is
  // mentioned.
  const std::vector<Candidate> weak = {best(BravaisType::aP, 12, 2, 150)};
  EXPECT_TRUE(mentions(adviceFor(doubtful, withKAlpha2, weak, context), "Ka2"));
  EXPECT_FALSE(mentions(adviceFor(doubtful, twentyLines(), weak, context), "Ka2"));

  context.wavelengthStated = false;
  EXPECT_TRUE(mentions(adviceFor(doubtful, twentyLines(), weak, context), "wavelength"));
  context.wavelengthStated = true;
  EXPECT_FALSE(mentions(adviceFor(doubtful, twentyLines(), weak, context), "wavelength"));

  // A copy that differs from the weak candidate in its zero alone, so that value must trigger the
  // advice.
  Candidate atTheBound = weak.front();
  atTheBound.fit.zero = 0.29;
  EXPECT_TRUE(mentions(adviceFor(doubtful, twentyLines(), {atTheBound}, context), "zero"));
  EXPECT_FALSE(mentions(adviceFor(doubtful, twentyLines(), weak, context), "zero"));

  // With enough lines but no candidate, the advice should turn to search options instead of asking
  // for more data.
  Confidence none;
  none.word = ConfidenceWord::none;
  const std::vector<std::string> nothingFound = adviceFor(none, twentyLines(), {}, context);
  EXPECT_TRUE(mentions(nothingFound, "--vol"));
  EXPECT_TRUE(mentions(nothingFound, "--nix"));
  EXPECT_FALSE(mentions(nothingFound, "more lines"));

  Confidence certain;
  certain.word = ConfidenceWord::certain;
  // The weak candidate is passed on purpose: the certain word by itself must silence all advice.
  EXPECT_TRUE(adviceFor(certain, twentyLines(), weak, context).empty());
}

TEST(ConfidenceAdvice, TooFewLinesAskForMoreLines) {
  Confidence few;
  // Only the flag is set and the word keeps its default; the single piece of advice expected shows
  // that no other hints are added.
  few.tooFewLines = true;
  const std::vector<std::string> advice = adviceFor(few, linesAt({27.4, 31.7, 45.4}), {}, AdviceContext{});
  ASSERT_EQ(advice.size(), 1u);
  EXPECT_TRUE(mentions(advice, "more lines"));
}

}  // namespace
}  // namespace kavri::verdict
