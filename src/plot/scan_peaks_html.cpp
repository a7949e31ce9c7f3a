// The page's table of the peaks found in a scan: position, e.s.d., height, area, FWHM, flag, and whether the best cell indexes each.
#include "plot/scan_peaks_html.h"

#include <cmath>
#include <filesystem>

#include "output/value_format.h"
#include "plot/html_page.h"
#include "plot/scan_peak_lines.h"

namespace kavri::plot {
namespace {

// What the best cell made of the peak's line: its hkl, "not indexed",
// "not searched" for a peak not given to the search.
std::string indexingOf(const output::IndexReport& report, int line) {
  if (line < 0) return "not searched";
  const verdict::Candidate* best = report.verdict.best();
  if (!best || line >= static_cast<int>(best->fit.matches.size())) return "searched";
  const verdict::LineMatch& m = best->fit.matches[static_cast<std::size_t>(line)];
  if (!m.indexed) return "not indexed";
  return std::to_string(m.h) + " " + std::to_string(m.k) + " " + std::to_string(m.l);
}

}  // namespace

void writeScanPeaks(MarkupWriter& w, const output::IndexReport& report) {
  if (!report.scan) return;
  const scan::ScanAnalysis& a = *report.scan;
  w.element("h2", {{"id", "peaks"}}, "Peaks found in the scan");
  w.markup("\n");
  w.open("div", {{"class", "scroll"}});
  w.open("table", {{"class", "lines"}});
  headerRow(w, {{"n"}, {"2θ Kα1 (°)"}, {"e.s.d."}, {"height"}, {"area"}, {"FWHM (°)"}, {"flag", false},
                {"best cell", false}});
  const std::vector<int> lines = linesOfPeaks(report);
  int n = 0;
  for (const peaks::FoundPeak& p : a.search.peaks) {
    const std::string indexing = indexingOf(report, lines[static_cast<std::size_t>(n)]);
    w.open("tr", indexing == "not indexed" ? Attributes{{"class", "unindexed"}} : Attributes{});
    numberCell(w, std::to_string(++n));
    numberCell(w, output::fixed(p.twoTheta, 4));
    numberCell(w, output::fixed(p.twoThetaEsd, 4));
    numberCell(w, output::fixed(p.height, 1));
    numberCell(w, output::fixed(p.area, 2));
    numberCell(w, output::fixed(p.fwhm, 4));
    textCell(w, scan::flagName(p.flag));
    textCell(w, indexing);
    w.close("tr");
  }
  w.close("table");
  w.close("div");
  std::string note = "Kα1 positions at " + output::fixed(a.radiation.alpha1, 5) + " Å";
  if (a.radiation.alpha2 > 0) note += ", fitted with their Kα2 companions at " + output::fixed(a.radiation.alpha2, 5) + " Å";
  note += "; area in counts·degrees, the intensity given to the search. The same list is " +
          std::filesystem::path(report.peakList).filename().string() + ".";
  w.element("p", {{"class", "note"}}, note);
  w.markup("\n");
}

}  // namespace kavri::plot
