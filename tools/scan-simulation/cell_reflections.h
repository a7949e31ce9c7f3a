// The 2θ of a cell's reflections (lattice centring only), for weak lines that belong to the crystal.
#pragma once

#include <vector>

namespace kavri::simulation {

struct Cell {
  double a, b, c, alpha, beta, gamma;  // Å and degrees
  char centring = 'P';                 // P, A, B, C, I, F or R (obverse, hexagonal axes)
};

// Distinct reflection positions between from and to (degrees 2θ) at the wavelength, sorted,
// with indices up to ±maximumIndex.
std::vector<double> reflectionTwoThetas(const Cell& cell, double wavelength, double from, double to,
                                        int maximumIndex = 12);

}  // namespace kavri::simulation
