// The section of a result's page that lists the space groups of a candidate by extinction class.
#include "plot/extinction_section.h"

#include <string>

#include "output/extinction_table.h"
#include "output/value_format.h"
#include "plot/html_page.h"

namespace kavri::plot {
namespace {

// Writes one table of extinction classes for the candidate the report has chosen to show, with a
// heading before it and notes around it. The small text helpers flatten the lists and the optional
// change of axes of a class into single cells, and writeExtinctionSection lays them out row by
// row. The ranking is taken in the order it arrives, so the row number is the rank and nothing is
// sorted here.
std::string linesText(const std::vector<int>& numbers) {
  std::string text;
  for (const int n : numbers) {
    if (!text.empty()) text += ' ';
    text += std::to_string(n);
  }
  return text.empty() ? "—" : text;
}

std::string changeText(const spacegroups::ExtinctionClass& c) {
  // No change of axes leaves the cell empty; the test must come before settingChange is
  // dereferenced.
  if (!c.settingChange) return "";
  const spacegroups::SettingChange& change = *c.settingChange;
  const verdict::UnitCell& cell = change.cell;
  // Symbol and axes come first, then the three edges and three angles of the cell in the changed
  // axes, which may differ from those shown for the candidate.
  return change.symbol + " in " + change.axes + ": " + output::fixed(cell.a, 5) + " " + output::fixed(cell.b, 5) +
         " " + output::fixed(cell.c, 5) + " Å, " + output::fixed(cell.alpha, 3) + " " + output::fixed(cell.beta, 3) +
         " " + output::fixed(cell.gamma, 3) + "°";
}

// Joins with commas, as a symbol may itself contain spaces; an empty list gives an empty cell.
std::string alikeText(const spacegroups::RankedClass& c) {
  std::string text;
  for (const std::string& s : c.indistinguishableFrom) {
    if (!text.empty()) text += ", ";
    text += s;
  }
  return text;
}

}  // namespace

void writeExtinctionSection(MarkupWriter& w, const output::IndexReport& report) {
  const int shown = report.extinctionShown;
  // A negative index means no candidate is shown. The size is cast to int so that the comparison
  // stays signed.
  if (shown < 0 || shown >= static_cast<int>(report.extinctions.size())) return;
  const spacegroups::ExtinctionRanking& ranking = report.extinctions[shown];
  if (ranking.classes.empty()) return;
  // The same index reads both lists, so extinctions[i] must belong to candidates[i]. Only the
  // length of extinctions is tested above; candidates must be at least as long.
  const verdict::Candidate& candidate = report.verdict.candidates[shown];
  w.element("h2", {{"id", "space-groups"}}, "Space groups by extinction class");
  w.markup("\n");
  w.element("p", {},
            "Candidate " + std::to_string(candidate.rank) + " (" + std::string(verdict::symbolOf(candidate.lattice)) +
                "): " + std::to_string(ranking.classes.size()) + " classes of the space groups of its lattice, each "
                "the groups with the same systematic absences on its " + std::to_string(ranking.reflections) +
                " reflections up to the last line.");
  w.markup("\n");
  w.open("div", {{"class", "scroll"}});
  w.open("table", {{"class", "candidates"}});
  // Nine columns, in the order of the nine cell calls below. A column marked false is left-aligned
  // and needs textCell in the rows; the others need numberCell.
  headerRow(w, {{"rank"}, {"class", false}, {"violations"}, {"violating lines", false}, {"M(20)"}, {"N20"},
                {"space groups", false}, {"not told apart from", false}, {"standard setting", false}});
  for (std::size_t i = 0; i < ranking.classes.size(); ++i) {
    const spacegroups::RankedClass& c = ranking.classes[i];
    // The first row is set in bold by the style's "best" class, whatever its number of violations.
    w.open("tr", i == 0 ? Attributes{{"class", "best"}} : Attributes{});
    numberCell(w, std::to_string(i + 1));
    textCell(w, c.extinction.symbol);
    numberCell(w, std::to_string(c.violations.size()));
    // A class without violations shows 0 in the count and a dash here, so the cell does not look
    // forgotten.
    textCell(w, linesText(c.violations));
    numberCell(w, output::fixed(c.M20, 1));
    numberCell(w, std::to_string(c.calculatedLines));
    textCell(w, output::spaceGroupsText(c.extinction));
    textCell(w, alikeText(c));
    textCell(w, changeText(c.extinction));
    w.close("tr");
  }
  w.close("table");
  w.close("div");
  w.element("p", {{"class", "note"}},
            "A violation is an observed line that the lattice indexes but no reflection the class allows comes "
            "near (within the indexing window). Fewest violations rank first, then the higher M(20) counted with "
            "the allowed reflections only; classes with the same figures cannot be told apart by the lines. "
            "A class is named by its most symmetric group in the cell's axes; the standard setting column gives "
            "the axes in which that group takes its standard symbol.");
  w.markup("\n");
}

}  // namespace kavri::plot
