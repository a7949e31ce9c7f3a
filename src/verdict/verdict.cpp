// The verdict of a run: every announced solution turned into refined candidate lattices, merged and ranked.
#include "verdict/verdict.h"

#include "verdict/derived_cells.h"
#include "verdict/ranking.h"

namespace kavri::verdict {

Verdict verdictOf(const ObservedData& data, const std::vector<FoundSolution>& found,
                  const VerdictSettings& settings) {
  std::vector<Candidate> pool;
  for (const FoundSolution& f : found) {
    for (Candidate& c : candidatesOf(data, f.solution, f.origin, settings)) pool.push_back(std::move(c));
  }
  Verdict verdict;
  verdict.candidates = rankCandidates(pool);
  verdict.confidence = confidenceOf(data, verdict.candidates);
  // A certain verdict has no look-alike to fear; otherwise the neighbours of
  // the leading lattices are judged too (derived_cells.h).
  if (verdict.confidence.word == ConfidenceWord::certain || verdict.candidates.empty()) return verdict;
  for (Candidate& c : derivedCandidates(data, verdict.candidates, settings)) pool.push_back(std::move(c));
  verdict.candidates = rankCandidates(std::move(pool));
  verdict.confidence = confidenceOf(data, verdict.candidates);
  return verdict;
}

}  // namespace kavri::verdict
