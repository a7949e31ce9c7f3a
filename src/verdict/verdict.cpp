// The verdict of a run: every announced solution turned into refined candidate lattices, merged and ranked.
#include "verdict/verdict.h"

#include "verdict/ranking.h"

namespace kavri::verdict {

Verdict verdictOf(const ObservedData& data, const std::vector<FoundSolution>& found,
                  const VerdictSettings& settings) {
  std::vector<Candidate> pool;
  for (const FoundSolution& f : found) {
    for (Candidate& c : candidatesOf(data, f.solution, f.origin, settings)) pool.push_back(std::move(c));
  }
  Verdict verdict;
  verdict.candidates = rankCandidates(std::move(pool));
  verdict.confidence = confidenceOf(data, verdict.candidates);
  return verdict;
}

}  // namespace kavri::verdict
