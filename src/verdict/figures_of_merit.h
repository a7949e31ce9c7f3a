// De Wolff's M(20) and Smith & Snyder's F(20) of a lattice fit, counting only reflections its centring allows.
#pragma once

#include "verdict/lattice_fit.h"

namespace kavri::verdict {

struct MeritFigures {
  int lines = 0;            // N: the first observed lines judged, 20 or all when fewer
  double M = 0.0;           // M(N) = Q_N / (2 · ε · N_calc)
  double meanDeltaQ = 0.0;  // ε: mean |Q_obs − Q_calc| of the indexed lines among the N, Å⁻²
  int calculatedLines = 0;  // N_calc: different calculated Q up to Q_N
  double F = 0.0;           // F(N) = N / (mean |Δ2θ| · N_poss)
  double meanDeltaTwoTheta = 0.0;
  int possibleLines = 0;    // N_poss: the same count up to 2θ of line N
  int unindexedInFirst = 0;   // unindexed among the N
  int unindexedAll = 0;       // unindexed among all observed lines
};

constexpr int meritLineCount = 20;

// P. M. de Wolff, J. Appl. Cryst. 1 (1968) 108–113: M(20) = Q20 / (2 ε N20),
// Q20 the Q of the 20th observed line, ε the mean discrepancy in Q and N20
// the number of different calculated Q up to Q20. G. S. Smith & R. L.
// Snyder, J. Appl. Cryst. 12 (1979) 60–65: F(N) = N / (|Δ2θ| · N_poss).
// Both on the corrected scale (the fit's zero point removed), with Q_N the
// larger of the observed and the calculated Q of line N; unindexed lines do
// not enter the means and are counted apart.
MeritFigures meritFiguresOf(const ObservedData& data, const LatticeFit& fit);

}  // namespace kavri::verdict
