// A candidate's cell and figures as short texts for the picture and the page: only the free parameters, with e.s.d.s.
#pragma once

#include <string>
#include <vector>

#include "verdict/candidate.h"

namespace kavri::plot {

struct CellParameterText {
  std::string symbol;  // "a", "β", ...
  std::string value;   // "5.1457(4)"
  std::string unit;    // "Å" or "°"
};

// The parameters the lattice leaves free (a for cubic; a and c for the
// tetragonal, hexagonal and rhombohedral lattices in hexagonal axes; a b c
// for orthorhombic; a b c β for monoclinic, b unique; all six for
// triclinic), each with its standard uncertainty.
std::vector<CellParameterText> freeCellParameters(const verdict::Candidate& candidate);

// "a = 4.59367(9) Å, c = 2.95869(7) Å"
std::string cellText(const verdict::Candidate& candidate);

// "V = 62.434(4) Å³"
std::string volumeText(const verdict::Candidate& candidate);

// "M(20) = 607.0, F(20) = 326.7 (0.0020°, 30)"
std::string meritText(const verdict::Candidate& candidate);

// "zero = −0.001(2)° 2θ" when the zero point was refined, else empty.
std::string zeroText(const verdict::Candidate& candidate, bool refineZero);

// "none" or "2 of 25: lines 5, 17" (the first ten numbers)
std::string unindexedText(const verdict::Candidate& candidate);

// "1 1 0", "-1 0 2", and "10,2,0" when an index has two digits; empty for an unindexed line.
std::string hklText(const verdict::LineMatch& match);

}  // namespace kavri::plot
