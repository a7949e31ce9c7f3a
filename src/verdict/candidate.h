// One candidate lattice of the verdict: its refined conventional cell, figures of merit and flags.
#pragma once

#include <string>
#include <vector>

#include "verdict/bravais_lattice.h"
#include "verdict/cell_relation.h"
#include "verdict/figures_of_merit.h"
#include "verdict/lattice_fit.h"

namespace kavri::verdict {

// Where a candidate came from: the search (a reading of the data set) and
// the crystal system in which the search announced it.
struct CandidateOrigin {
  std::string pass = "search";  // the kind of search pass that found it
  int passNumber = 1;           // from 1, in the order the passes were planned
  std::string passDescription = "the data as given";
  double zeroCorrection = 0.0;  // degrees 2θ the pass took off every line
  std::vector<int> linesLeftOut;
  int reading = 1;
  int searchSystem = 0;  // the search's crystal-system code
  int searchMerit = 0;   // the figure of merit the search's own listing gave
};

// A relation to a candidate ranked above: "supercell (index 2) of rank 1".
struct RankedRelation {
  RelationKind kind = RelationKind::none;
  int index = 1;
  int otherRank = 0;
};

struct Candidate {
  BravaisType lattice = BravaisType::aP;
  LatticeFit fit;          // conventional cell, e.s.d.s, zero, indexed lines
  MeritFigures merit;
  UnitCell reducedCell;    // Niggli-reduced primitive cell of the lattice
  double shortestTranslation = 0.0;  // Å
  CandidateOrigin origin;
  std::vector<std::string> flags;  // "implausible", "ambiguous", "not refined", "zero not refined"
  int rank = 0;                    // 1 for the best
  std::vector<RankedRelation> relations;  // to the candidates ranked above it
};

// A candidate whose shortest lattice translation is below this is not a
// crystal: no interatomic distance is that short.
constexpr double shortestPlausibleTranslation = 2.0;

}  // namespace kavri::verdict
