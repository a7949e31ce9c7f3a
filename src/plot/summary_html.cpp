// The page of a batch (DIR/summary.html): one row per input file with its best cell and a link to its own page.
#include "plot/summary_html.h"

#include <algorithm>

#include "output/candidate_names.h"
#include "output/value_format.h"
#include "plot/html_page.h"

namespace kavri::plot {
namespace {

namespace fs = std::filesystem;
using output::FileSummary;

// "12 files: 10 indexed, 1 no candidate, 1 refused"
std::string countsOf(const std::vector<FileSummary>& files) {
  // Statuses are kept in the order they first occur, which a sorted map would not do: indexed,
  // refused, indexed gives "3 files: 2 indexed, 1 refused".
  std::vector<std::pair<std::string, int>> counts;
  for (const FileSummary& f : files) {
    auto at = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == f.status; });
    if (at == counts.end()) counts.emplace_back(f.status, 1);
    else ++at->second;
  }
  // An empty list gives "0 files" alone, because the colon is only written together with the first
  // count.
  std::string text = std::to_string(files.size());
  text.append(files.size() == 1 ? " file" : " files");
  for (std::size_t i = 0; i < counts.size(); ++i) {
    text.append(i == 0 ? ": " : ", ").append(std::to_string(counts[i].second)).append(" ").append(counts[i].first);
  }
  return text;
}

// A file without a page of its own (html empty) shows its name as plain text instead of a link.
void fileCell(MarkupWriter& w, const FileSummary& f, const fs::path& directory) {
  w.open("td", {{"class", "text"}});
  if (f.html.empty()) {
    w.text(f.input);
  } else {
    w.element("a", {{"href", linkTo(f.html, directory)}}, f.input);
  }
  w.close("td");
}

// Without a verdict an empty cell is still written, or the rest of the row would move one column
// to the left. The word serves both as the text and as the end of the class name, so a changed
// word needs a changed style rule.
void verdictCell(MarkupWriter& w, const FileSummary& f) {
  if (!f.verdict) {
    textCell(w, "");
    return;
  }
  const std::string word(verdict::wordOf(f.verdict->word));
  w.element("td", {{"class", "text word-" + word}}, word);
}

// X20 first, beside the verdict: the figure that cannot flatter.
void unindexedCell(MarkupWriter& w, const FileSummary& f) {
  numberCell(w, f.best ? std::to_string(f.best->merit.unindexedInFirst) + " of " + std::to_string(f.best->merit.lines)
                       : "");
}

// Fills the twelve columns from "best lattice" to "flags": lattice, 3 edges, 3 angles, V, zero, M,
// F, flags. Both branches must write the same number of cells, or extinction, result and message
// land under the wrong headings.
void bestCells(MarkupWriter& w, const FileSummary& f) {
  if (!f.best) {
    constexpr int bestColumns = 12;  // lattice, six parameters, V, zero, M(20), F(20), flags
    for (int i = 0; i < bestColumns; ++i) numberCell(w, "");
    return;
  }
  const verdict::Candidate& c = *f.best;
  const verdict::UnitCell& cell = c.fit.cell;
  textCell(w, output::latticeName(c));
  for (const double edge : {cell.a, cell.b, cell.c}) numberCell(w, output::fixed(edge, 5));
  for (const double angle : {cell.alpha, cell.beta, cell.gamma}) numberCell(w, output::fixed(angle, 3));
  numberCell(w, output::fixed(c.fit.volume, 2));
  numberCell(w, output::fixed(c.fit.zero, 4));
  numberCell(w, output::fixed(c.merit.M, 1));
  numberCell(w, output::fixed(c.merit.F, 1));
  textCell(w, output::remarksText(c));
}

void fileRow(MarkupWriter& w, const FileSummary& f, const fs::path& directory) {
  // These two statuses double as the class of the row, so renaming one also changes what a style
  // rule has to match.
  const bool trouble = f.status == "refused" || f.status == "failed";
  w.open("tr", trouble ? Attributes{{"class", f.status}} : Attributes{});
  fileCell(w, f, directory);
  verdictCell(w, f);
  unindexedCell(w, f);
  textCell(w, f.status);
  numberCell(w, std::to_string(f.candidates));
  bestCells(w, f);
  textCell(w, f.extinction);
  w.open("td", {{"class", "text"}});
  // The cell around the link is written even without a JSON file, to keep the message in its own
  // column.
  if (!f.json.empty()) w.element("a", {{"href", linkTo(f.json, directory)}}, "json");
  w.close("td");
  // Last and wrapped: a long refusal must not push the figures off the screen.
  w.element("td", {{"class", "text message"}}, f.message.empty() && f.verdict ? f.verdict->reason : f.message);
  w.close("tr");
}

}  // namespace

std::string summaryHtmlOf(const std::vector<FileSummary>& files, const fs::path& directory) {
  MarkupWriter w;
  openPage(w, "kavri index: summary of " + std::to_string(files.size()) + " files");
  w.element("h1", {}, "kavri index: summary");
  w.markup("\n");
  w.element("p", {{"class", "about"}}, countsOf(files) + ". Each file's name links to its own page.");
  w.markup("\n");
  w.open("div", {{"class", "scroll"}});
  w.open("table", {{"class", "summary"}});
  // Twenty headings in the order fileRow writes its cells: five up to candidates, twelve from
  // bestCells, then extinction, result and message. A column added here needs its cell there.
  headerRow(w, {{"file", false}, {"verdict", false}, {"unindexed"}, {"status", false}, {"candidates"},
                {"best lattice", false}, {"a (Å)"}, {"b (Å)"}, {"c (Å)"}, {"α (°)"}, {"β (°)"}, {"γ (°)"}, {"V (Å³)"},
                {"zero (°)"}, {"M(20)"}, {"F(20)"}, {"flags", false}, {"extinction", false}, {"result", false},
                {"message", false}});
  for (const FileSummary& f : files) fileRow(w, f, directory);
  w.close("table");
  w.close("div");
  closePage(w);
  return w.finish();
}

}  // namespace kavri::plot
