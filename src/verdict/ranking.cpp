// Ranking the candidate lattices: lines left unindexed, fit and calculated lines weighed together.
#include "verdict/ranking.h"

#include <algorithm>
#include <cmath>

#include "verdict/lattice_parameters.h"
#include "verdict/reduced_cell.h"

namespace kavri::verdict {
namespace {

bool isImplausible(const Candidate& c) {
  return std::find(c.flags.begin(), c.flags.end(), "implausible") != c.flags.end();
}

bool indexesLinesOtherCannot(const Candidate& x, const Candidate& y) {
  const int lines = std::min({x.merit.lines, static_cast<int>(x.fit.matches.size()), static_cast<int>(y.fit.matches.size())});
  for (int i = 0; i < lines; ++i) {
    if (x.fit.matches[i].indexed && !y.fit.matches[i].indexed) return true;
  }
  return false;
}

// Whether x fits its lines clearly better than y.
bool fitsClearlyBetter(const Candidate& x, const Candidate& y) {
  return x.merit.meanDeltaTwoTheta * symmetryDiscrepancyFactor < y.merit.meanDeltaTwoTheta;
}

bool bySymmetryThenSize(const Candidate& x, const Candidate& y) {
  const int rx = symmetryRank(x.lattice), ry = symmetryRank(y.lattice);
  if (rx != ry) return rx > ry;
  return x.fit.volume <= y.fit.volume;
}

// Whether the lower-symmetry candidate of two on the same lines fits clearly better.
bool lowerFitsClearlyBetter(const Candidate& lower, const Candidate& higher) {
  return higher.merit.meanDeltaTwoTheta > adequateDiscrepancy && fitsClearlyBetter(lower, higher) &&
         lower.merit.M > higher.merit.M;
}

bool onTheSameLines(const Candidate& x, const Candidate& y) {
  const int rx = symmetryRank(x.lattice), ry = symmetryRank(y.lattice);
  if (rx > ry) return !lowerFitsClearlyBetter(y, x);
  if (rx < ry) return lowerFitsClearlyBetter(x, y);
  if (x.merit.M != y.merit.M) return x.merit.M > y.merit.M;
  return x.fit.volume <= y.fit.volume;
}

// Whether the smaller of a sub/supercell pair ranks above the larger. A
// relation found within relationTolerance may be only approximate (a
// pseudo-cubic subcell): an exact supercell indexes its subcell's lines at
// the same positions, so a fit clearly worse on as many lines marks the
// approximation, however well it fits by itself.
bool smallerKeepsItsPlace(const Candidate& smaller, const Candidate& larger) {
  if (larger.merit.unindexedInFirst <= smaller.merit.unindexedInFirst && fitsClearlyBetter(larger, smaller)) {
    return false;
  }
  if (smaller.merit.unindexedInFirst <= larger.merit.unindexedInFirst && fitsClearlyBetter(smaller, larger)) {
    return true;
  }
  return !(indexesLinesOtherCannot(larger, smaller) && evidenceOf(larger) > evidenceOf(smaller));
}

// The pairwise rule need not be transitive, so the order is built by
// picking, again and again, the candidate that ranks above all that are
// left; when none does, the one with the most evidence.
std::vector<Candidate> orderByRule(std::vector<Candidate> pool) {
  const std::size_t n = pool.size();
  std::vector<std::vector<char>> above(n, std::vector<char>(n, 0));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const CellRelation relation = relationOf(pool[i].reducedCell, pool[j].reducedCell);
      above[i][j] = ranksAbove(pool[i], pool[j], relation);
      above[j][i] = !above[i][j];
    }
  }
  std::vector<std::size_t> left(n);
  for (std::size_t i = 0; i < n; ++i) left[i] = i;
  std::vector<Candidate> ordered;
  while (!left.empty()) {
    auto winner = std::find_if(left.begin(), left.end(), [&](std::size_t x) {
      return std::all_of(left.begin(), left.end(), [&](std::size_t y) { return x == y || above[x][y]; });
    });
    if (winner == left.end()) {
      winner = std::max_element(left.begin(), left.end(),
                                [&](std::size_t x, std::size_t y) { return evidenceOf(pool[x]) < evidenceOf(pool[y]); });
    }
    ordered.push_back(std::move(pool[*winner]));
    left.erase(winner);
  }
  return ordered;
}

// Of two descriptions of one lattice, the one kept. A lower symmetry of the
// same lattice splits the higher one's lines and nothing else, and a
// systematic error (sample displacement) spreads the lines a little so that
// the split lines fit better: de Wolff's M(N), which charges the split lines,
// must be clearly higher (lowerSymmetryMeritFactor) for the lower symmetry.
bool describesBetter(const Candidate& x, const Candidate& y) {
  if (!indexSameLines(x, y)) return ranksAbove(x, y);
  const int rx = symmetryRank(x.lattice), ry = symmetryRank(y.lattice);
  if (rx > ry) return !(y.merit.M > lowerSymmetryMeritFactor * x.merit.M);
  if (rx < ry) return x.merit.M > lowerSymmetryMeritFactor * y.merit.M;
  return x.merit.M > y.merit.M;
}

std::vector<Candidate> oneForEachLattice(std::vector<Candidate> candidates) {
  std::vector<Candidate> lattices;
  for (Candidate& candidate : candidates) {
    auto same = std::find_if(lattices.begin(), lattices.end(), [&](const Candidate& kept) {
      return sameLattice(kept.reducedCell, candidate.reducedCell);
    });
    if (same == lattices.end()) {
      lattices.push_back(std::move(candidate));
    } else if (describesBetter(candidate, *same)) {
      *same = std::move(candidate);
    }
  }
  return lattices;
}

void nameRelations(std::vector<Candidate>& ranked) {
  for (std::size_t i = 1; i < ranked.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const CellRelation relation = relationOf(ranked[i].reducedCell, ranked[j].reducedCell);
      if (relation.kind != RelationKind::none) ranked[i].relations.push_back({relation.kind, relation.index, ranked[j].rank});
    }
  }
}

}  // namespace

int freeParametersOf(BravaisType lattice) { return parameterCount(latticeSystemOf(lattice)); }

double evidenceOf(const Candidate& c) {
  const int indexed = c.merit.lines - c.merit.unindexedInFirst;
  const double parameterCost = c.merit.lines > 1 ? parameterCostFactor * std::log(static_cast<double>(c.merit.lines)) : 0.0;
  return indexed * std::log(std::max(c.merit.M, 1.0)) - unindexedLineCost * c.merit.unindexedInFirst -
         parameterCost * freeParametersOf(c.lattice);
}

bool leavesMostLinesUnindexed(const Candidate& c) {
  return c.merit.unindexedInFirst > mostLinesUnindexed * c.merit.lines;
}

bool indexSameLines(const Candidate& x, const Candidate& y) {
  const int lines = std::min(x.merit.lines, y.merit.lines);
  if (x.merit.lines != y.merit.lines) return false;
  if (static_cast<int>(x.fit.matches.size()) < lines || static_cast<int>(y.fit.matches.size()) < lines) {
    return x.merit.unindexedInFirst == 0 && y.merit.unindexedInFirst == 0;
  }
  for (int i = 0; i < lines; ++i) {
    if (x.fit.matches[i].indexed != y.fit.matches[i].indexed) return false;
  }
  return true;
}

// A subcell of lower symmetry can have more calculated lines than its
// supercell (a monoclinic half of a rhombohedral cell): it is then not the
// simpler description, and symmetry decides as for any two cells.
bool isSimplerSubcell(const Candidate& smaller, const Candidate& larger) {
  return smaller.merit.calculatedLines <= larger.merit.calculatedLines;
}

bool ranksAbove(const Candidate& x, const Candidate& y, const CellRelation& relation) {
  if (relation.kind == RelationKind::subcell && isSimplerSubcell(x, y)) return smallerKeepsItsPlace(x, y);
  if (relation.kind == RelationKind::supercell && isSimplerSubcell(y, x)) return !smallerKeepsItsPlace(y, x);
  if (indexSameLines(x, y)) return onTheSameLines(x, y);
  const double ex = evidenceOf(x), ey = evidenceOf(y);
  if (ex != ey) return ex > ey;
  return bySymmetryThenSize(x, y);
}

bool ranksAbove(const Candidate& x, const Candidate& y) { return ranksAbove(x, y, CellRelation{}); }

bool isRivalOf(const Candidate& best, const Candidate& other) {
  if (isImplausible(other) != isImplausible(best)) return false;
  for (const RankedRelation& r : other.relations) {
    if (r.otherRank == best.rank) return false;
  }
  if (indexSameLines(best, other) && symmetryRank(other.lattice) < symmetryRank(best.lattice)) return false;
  return evidenceOf(other) >= evidenceOf(best) - rivalEvidenceMargin;
}

std::vector<Candidate> rankCandidates(std::vector<Candidate> candidates) {
  std::erase_if(candidates, leavesMostLinesUnindexed);
  std::vector<Candidate> lattices = oneForEachLattice(std::move(candidates));
  std::vector<Candidate> plausible, implausible;
  for (Candidate& c : lattices) (isImplausible(c) ? implausible : plausible).push_back(std::move(c));
  std::vector<Candidate> ranked = orderByRule(std::move(plausible));
  for (Candidate& c : orderByRule(std::move(implausible))) ranked.push_back(std::move(c));
  for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i].rank = static_cast<int>(i) + 1;
  nameRelations(ranked);
  if (ranked.size() >= 2 && isRivalOf(ranked[0], ranked[1])) ranked[1].flags.push_back("ambiguous");
  return ranked;
}

}  // namespace kavri::verdict
