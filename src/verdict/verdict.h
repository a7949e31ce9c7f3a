// The verdict of a run: every announced solution turned into refined candidate lattices, merged and ranked.
#pragma once

#include <vector>

#include "core/solution_log.h"
#include "verdict/candidate.h"
#include "verdict/candidate_builder.h"
#include "verdict/confidence.h"
#include "verdict/observed_data.h"

namespace kavri::verdict {

struct FoundSolution {
  AnnouncedSolution solution;
  CandidateOrigin origin;
};

struct Verdict {
  std::vector<Candidate> candidates;  // best first; empty when the search found nothing
  Confidence confidence;              // how far the best can be trusted
  const Candidate* best() const { return candidates.empty() ? nullptr : &candidates.front(); }
};

Verdict verdictOf(const ObservedData& data, const std::vector<FoundSolution>& found,
                  const VerdictSettings& settings);

// The verdict with the derived cells of its leading lattices judged too
// (derived_cells.h), unless it is certain: a certain verdict has no
// look-alike to fear. Done once, on the verdict of the last pass.
Verdict withDerivedCells(const ObservedData& data, Verdict verdict, const VerdictSettings& settings);

}  // namespace kavri::verdict
