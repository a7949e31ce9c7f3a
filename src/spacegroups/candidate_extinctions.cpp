// The extinction classes of every candidate of a verdict.
#include "spacegroups/candidate_extinctions.h"

namespace kavri::spacegroups {

// Hands the caller's window on in place of the settings' default of 0.035, and keeps the empty
// ranking of a candidate that cannot be judged, so rankings and candidates stay matched by index.
std::vector<ExtinctionRanking> extinctionsOfCandidates(const verdict::ObservedData& data,
                                                       const verdict::Verdict& verdict, double window) {
  std::vector<ExtinctionRanking> rankings;
  ExtinctionSettings settings;
  settings.window = window;
  for (const verdict::Candidate& candidate : verdict.candidates) {
    rankings.push_back(rankExtinctionClasses(data, candidate, settings));
  }
  return rankings;
}

}  // namespace kavri::spacegroups
