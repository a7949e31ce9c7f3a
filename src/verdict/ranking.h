// Ranking the candidate lattices: lines left unindexed, fit and calculated lines weighed together; symmetry and cell size judged on the same lines.
#pragma once

#include <vector>

#include "verdict/candidate.h"

namespace kavri::verdict {

// A candidate is weighed by the evidence its first N lines give for it, a
// log-likelihood ratio against lines that fall anywhere: an indexed line
// falls by chance within its discrepancy of one of N_calc calculated lines
// with a probability of about 2 ε N_calc / Q_N = 1 / M(N) (de Wolff 1968),
// so it counts ln M; an unindexed line must be another phase's or a fault,
// which a careful measurement makes rare: it costs unindexedLineCost
// (ln 20, one line in twenty from elsewhere). Thus
//   evidence = (N − X) · ln M(N) − unindexedLineCost · X − p · ln N,
// with X the unindexed lines among the N and p the free parameters. M(N) holds the mean discrepancy
// and the number of calculated lines (N_calc / N), so a cell that fits by
// sheer number of reflections gains little from its lines.
constexpr double unindexedLineCost = 3.0;

// Each free parameter of the lattice (1 for cubic to 6 for triclinic) lets
// a cell fit lines it does not explain; it is charged ln N (twice the
// Bayesian information criterion's ½ ln N: a search that tries millions of
// cells finds a fit for any parameter it is given), about 3 for 20 lines.
constexpr double parameterCostFactor = 1.0;
int freeParametersOf(BravaisType lattice);

// A candidate that leaves more than this fraction of its first N lines
// unindexed is no candidate: it is not a cell of this pattern.
constexpr double mostLinesUnindexed = 0.5;

// Between two candidates that index the same lines, the one of lower
// symmetry ranks first only when its mean |Δ2θ| is below the other's
// divided by this factor. Its extra parameters always let it fit a little
// better; a true lower symmetry splits lines that the higher one can only
// average, and fits several times better.
constexpr double symmetryDiscrepancyFactor = 2.0;
// ... and when the higher symmetry's own mean |Δ2θ| is above what lab
// positions are good to (their rounding and peak-search error): below it,
// the higher symmetry explains the lines as well as they were measured.
constexpr double adequateDiscrepancy = 0.010;  // degrees 2θ

// Of two descriptions of the same lattice that index the same lines, the
// lower symmetry is kept only with more than this times the M(N).
constexpr double lowerSymmetryMeritFactor = 2.0;

// A runner-up not related to the best (no sub/supercell, not the same lattice,
// not a lower symmetry on the same lines) whose evidence comes within this of
// the best's is a rival: the data do not decide between the two.
constexpr double rivalEvidenceMargin = 6.0;

double evidenceOf(const Candidate& c);
bool leavesMostLinesUnindexed(const Candidate& c);
// Whether the two index exactly the same lines among the first N.
bool indexSameLines(const Candidate& x, const Candidate& y);

// Whether x ranks above y, given how x's lattice is related to y's:
// - a sub/supercell pair whose smaller cell has no more calculated lines:
//   the smaller cell, unless the larger indexes lines the smaller cannot and
//   has the more evidence;
// - the same lines indexed: the higher symmetry, unless the lower fits
//   clearly better (symmetryDiscrepancyFactor, adequateDiscrepancy) and has
//   the higher M(N); at equal symmetry, M(N);
// - otherwise the more evidence; then the higher symmetry, the smaller cell.
bool ranksAbove(const Candidate& x, const Candidate& y, const CellRelation& relation);
bool ranksAbove(const Candidate& x, const Candidate& y);

// One entry per lattice (reduced cells that agree are one lattice; the
// higher symmetry is kept unless the lower has more than twice its M(N)), no candidate that leaves most lines
// unindexed, plausible lattices before implausible ones, each group in rank
// order; ranks from 1; each candidate's relations to those above it named,
// and the runner-up flagged "ambiguous" when it is a rival of the best.
std::vector<Candidate> rankCandidates(std::vector<Candidate> candidates);

// Whether a ranked candidate is a rival of the best (see rivalEvidenceMargin).
bool isRivalOf(const Candidate& best, const Candidate& other);

}  // namespace kavri::verdict
