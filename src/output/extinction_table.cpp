// The extinction classes of a candidate on the console, and the one-word summary of a file's best class.
#include "output/extinction_table.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace kavri::output {
namespace {

// At most 1023 characters are kept, which bounds a table row with its list of space groups.
// Arguments must match their specifiers, as for printf.
std::string line(const char* format, auto... values) {
  char text[1024];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string cellText(const verdict::UnitCell& c) {
  return line("a = %.5f  b = %.5f  c = %.5f A  alpha = %.3f  beta = %.3f  gamma = %.3f deg", c.a, c.b, c.c, c.alpha,
              c.beta, c.gamma);
}

// An empty list gives an empty text, and a single word stands without a separator.
std::string joined(const std::vector<std::string>& words, const char* separator) {
  std::string text;
  for (const std::string& w : words) {
    if (!text.empty()) text += separator;
    text += w;
  }
  return text;
}

}  // namespace

std::string spaceGroupsText(const spacegroups::ExtinctionClass& extinction) {
  std::vector<std::string> names;
  for (const spacegroups::SpaceGroupName& g : extinction.spaceGroups) {
    names.push_back(g.symbol + " (" + std::to_string(g.number) + ")");
  }
  return joined(names, ", ");
}

std::string bestExtinctionText(const spacegroups::ExtinctionRanking& ranking) {
  if (ranking.classes.empty()) return {};
  const spacegroups::RankedClass& best = ranking.classes.front();
  // The leading class comes first, then those with the same figures, so the text reads as an
  // equation such as "P 21 21 2 = P 2 2 21".
  std::vector<std::string> symbols = {best.extinction.symbol};
  symbols.insert(symbols.end(), best.indistinguishableFrom.begin(), best.indistinguishableFrom.end());
  return joined(symbols, " = ");
}

void writeExtinctionTable(std::ostream& out, const IndexReport& report) {
  const int shown = report.extinctionShown;
  if (report.extinctions.empty()) return;
  // The index counts from 0 but the message from 1: index 4 among 3 candidates prints "No
  // candidate 5 ... (3 candidates)". The check must come before the vectors are indexed.
  if (shown < 0 || shown >= static_cast<int>(report.extinctions.size())) {
    out << "\nNo candidate " << shown + 1 << " to show the space groups of (" << report.extinctions.size()
        << (report.extinctions.size() == 1 ? " candidate)\n" : " candidates)\n");
    return;
  }
  const spacegroups::ExtinctionRanking& ranking = report.extinctions[shown];
  // Classes that were not judged leave the ranking empty, and then not even the heading is
  // written.
  if (ranking.classes.empty()) return;
  // The extinctions stand in the order of the verdict's candidates, so one index serves both
  // vectors.
  const verdict::Candidate& candidate = report.verdict.candidates[shown];
  const int count = static_cast<int>(ranking.classes.size());
  // With 12 classes the heading says "5 of 12"; with 3 it says "3 of 3".
  const int listed = std::min(count, consoleExtinctionClasses);
  out << "\nSpace groups of candidate " << candidate.rank << " (" << verdict::symbolOf(candidate.lattice)
      << "), by extinction class: " << listed << " of " << count << "\n";
  // The empty first heading is four wide, as are the three digits and the point of the row numbers
  // below.
  out << line("%4s  %-14s %5s %7s %5s  %s\n", "", "class", "viol", "M(20)", "N20", "space groups");
  for (int i = 0; i < listed; ++i) {
    const spacegroups::RankedClass& c = ranking.classes[i];
    out << line("%3d.  %-14s %5d %7.1f %5d  %s\n", i + 1, c.extinction.symbol.c_str(),
                static_cast<int>(c.violations.size()), c.M20, c.calculatedLines, spaceGroupsText(c.extinction).c_str());
  }
  // A second pass over the same listed classes, so that the notes follow the finished table
  // instead of breaking its rows. A class may get both notes, one or none.
  for (int i = 0; i < listed; ++i) {
    const spacegroups::RankedClass& c = ranking.classes[i];
    if (!c.indistinguishableFrom.empty()) {
      out << "  " << c.extinction.symbol << ": the lines cannot tell it from " << joined(c.indistinguishableFrom, ", ")
          << " (the same violations and M(20))\n";
    }
    // The cell printed is the one in the changed axes, not the candidate's own cell.
    if (c.extinction.settingChange) {
      const spacegroups::SettingChange& change = *c.extinction.settingChange;
      out << "  " << c.extinction.symbol << " is " << change.symbol << " in the axes " << change.axes << ":\n    "
          << cellText(change.cell) << "\n";
    }
  }
}

}  // namespace kavri::output
