// Reflection positions of a cell from its reciprocal metric.
#include "scan-simulation/cell_reflections.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavri::simulation {

namespace {

// Turns a unit cell into the list of angles at which it can diffract. The cell lengths and angles
// give the direct metric, its inverse gives the squared reciprocal length of each index triple,
// and Bragg's law turns that into 2θ. Triples that the lattice centring forbids are dropped first;
// glide planes and screw axes are not considered.
bool allowed(char centring, int h, int k, int l) {
  switch (centring) {
    case 'A': return (k + l) % 2 == 0;
    case 'B': return (h + l) % 2 == 0;
    case 'C': return (h + k) % 2 == 0;
    case 'I': return (h + k + l) % 2 == 0;
    case 'F': return (h + k) % 2 == 0 && (k + l) % 2 == 0;
    // For example, (1,0,1) gives 0 and is kept, while (1,0,0) gives -1, which becomes 2 and is
    // rejected.
    case 'R': return ((-h + k + l) % 3 + 3) % 3 == 0;
    default: return true;
  }
}

}  // namespace

std::vector<double> reflectionTwoThetas(const Cell& cell, double wavelength, double from, double to,
                                        int maximumIndex) {
  constexpr double degree = std::numbers::pi / 180;
  const double ca = std::cos(cell.alpha * degree), cb = std::cos(cell.beta * degree), cg = std::cos(cell.gamma * degree);
  Eigen::Matrix3d metric;
  metric << cell.a * cell.a, cell.a * cell.b * cg, cell.a * cell.c * cb, cell.a * cell.b * cg, cell.b * cell.b,
      cell.b * cell.c * ca, cell.a * cell.c * cb, cell.b * cell.c * ca, cell.c * cell.c;
  const Eigen::Matrix3d reciprocal = metric.inverse();
  std::vector<double> positions;
  // Opposite triples have the same spacing, so l can start at 0 without losing a position.
  for (int h = -maximumIndex; h <= maximumIndex; ++h)
    for (int k = -maximumIndex; k <= maximumIndex; ++k)
      for (int l = 0; l <= maximumIndex; ++l) {
        if ((h == 0 && k == 0 && l == 0) || !allowed(cell.centring, h, k, l)) continue;
        const Eigen::Vector3d index(h, k, l);
        const double sine = wavelength * std::sqrt(index.dot(reciprocal * index)) / 2;
        // Beyond sine 1 there is no Bragg angle; the negated test also skips NaN.
        if (!(sine < 1)) continue;
        const double twoTheta = 2 * std::asin(sine) / degree;
        if (twoTheta >= from && twoTheta <= to) positions.push_back(twoTheta);
      }
  std::sort(positions.begin(), positions.end());
  // std::unique compares neighbours only, so the sort must come first.
  positions.erase(std::unique(positions.begin(), positions.end(),
                              [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
                  positions.end());
  return positions;
}

}  // namespace kavri::simulation
