// A candidate's cell and figures as short texts for the picture and the page: only the free parameters, with e.s.d.s.
#include "plot/candidate_text.h"

#include <cstdlib>

#include "output/cell_uncertainty.h"
#include "output/value_format.h"

namespace kavri::plot {
namespace {

using verdict::LatticeSystem;

// Turns a candidate's fit into short labels, each built as a plain string with its unit. The
// lattice system decides which cell parameters are listed, and cellText joins that list, so a
// change to the choice in freeCellParameters reaches both. Uncertainties of the cell and volume
// come from shownUncertaintyOf, while the zero uses the fit's own. An empty string means there is
// nothing to show, for a zero that was not refined or a line without indices.
CellParameterText edge(const char* symbol, double value, double esd) {
  return {symbol, output::withUncertainty(value, esd, 5), "Å"};
}

CellParameterText angle(const char* symbol, double value, double esd) {
  return {symbol, output::withUncertainty(value, esd, 3), "°"};
}

}  // namespace

std::vector<CellParameterText> freeCellParameters(const verdict::Candidate& candidate) {
  const verdict::UnitCell& cell = candidate.fit.cell;
  const verdict::UnitCell esd = output::shownUncertaintyOf(candidate.fit).cell;
  std::vector<CellParameterText> texts{edge("a", cell.a, esd.a)};
  const LatticeSystem system = verdict::latticeSystemOf(candidate.lattice);
  // In these four systems b equals a, so listing it would repeat a value that is not free.
  if (system != LatticeSystem::cubic && system != LatticeSystem::tetragonal && system != LatticeSystem::hexagonal &&
      system != LatticeSystem::rhombohedral) {
    texts.push_back(edge("b", cell.b, esd.b));
  }
  if (system != LatticeSystem::cubic) texts.push_back(edge("c", cell.c, esd.c));
  if (system == LatticeSystem::triclinic) texts.push_back(angle("α", cell.alpha, esd.alpha));
  // Monoclinic cells are taken with b unique, so β is their one free angle. The tests run in the
  // order α, β, γ to keep the usual order for triclinic cells.
  if (system == LatticeSystem::monoclinic || system == LatticeSystem::triclinic) {
    texts.push_back(angle("β", cell.beta, esd.beta));
  }
  if (system == LatticeSystem::triclinic) texts.push_back(angle("γ", cell.gamma, esd.gamma));
  return texts;
}

std::string cellText(const verdict::Candidate& candidate) {
  std::string text;
  for (const CellParameterText& p : freeCellParameters(candidate)) {
    // The degree sign follows its number directly, while Å is set off by a space: "a = 5.1457(4)
    // Å, β = 99.2(1)°".
    text += (text.empty() ? "" : ", ") + p.symbol + " = " + p.value + (p.unit == "°" ? "" : " ") + p.unit;
  }
  return text;
}

std::string volumeText(const verdict::Candidate& candidate) {
  return "V = " + output::withUncertainty(candidate.fit.volume, output::shownUncertaintyOf(candidate.fit).volume, 2) + " Å³";
}

std::string meritText(const verdict::Candidate& candidate) {
  const verdict::MeritFigures& m = candidate.merit;
  // The label takes the number of lines the figures were counted over, so a short list reads M(15)
  // and not M(20).
  const std::string n = std::to_string(m.lines);
  return "M(" + n + ") = " + output::fixed(m.M, 1) + ", F(" + n + ") = " + output::fixed(m.F, 1) + " (" +
         output::fixed(m.meanDeltaTwoTheta, 4) + "°, " + std::to_string(m.possibleLines) + ")";
}

std::string zeroText(const verdict::Candidate& candidate, bool refineZero) {
  const verdict::LatticeFit& fit = candidate.fit;
  // Only a refined zero is a result; a fixed one (a displacement-only fit,
  // a d-list without wavelength) is the pass's trial value, not worth printing.
  if (!refineZero || fit.status != verdict::LatticeFit::Status::refined || !fit.zeroRefined) return "";
  std::string value = output::withUncertainty(fit.zero, fit.zeroEsd, 4);
  // Swaps the one-byte ASCII hyphen for a true minus sign, for reading only; the result no longer
  // parses as a number.
  if (!value.empty() && value[0] == '-') value = "−" + value.substr(1);
  return "zero = " + value + "° 2θ";
}

std::string unindexedText(const verdict::Candidate& candidate) {
  constexpr int listed = 10;  // more numbers would not be read
  std::string numbers;
  int count = 0;
  for (std::size_t i = 0; i < candidate.fit.matches.size(); ++i) {
    if (candidate.fit.matches[i].indexed) continue;
    if (count < listed) numbers += (count == 0 ? "" : ", ") + std::to_string(i + 1);
    // The count goes on past the ten listed, and the ellipsis is added once, when it reaches 11.
    // With 12 unindexed lines the text has ten numbers, one "…" and the total 12.
    if (++count == listed + 1) numbers += ", …";
  }
  if (count == 0) return "none";
  return std::to_string(count) + " of " + std::to_string(candidate.fit.matches.size()) +
         (count == 1 ? ": line " : ": lines ") + numbers;
}

std::string hklText(const verdict::LineMatch& match) {
  if (!match.indexed) return "";
  // One index beyond 9 in size, negative ones included, switches the whole triple to commas: 10,
  // 2, 0 gives "10,2,0" and -1, 0, 2 gives "-1 0 2".
  const bool wide = std::abs(match.h) > 9 || std::abs(match.k) > 9 || std::abs(match.l) > 9;
  const std::string separator = wide ? "," : " ";
  return std::to_string(match.h) + separator + std::to_string(match.k) + separator + std::to_string(match.l);
}

}  // namespace kavri::plot
