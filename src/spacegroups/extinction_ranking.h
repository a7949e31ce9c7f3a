// The extinction classes of a candidate's lattice, each judged on the observed lines and ranked.
#pragma once

#include <string>
#include <vector>

#include "spacegroups/extinction_classes.h"
#include "verdict/candidate.h"
#include "verdict/observed_data.h"

namespace kavri::spacegroups {

struct RankedClass {
  ExtinctionClass extinction;
  std::vector<int> violations;  // numbers of the lines only forbidden reflections index
  double M20 = 0.0;             // de Wolff's M(20) with the allowed reflections only
  int calculatedLines = 0;      // allowed positions up to the 20th line (the N20 of M(20))
  int allowedPositions = 0;     // allowed positions up to the data's limit
  // Classes with the same violations, N20 and M(20): the ranking has nothing
  // to tell them apart by.
  std::vector<std::string> indistinguishableFrom;
};

struct ExtinctionRanking {
  std::vector<RankedClass> classes;  // best first; empty when not judged
  int reflections = 0;               // of the lattice up to the data's limit
};

struct ExtinctionSettings {
  // Degrees 2θ: a line is indexed by a reflection this close, as in the
  // candidate's own figures of merit.
  double window = 0.035;
};

// The classes of every space group of the candidate's lattice (its
// conventional cell as refined, with its zero point), judged on the lines.
// A violation is a line the lattice indexes but no allowed reflection comes
// within the window of; a line that an allowed reflection can index is never
// one. Ranked by fewest violations, then highest M(20), then (for classes
// the lines cannot tell apart: same violations, N20 and M(20)) the fewer
// absences first, the safer claim.
ExtinctionRanking rankExtinctionClasses(const verdict::ObservedData& data, const verdict::Candidate& candidate,
                                        const ExtinctionSettings& settings);

}  // namespace kavri::spacegroups
