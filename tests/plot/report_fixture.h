// Reports for the picture and page tests, made through the verdict's own fit: a tetragonal result with an impurity line.
#pragma once

#include <algorithm>
#include <string>

#include "output/index_report.h"
#include "verdict/figures_of_merit.h"
#include "verdict/lattice_fit.h"
#include "verdict/reduced_cell.h"
#include "verdict/synthetic_pattern.h"

namespace kavri::plot::testing {

// 2θ of the line that no candidate indexes.
constexpr double impurityTwoTheta = 31.10;

// Sixteen lines of a rutile-like tP cell with a zero shift of +0.02° and
// errors of ±0.002°, the intensities falling off, and one impurity line.
inline verdict::ObservedData tetragonalData() {
  verdict::testing::PatternRecipe recipe;
  recipe.cell = {4.5937, 4.5937, 2.9587, 90, 90, 90};
  recipe.lines = 16;
  recipe.zero = 0.02;
  recipe.alternatingError = 0.002;
  verdict::ObservedData data = verdict::testing::syntheticPattern(recipe);
  verdict::ObservedLine impurity;
  impurity.twoTheta = impurityTwoTheta;
  impurity.position = impurityTwoTheta;
  impurity.q = verdict::qOfTwoTheta(impurityTwoTheta, data.wavelength);
  data.lines.push_back(impurity);
  std::sort(data.lines.begin(), data.lines.end(), [](const auto& x, const auto& y) { return x.q < y.q; });
  for (std::size_t i = 0; i < data.lines.size(); ++i) {
    data.lines[i].number = static_cast<int>(i) + 1;
    data.lines[i].intensity = 100.0 / (1.0 + 0.4 * static_cast<double>(i));
  }
  return data;
}

inline verdict::Candidate fittedCandidate(const verdict::ObservedData& data, verdict::BravaisType lattice,
                                          const verdict::UnitCell& start, int rank) {
  verdict::FitSettings settings;
  settings.refineZero = true;
  verdict::Candidate c;
  c.lattice = lattice;
  c.fit = verdict::fitLattice(data, verdict::latticeSystemOf(lattice), verdict::standardCentringOf(lattice), start,
                              settings);
  c.merit = verdict::meritFiguresOf(data, c.fit);
  c.reducedCell = verdict::reducedPrimitiveCell(c.fit.cell, c.fit.centring);
  c.rank = rank;
  return c;
}

// The true tP cell first, then two cells of lower symmetry, ranked by hand.
inline output::IndexReport tetragonalReport(const std::string& title = "Rutile-like test pattern") {
  output::IndexReport report;
  report.version = "1.0.0";
  report.inputFile = "data/rutile.dat";
  report.title = title;
  report.data = tetragonalData();
  report.refineZero = true;
  report.readings = 2;
  report.announced = 3;
  report.longOutput = "out/rutile.long";
  report.condensed = "out/rutile.short";
  report.json = "out/rutile.json";
  using verdict::BravaisType;
  report.verdict.candidates = {
      fittedCandidate(report.data, BravaisType::tP, {4.5937, 4.5937, 2.9587, 90, 90, 90}, 1),
      fittedCandidate(report.data, BravaisType::oP, {4.5937, 4.5950, 2.9587, 90, 90, 90}, 2),
      fittedCandidate(report.data, BravaisType::mP, {4.5937, 4.5937, 5.9174, 90, 90.5, 90}, 3)};
  report.verdict.candidates[2].flags = {"ambiguous"};
  return report;
}

// The same lines with no candidate found.
inline output::IndexReport reportWithoutCandidate(const std::string& title = "Nothing found here") {
  output::IndexReport report = tetragonalReport(title);
  report.verdict.candidates.clear();
  return report;
}

}  // namespace kavri::plot::testing
