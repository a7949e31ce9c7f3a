// The ranked table of candidates and the best cell, as `kavri index` prints them on the console.
#include "output/console_table.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "output/candidate_names.h"
#include "output/cell_uncertainty.h"
#include "output/value_format.h"

namespace kavri::output {
namespace {

using verdict::Candidate;

// Formats like printf into a fixed buffer: at most 511 characters are kept and longer text is cut.
// The values pass through C variadic arguments, so each must match its specifier exactly, and a
// std::string has to be handed over as c_str().
std::string line(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

void writeCandidateTable(std::ostream& out, const IndexReport& report) {
  const auto& candidates = report.verdict.candidates;
  if (candidates.empty()) {
    out << "No candidate: the search accepted no cell.\n";
    return;
  }
  // The column widths here repeat those of the row format in the loop below; change both together
  // or the headings no longer stand over their values.
  out << line("%4s  %-16s %9s %9s %9s %8s %8s %8s %9s %7s %7s %7s %6s  %s\n", "rank", "lattice", "a", "b",
              "c", "alpha", "beta", "gamma", "V", "zero", "M(20)", "F(20)", "unind", "flags");
  for (const Candidate& c : candidates) {
    const verdict::UnitCell& cell = c.fit.cell;
    // One column holds two counts: "1/4" is one unindexed line among the first lines and four
    // among all of them.
    const std::string unindexed = std::to_string(c.merit.unindexedInFirst) + "/" + std::to_string(c.merit.unindexedAll);
    // The strings made by latticeName and remarksText live until the end of this whole statement,
    // so their c_str() pointers hold while line formats them.
    out << line("%4d  %-16s %9.5f %9.5f %9.5f %8.3f %8.3f %8.3f %9.2f %+7.3f %7.1f %7.1f %6s  %s\n", c.rank,
                latticeName(c).c_str(), cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma, c.fit.volume,
                c.fit.zero, c.merit.M, c.merit.F, unindexed.c_str(), remarksText(c).c_str());
  }
}

namespace {

void writeAdvice(std::ostream& out, const verdict::Confidence& confidence) {
  if (confidence.advice.empty()) return;
  out << "  To try:\n";
  for (const std::string& advice : confidence.advice) out << "  - " << advice << "\n";
}

}  // namespace

void writeBestCell(std::ostream& out, const IndexReport& report) {
  const verdict::Confidence& confidence = report.verdict.confidence;
  const Candidate* best = report.verdict.best();
  // Without enough lines or without a best candidate only the verdict, its reason and the advice
  // are written. This return also guarantees that best can be dereferenced below.
  if (confidence.tooFewLines || best == nullptr) {
    out << "\nVerdict: " << verdict::wordOf(confidence.word) << ": " << confidence.reason << "\n";
    writeAdvice(out, confidence);
    return;
  }
  const verdict::LatticeFit& fit = best->fit;
  const verdict::UnitCell& cell = fit.cell;
  // For a cell without e.s.d.s these are all zeros, which withUncertainty writes as bare values,
  // so the lines below need no case of their own.
  const CellUncertainty shown = shownUncertaintyOf(fit);
  const verdict::UnitCell& esd = shown.cell;
  const verdict::MeritFigures& m = best->merit;
  // With 20 lines and 1 of them unindexed this reads "X20 = 1 (unindexed of the first 20 lines)".
  out << "\nBest cell: " << verdict::wordOf(confidence.word) << ", "
      << line("X%d = %d (unindexed of the first %d lines)", m.lines, m.unindexedInFirst, m.lines) << "\n";
  out << "  " << confidence.reason << "\n";
  out << "  " << verdict::symbolOf(best->lattice) << ", " << verdict::crystalSystemNameOf(best->lattice) << " "
      << centringName(fit.centring) << "\n";
  out << "  a = " << withUncertainty(cell.a, esd.a, 5) << " A   b = " << withUncertainty(cell.b, esd.b, 5)
      << " A   c = " << withUncertainty(cell.c, esd.c, 5) << " A\n";
  out << "  alpha = " << withUncertainty(cell.alpha, esd.alpha, 3) << "   beta = "
      << withUncertainty(cell.beta, esd.beta, 3) << "   gamma = " << withUncertainty(cell.gamma, esd.gamma, 3)
      << " deg\n";
  out << "  V = " << withUncertainty(fit.volume, shown.volume, 2) << " A^3";
  // The zero is shown only when its refinement was asked for and the fit really refined it;
  // otherwise the volume ends the line.
  if (report.refineZero && fit.status == verdict::LatticeFit::Status::refined && fit.zeroRefined) {
    out << "   zero = " << withUncertainty(fit.zero, fit.zeroEsd, 4) << " deg 2theta";
  }
  out << "\n";
  // The size is cast because %d takes an int, not a std::size_t.
  out << line("  M(%d) = %.1f   F(%d) = %.1f (%.4f, %d)   unindexed: %d of the first %d, %d of %d lines\n", m.lines,
              m.M, m.lines, m.F, m.meanDeltaTwoTheta, m.possibleLines, m.unindexedInFirst, m.lines, m.unindexedAll,
              static_cast<int>(report.data.lines.size()));
  if (!fit.note.empty()) out << "  Note: " << fit.note << "\n";
  writeAdvice(out, confidence);
}

}  // namespace kavri::output
