// The page of one result (NAME.html): settings, ranked candidates, the best cell, the stick plot and its lines.
#include "plot/html_report.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "input/card_data_set.h"
#include "output/candidate_names.h"
#include "output/cell_uncertainty.h"
#include "output/value_format.h"
#include "plot/candidate_text.h"
#include "plot/extinction_section.h"
#include "plot/html_page.h"
#include "plot/scan_peaks_html.h"
#include "plot/svg_plot.h"

namespace kavri::plot {
namespace {

using output::IndexReport;
using verdict::Candidate;

// Builds the complete page of one indexing run in memory and returns it as a string. htmlReportOf
// opens the page, passes one MarkupWriter through the section writers in reading order and closes
// it; the writers share nothing but that writer and the read-only report. Sections on the best
// cell and its lines depend on report.verdict.best(), which may be null, and each tests it before
// use. Numbers are turned into text here or by the output helpers, so a table and its heading must
// be kept in step by hand.
std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A real as a card would carry it: the shortest form that reads back.
std::string cardValue(double value) {
  char text[32];
  // Nine significant digits are enough to tell any two floats apart, and %g drops trailing zeros,
  // so 4000.0 prints as 4000. The longest results, such as -1.23456789e-308, fit the buffer
  // easily.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// With its sign, in ASCII so that a table copied into a spreadsheet stays numbers.
std::string signedFixed(double value, int decimals) {
  const std::string text = output::fixed(value, decimals);
  // The sign is read from the formatted text and not from the value, so it agrees with the digits
  // shown. A plain zero gets a plus.
  return text[0] == '-' ? text : "+" + text;
}

void writeHeader(MarkupWriter& w, const IndexReport& report) {
  w.element("h1", {}, report.title.empty() ? "(no title)" : report.title);
  w.markup("\n");
  const std::string about = report.inputFile + " · " + report.format + " format · " +
                            std::to_string(report.data.lines.size()) + " lines in " +
                            input::unitName(report.data.unit) + " · λ = " + output::fixed(report.data.wavelength, 5) +
                            " Å";
  w.element("p", {{"class", "about"}}, about);
  w.markup("\n");
  w.open("p", {{"class", "about"}});
  w.text("Files: ");
  bool first = true;
  for (const std::string* path : {&report.json, &report.longOutput, &report.condensed}) {
    // An empty path stands for an output that has no file to link to. The flag `first` is cleared
    // after a link is written, not after a path is passed over, so the separator never comes
    // first.
    if (path->empty()) continue;
    if (!first) w.text(" · ");
    // The link is the bare file name, which a browser resolves against the page's own folder. It
    // works as long as these files lie beside the page.
    w.element("a", {{"href", hrefOf(fileName(*path))}}, fileName(*path));
    first = false;
  }
  w.close("p");
}

// The name goes into a heading cell because this table has its headings down the left side; the
// style left-aligns them through table.cell.
void cellRow(MarkupWriter& w, std::string_view name, std::string_view value, std::string_view unit) {
  w.open("tr");
  w.element("th", {}, name);
  numberCell(w, value);
  textCell(w, unit);
  w.close("tr");
}

// The confidence word first, with X20 beside it, then why, then what to try.
void writeVerdict(MarkupWriter& w, const IndexReport& report) {
  const verdict::Confidence& confidence = report.verdict.confidence;
  const Candidate* best = report.verdict.best();
  const std::string word(verdict::wordOf(confidence.word));
  w.open("p", {{"class", "verdict"}});
  w.text("Verdict: ");
  // The word is also the end of the class name, and the style colours certain, probable,
  // ambiguous, doubtful and none. A word added elsewhere needs a rule in the page style or it
  // stays uncoloured.
  w.element("strong", {{"class", "word-" + word}}, word);
  // The count of unindexed lines needs a candidate to take it from, and is left out when there are
  // too few lines to judge.
  if (best != nullptr && !confidence.tooFewLines) {
    w.text(" · X" + std::to_string(best->merit.lines) + " = " + std::to_string(best->merit.unindexedInFirst) +
           " (unindexed of the first " + std::to_string(best->merit.lines) + " lines)");
  }
  w.close("p");
  w.markup("\n");
  w.element("p", {}, confidence.reason);
  w.markup("\n");
  if (confidence.advice.empty()) return;
  w.open("ul", {{"class", "note"}});
  // Each piece of advice is printed after "Try ", so it must read as the rest of that sentence.
  for (const std::string& advice : confidence.advice) w.element("li", {}, "Try " + advice);
  w.close("ul");
  w.markup("\n");
}

void writeBestCell(MarkupWriter& w, const IndexReport& report) {
  w.element("h2", {{"id", "best"}}, "Best cell");
  w.markup("\n");
  // The verdict is written before the tests below, so it appears even when no cell follows.
  writeVerdict(w, report);
  const Candidate* best = report.verdict.best();
  // With too few lines the cell is withheld even if a best candidate exists; the sentence about no
  // cell being kept is for the case where there is none.
  if (best == nullptr || report.verdict.confidence.tooFewLines) {
    if (best == nullptr) {
      w.element("p", {}, "No cell was kept: the search accepted none that indexes most of the lines (search " +
                             report.searchEnd + ").");
      w.markup("\n");
    }
    return;
  }
  const verdict::LatticeFit& fit = best->fit;
  w.element("p", {},
            std::string(verdict::symbolOf(best->lattice)) + ", " +
                std::string(verdict::crystalSystemNameOf(best->lattice)) + " " + output::centringName(fit.centring));
  w.markup("\n");
  w.open("table", {{"class", "cell"}});
  const verdict::UnitCell& c = fit.cell;
  // The cell texts in candidate_text take their uncertainties from this same function, so this
  // table and those texts agree.
  const output::CellUncertainty shown = output::shownUncertaintyOf(fit);
  const verdict::UnitCell& e = shown.cell;
  // The three edges and three angles are listed for every lattice, also those its symmetry fixes;
  // freeCellParameters is the list that leaves these out.
  const struct {
    const char* name;
    double value, esd;
    int decimals;
    const char* unit;
  } rows[] = {{"a", c.a, e.a, 5, "Å"},         {"b", c.b, e.b, 5, "Å"},
              {"c", c.c, e.c, 5, "Å"},         {"α", c.alpha, e.alpha, 3, "°"},
              {"β", c.beta, e.beta, 3, "°"},   {"γ", c.gamma, e.gamma, 3, "°"},
              {"V", fit.volume, shown.volume, 2, "Å³"}};
  for (const auto& row : rows) cellRow(w, row.name, output::withUncertainty(row.value, row.esd, row.decimals), row.unit);
  // The same three conditions as in zeroText, so the table and that text agree on whether a zero
  // is a result. Change them together.
  if (report.refineZero && fit.status == verdict::LatticeFit::Status::refined && fit.zeroRefined) {
    cellRow(w, "zero", output::withUncertainty(fit.zero, fit.zeroEsd, 4), "° 2θ (observed 2θ = true 2θ + zero)");
  } else {
    // If refinement was asked for but this fit has no refined zero, the row says just that;
    // otherwise it names the reasons for not asking.
    cellRow(w, "zero", "—", report.refineZero ? "not refined" : "not refined (positions are not angles, or --no-zero)");
  }
  const verdict::MeritFigures& m = best->merit;
  const std::string n = std::to_string(m.lines);
  cellRow(w, "M(" + n + ")", output::fixed(m.M, 1), "de Wolff, " + std::to_string(m.calculatedLines) + " calculated lines");
  cellRow(w, "F(" + n + ")", output::fixed(m.F, 1),
          "Smith & Snyder, mean |Δ2θ| " + output::fixed(m.meanDeltaTwoTheta, 4) + "°, " +
              std::to_string(m.possibleLines) + " possible lines");
  // Two counts over different ranges: "1 / 4" means one line missed among the first n and four in
  // the whole list, the first included.
  cellRow(w, "unindexed", std::to_string(m.unindexedInFirst) + " / " + std::to_string(m.unindexedAll),
          "of the first " + n + " / of all " + std::to_string(report.data.lines.size()) + " lines");
  w.close("table");
  // A second description of the same lattice, useful for comparing cells given in different
  // settings; it is printed without uncertainties.
  const verdict::UnitCell& r = best->reducedCell;
  w.element("p", {{"class", "note"}},
            "Niggli-reduced primitive cell: " + output::fixed(r.a, 5) + " " + output::fixed(r.b, 5) + " " +
                output::fixed(r.c, 5) + " Å, " + output::fixed(r.alpha, 3) + " " + output::fixed(r.beta, 3) + " " +
                output::fixed(r.gamma, 3) + "°");
  w.markup("\n");
  if (!best->flags.empty()) {
    w.element("p", {{"class", "note"}}, "Flags: " + output::flagsText(*best));
    w.markup("\n");
  }
  if (!fit.note.empty()) {
    w.element("p", {{"class", "note"}}, "Note: " + fit.note);
    w.markup("\n");
  }
}

void writeFigure(MarkupWriter& w, const IndexReport& report) {
  w.element("h2", {{"id", "plot"}}, "Observed and calculated lines");
  w.markup("\n");
  w.open("figure");
  // The plot is finished SVG and must go in as markup; written as text its tags would show as
  // characters on the page.
  w.markup(svgPlotOf(report));
  w.markup("\n");
  // The caption is put together from the same facts as the picture: the sentence on the scan
  // appears only when a scan was measured, and the one on tick marks only when there are
  // candidates.
  const std::string scan = report.scan ? "Above, the measured scan with the background, the fitted profile and "
                                         "measured − fitted, a mark under it for each peak found (grey: not given to "
                                         "the search) and the best cell's calculated lines. "
                                       : "";
  w.element("figcaption", {{"class", "note"}},
            scan + (report.verdict.candidates.empty()
                        ? "The observed lines (heights from their intensities)."
                        : "Observed lines as sticks, the calculated lines of each candidate (the reflections its "
                          "centring allows) as tick marks below them, and observed − calculated per indexed line."));
  w.close("figure");
}

void writeCandidateTable(MarkupWriter& w, const IndexReport& report) {
  w.element("h2", {{"id", "candidates"}}, "Ranked candidates");
  w.markup("\n");
  if (report.verdict.candidates.empty()) {
    w.element("p", {}, "None.");
    w.markup("\n");
    return;
  }
  w.open("div", {{"class", "scroll"}});
  w.open("table", {{"class", "candidates"}});
  // Fourteen columns, filled below in this order. The two loops over edges and angles write three
  // cells each, so a column added among them must be added to the loops as well.
  headerRow(w, {{"rank"}, {"lattice", false}, {"a (Å)"}, {"b (Å)"}, {"c (Å)"}, {"α (°)"}, {"β (°)"}, {"γ (°)"},
                {"V (Å³)"}, {"zero (°)"}, {"M(20)"}, {"F(20)"}, {"unindexed"}, {"flags", false}});
  for (const Candidate& c : report.verdict.candidates) {
    // The bold row is chosen by the stored rank and not by its place in the list.
    w.open("tr", c.rank == 1 ? Attributes{{"class", "best"}} : Attributes{});
    const verdict::UnitCell& cell = c.fit.cell;
    numberCell(w, std::to_string(c.rank));
    textCell(w, output::latticeName(c));
    for (const double edge : {cell.a, cell.b, cell.c}) numberCell(w, output::fixed(edge, 5));
    for (const double angle : {cell.alpha, cell.beta, cell.gamma}) numberCell(w, output::fixed(angle, 3));
    numberCell(w, output::fixed(c.fit.volume, 2));
    // Unlike the table of the best cell, this prints the zero whether or not it was refined, so a
    // fixed trial value can appear here.
    numberCell(w, signedFixed(c.fit.zero, 3));
    numberCell(w, output::fixed(c.merit.M, 1));
    numberCell(w, output::fixed(c.merit.F, 1));
    numberCell(w, std::to_string(c.merit.unindexedInFirst) + "/" + std::to_string(c.merit.unindexedAll));
    textCell(w, output::remarksText(c));
    w.close("tr");
  }
  w.close("table");
  w.close("div");
  w.element("p", {{"class", "note"}},
            "Ranked by the evidence of the first 20 lines: each indexed line counts ln M(20), each unindexed line "
            "and each free lattice parameter is charged; a cell that leaves most lines unindexed is dropped. Of two "
            "cells that index the same lines the higher symmetry ranks first unless the lower fits clearly better; "
            "of a cell and its sub- or supercell the smaller, unless the larger indexes lines the smaller cannot. "
            "Unindexed: among the first 20 lines / among all.");
  w.markup("\n");
}

void writeLineRow(MarkupWriter& w, const verdict::ObservedLine& line, const verdict::LineMatch& match) {
  // The class sets the row in colour and italics; the third column on still gets a cell in each
  // case, so an unindexed line keeps the columns aligned.
  w.open("tr", match.indexed ? Attributes{} : Attributes{{"class", "unindexed"}});
  numberCell(w, std::to_string(line.number));
  // hklText is empty for an unindexed line, so the words are put in here.
  textCell(w, match.indexed ? hklText(match) : "not indexed");
  numberCell(w, output::fixed(line.twoTheta, 3));
  numberCell(w, match.indexed ? output::fixed(match.twoThetaCalc, 3) : "");
  numberCell(w, match.indexed ? signedFixed(match.deltaTwoTheta, 4) : "");
  // q is 1/d², so q = 0.04 gives d = 5 Å. The observed q must be above zero.
  numberCell(w, output::fixed(1.0 / std::sqrt(line.q), 5));
  // A calculated q of zero would divide by zero, so the cell is left empty instead.
  numberCell(w, match.indexed && match.qCalc > 0 ? output::fixed(1.0 / std::sqrt(match.qCalc), 5) : "");
  // Intensity is optional; a line without one gets an empty cell and not a 0, which would read as
  // a measurement.
  numberCell(w, line.intensity ? cardValue(*line.intensity) : "");
  w.close("tr");
}

void writeLineListing(MarkupWriter& w, const IndexReport& report) {
  const Candidate* best = report.verdict.best();
  if (best == nullptr) return;
  w.element("h2", {{"id", "lines"}}, "Lines of the best cell");
  w.markup("\n");
  w.open("div", {{"class", "scroll"}});
  w.open("table", {{"class", "lines"}});
  headerRow(w, {{"n"}, {"h k l", false}, {"2θ obs"}, {"2θ calc"}, {"Δ2θ"}, {"d obs (Å)"}, {"d calc (Å)"}, {"I"}});
  const auto& lines = report.data.lines;
  // Line i and match i belong together by position, so both lists must keep one order. The loop
  // ends with the shorter list.
  for (std::size_t i = 0; i < lines.size() && i < best->fit.matches.size(); ++i) {
    writeLineRow(w, lines[i], best->fit.matches[i]);
  }
  w.close("table");
  w.close("div");
  w.element("p", {{"class", "note"}}, "2θ in degrees; calculated 2θ on the observed scale (the zero included).");
  w.markup("\n");
}

// What each card value means, in words beside it.
std::string_view meaningOf(std::string_view keyword) {
  // The table is static and its views point at string literals, so the view returned stays valid
  // after the call. The search is linear, and a keyword must be spelled exactly as here.
  static constexpr std::pair<std::string_view, std::string_view> meanings[] = {
      {"CHOICE", "the unit of the positions"},
      {"WAVE", "the wavelength, Å"},
      {"MERIT", "the figure of merit a trial cell must reach"},
      {"NIX", "unindexed lines a trial cell may leave"},
      {"VOL", "the largest cell volume searched, Å³"},
      {"CEM", "the longest cell edge searched, Å"},
      {"USE", "test lines: the first lines a trial cell must index"},
      {"IQ", "of the test lines, how many a trial cell must index"},
      {"D1", "the tolerance in sin²θ below SSQTL"},
      {"SSQTL", "the sin²θ where the tolerance D1 gives way to D2"},
      {"D2", "the tolerance in sin²θ above SSQTL"},
      {"SELECT", "base lines of the orthorhombic and monoclinic tests (−1: the KAVRI97 mode)"},
      {"MONO", "the largest monoclinic β, degrees; 0 leaves out the monoclinic tests"},
      {"TRIC", "1 asks for the triclinic tests at once"},
      {"KS", "the largest h+k+l of the cubic test's base lines"},
      {"THS", "the largest h+k+l of the tetragonal and hexagonal tests' base lines"},
      {"OS1", "the largest h+k+l of the orthorhombic test's first base line"},
      {"SHORT", "not 0: the monoclinic dominant zone test is run"},
      {"IDIV", "not 0: the first seven lines are adjusted by their higher orders"},
  };
  for (const auto& [key, meaning] : meanings) {
    if (key == keyword) return meaning;
  }
  // An empty meaning tells setting to leave out the explanation.
  return "";
}

void setting(MarkupWriter& w, std::string_view keyword, const std::string& value) {
  // The div holds a term and its values together as one box of the grid; HTML allows it inside a
  // dl.
  w.open("div");
  // The meaning is given twice: as a tooltip on the keyword and, when there is one, as visible
  // text below, which also serves print.
  w.element("dt", {{"title", std::string(meaningOf(keyword))}}, keyword);
  w.element("dd", {}, value);
  const std::string_view meaning = meaningOf(keyword);
  if (!meaning.empty()) w.element("dd", {{"class", "meaning"}}, meaning);
  w.close("div");
}

void writeSettings(MarkupWriter& w, const IndexReport& report) {
  w.element("h2", {{"id", "settings"}}, "Settings of the run");
  w.markup("\n");
  const RunParameters& p = report.settings;
  using input::asWrittenOnTheCard;
  w.open("dl", {{"class", "settings"}});
  setting(w, "CHOICE", std::to_string(p.CHOICE) + " (" + input::unitName(report.data.unit) + ")");
  // The wavelength and the unit come from the data as read, while the other values come from the
  // run parameters.
  setting(w, "WAVE", cardValue(report.data.wavelength));
  // Integer settings share a loop and print exactly; the real ones go through asWrittenOnTheCard
  // and cardValue one by one. The order of the calls is the order on the page.
  for (const auto& [keyword, value] : {std::pair{"MERIT", p.MERIT}, {"NIX", p.NIX}}) {
    setting(w, keyword, std::to_string(value));
  }
  setting(w, "VOL", cardValue(asWrittenOnTheCard(p.VOL)));
  setting(w, "CEM", cardValue(asWrittenOnTheCard(p.CEM)));
  setting(w, "USE", std::to_string(p.USE));
  setting(w, "IQ", std::to_string(p.IQ));
  setting(w, "D1", cardValue(asWrittenOnTheCard(p.D1)));
  setting(w, "SSQTL", cardValue(asWrittenOnTheCard(p.SSQTL)));
  setting(w, "D2", cardValue(asWrittenOnTheCard(p.D2)));
  for (const auto& [keyword, value] : {std::pair{"SELECT", p.SELECT}, {"MONO", p.MONO}, {"TRIC", p.TRIC},
                                       {"KS", p.KS}, {"THS", p.THS}, {"OS1", p.OS1}, {"SHORT", p.SHORT},
                                       {"IDIV", p.IDIV}}) {
    setting(w, keyword, std::to_string(value));
  }
  w.close("dl");
  w.element("p", {{"class", "note"}},
            std::string("Zero point ") + (report.refineZero ? "refined" : "not refined") + "; search " +
                report.searchEnd + " after " + std::to_string(report.readings) +
                (report.readings == 1 ? " reading" : " readings") + " of the data set, " +
                std::to_string(report.announced) + " solutions announced.");
  w.markup("\n");
}

}  // namespace

std::string htmlReportOf(const IndexReport& report) {
  MarkupWriter w;
  // The browser title falls back to the input's file name, which tells open tabs apart; the
  // heading in the page says "(no title)" in that case.
  openPage(w, "kavri index: " + (report.title.empty() ? fileName(report.inputFile) : report.title));
  writeHeader(w, report);
  writeBestCell(w, report);
  writeFigure(w, report);
  // This section and the extinction classes are called without a test here; writeExtinctionSection
  // returns early when it has nothing to list.
  writeScanPeaks(w, report);
  writeCandidateTable(w, report);
  writeExtinctionSection(w, report);
  writeLineListing(w, report);
  writeSettings(w, report);
  w.element("footer", {}, "Written by kavri " + report.version + ".");
  w.markup("\n");
  closePage(w);
  // The text is taken after closePage, when the last open elements have been closed.
  return w.finish();
}

}  // namespace kavri::plot
