// Merging the candidates of one lattice and ranking the lattices.
#include "verdict/ranking.h"

#include <algorithm>

#include "verdict/reduced_cell.h"

namespace kavri::verdict {
namespace {

bool isImplausible(const Candidate& c) {
  return std::find(c.flags.begin(), c.flags.end(), "implausible") != c.flags.end();
}

// The pairwise rule need not be transitive (a ≻ b ≻ c ≻ a is possible with
// three symmetry levels), so the order is built by picking, again and again,
// the candidate that ranks above all that are left; when none does, the
// highest M(20) among them.
std::vector<Candidate> orderByRule(std::vector<Candidate> pool) {
  std::vector<Candidate> ordered;
  while (!pool.empty()) {
    auto winner = pool.end();
    for (auto x = pool.begin(); x != pool.end() && winner == pool.end(); ++x) {
      const bool beatsAll = std::all_of(pool.begin(), pool.end(),
                                        [&](const Candidate& y) { return &y == &*x || ranksAbove(*x, y); });
      if (beatsAll) winner = x;
    }
    if (winner == pool.end()) {
      winner = std::max_element(pool.begin(), pool.end(),
                                [](const Candidate& x, const Candidate& y) { return x.merit.M < y.merit.M; });
    }
    ordered.push_back(std::move(*winner));
    pool.erase(winner);
  }
  return ordered;
}

std::vector<Candidate> oneForEachLattice(std::vector<Candidate> candidates) {
  std::vector<Candidate> lattices;
  for (Candidate& candidate : candidates) {
    auto same = std::find_if(lattices.begin(), lattices.end(), [&](const Candidate& kept) {
      return sameLattice(kept.reducedCell, candidate.reducedCell);
    });
    if (same == lattices.end()) {
      lattices.push_back(std::move(candidate));
    } else if (ranksAbove(candidate, *same)) {
      *same = std::move(candidate);
    }
  }
  return lattices;
}

}  // namespace

bool ranksAbove(const Candidate& x, const Candidate& y) {
  const int rx = symmetryRank(x.lattice), ry = symmetryRank(y.lattice);
  if (rx > ry) return !(y.merit.M > symmetryMeritFactor * x.merit.M);
  if (rx < ry) return x.merit.M > symmetryMeritFactor * y.merit.M;
  if (x.merit.M != y.merit.M) return x.merit.M > y.merit.M;
  return x.fit.volume <= y.fit.volume;
}

std::vector<Candidate> rankCandidates(std::vector<Candidate> candidates) {
  std::vector<Candidate> lattices = oneForEachLattice(std::move(candidates));
  std::vector<Candidate> plausible, implausible;
  for (Candidate& c : lattices) (isImplausible(c) ? implausible : plausible).push_back(std::move(c));
  std::vector<Candidate> ranked = orderByRule(std::move(plausible));
  for (Candidate& c : orderByRule(std::move(implausible))) ranked.push_back(std::move(c));
  for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i].rank = static_cast<int>(i) + 1;
  // An implausible runner-up is no rival to a plausible best.
  const bool rivals = ranked.size() >= 2 && isImplausible(ranked[1]) == isImplausible(ranked[0]);
  if (rivals && ranked[1].merit.M * symmetryMeritFactor >= ranked[0].merit.M) {
    ranked[1].flags.push_back("ambiguous");
  }
  return ranked;
}

}  // namespace kavri::verdict
