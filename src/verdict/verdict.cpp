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
  verdict.candidates = rankCandidates(std::move(pool));
  verdict.confidence = confidenceOf(data, verdict.candidates);
  return verdict;
}

Verdict withDerivedCells(const ObservedData& data, Verdict verdict, const VerdictSettings& settings) {
  if (verdict.confidence.word == ConfidenceWord::certain || verdict.candidates.empty()) return verdict;
  std::vector<Candidate> derived = derivedCandidates(data, verdict.candidates, settings);
  if (derived.empty()) return verdict;
  std::vector<Candidate> pool = std::move(verdict.candidates);
  for (Candidate& c : pool) {
    // Ranks, relations and the rival flag are given again by the new ranking.
    c.relations.clear();
    std::erase(c.flags, std::string("ambiguous"));
  }
  for (Candidate& c : derived) pool.push_back(std::move(c));
  verdict.candidates = rankCandidates(std::move(pool));
  verdict.confidence = confidenceOf(data, verdict.candidates);
  return verdict;
}

}  // namespace kavri::verdict
