// The confidence word of a run: how far the best cell can be trusted, from certain to none, with the reason in words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "verdict/candidate.h"
#include "verdict/observed_data.h"

namespace kavri::verdict {

enum class ConfidenceWord { certain, probable, ambiguous, doubtful, none };

struct Confidence {
  ConfidenceWord word = ConfidenceWord::none;
  std::string reason;               // why this word, in a sentence
  std::vector<std::string> advice;  // what to try, for doubtful and none
  bool tooFewLines = false;         // fewer lines than any verdict needs
};

std::string_view wordOf(ConfidenceWord word);  // "certain", ...

// Fewer lines than this give no verdict: three lines fit some cell of
// every lattice system.
constexpr int fewestLinesForVerdict = 4;

// The criteria, calibrated on the public pattern sets (every true cell) and
// on random line lists, lists mixed from two phases and three-line lists
// (no true cell); see the README's table. The best candidate (N lines
// judged, X of them unindexed, its M(N), evidence and N_calc/N) is
// - certain: N ≥ 10, X = 0, M ≥ 20, N_calc/N ≤ 4, evidence ≥ 60, no rival;
// - probable: N ≥ 6, X ≤ 0.15 N, M ≥ 10, N_calc/N ≤ 4, evidence ≥ 36, no rival;
// - ambiguous: as probable, but a rival ranks next (rankCandidates);
// - doubtful: any other candidate;
// - none: no candidate, or fewer than fewestLinesForVerdict lines.
struct ConfidenceCriteria {
  int certainLines = 10;
  double certainMerit = 20.0;
  double certainEvidence = 60.0;
  double certainCalculatedPerObserved = 4.0;
  int probableLines = 6;
  double probableUnindexedFraction = 0.15;
  double probableMerit = 10.0;
  double probableEvidence = 36.0;
  // Cells found in random lines and in lists mixed from two phases index
  // them with 5 to 50 calculated lines per observed line; true cells of the
  // public sets with at most 4.7.
  double probableCalculatedPerObserved = 4.0;
};

Confidence confidenceOf(const ObservedData& data, const std::vector<Candidate>& ranked,
                        const ConfidenceCriteria& criteria = {});

// What the run knew about its settings, for advice that fits the data.
struct AdviceContext {
  bool wavelengthStated = true;
  double volumeLimit = 2000.0;   // Å³, VOL
  int unindexedAllowed = 1;      // NIX
  double zeroBound = 0.30;       // degrees 2θ the refined zero may move
  double zeroSearched = 0.25;    // the largest |zero correction| the passes tried
};

// The advice for a doubtful or absent verdict: more lines, the wavelength,
// Kα2 lines left in the list, a zero beyond the range searched, a larger
// VOL or NIX, each only where the data point to it.
std::vector<std::string> adviceFor(const Confidence& confidence, const ObservedData& data,
                                   const std::vector<Candidate>& ranked, const AdviceContext& context);

}  // namespace kavri::verdict
