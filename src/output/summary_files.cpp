// The summary of a batch: one row per input file in summary.csv and summary.jsonl.
#include "output/summary_files.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "output/cell_uncertainty.h"
#include "output/json_text.h"
#include "output/utf8_text.h"
#include "output/value_format.h"

namespace kavri::output {
namespace {

using nlohmann::ordered_json;

std::string quotedField(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// A number field: written as it is.
std::string csvNumber(const std::string& text) { return text; }

// A text field (a file name, a message, a flag) in UTF-8, quoted when it
// holds a comma, a quote or a line end. A spreadsheet must take it as text,
// never as a formula: a field that starts with = + - @ (or a tab or a
// carriage return, which some spreadsheets skip before looking) gets a
// single quote in front and is quoted (OWASP, "CSV Injection").
std::string csvText(const std::string& text) {
  const std::string utf8 = asUtf8(text);
  if (!utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos) {
    return quotedField("'" + utf8);
  }
  if (utf8.find_first_of(",\"\n\r") != std::string::npos) return quotedField(utf8);
  return utf8;
}

std::string joined(const std::vector<std::string>& words, const char* separator) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : separator) + w;
  return text;
}

// The columns of the best candidate, each written as a CSV field.
std::vector<std::string> bestFields(const verdict::Candidate& best) {
  const verdict::UnitCell& cell = best.fit.cell;
  return {csvText(std::string(verdict::symbolOf(best.lattice))),
          csvText(std::string(1, verdict::letterOf(best.fit.centring))),
          csvText(std::string(verdict::crystalSystemNameOf(best.lattice))),
          csvNumber(fixed(cell.a, 5)), csvNumber(fixed(cell.b, 5)), csvNumber(fixed(cell.c, 5)),
          csvNumber(fixed(cell.alpha, 3)), csvNumber(fixed(cell.beta, 3)), csvNumber(fixed(cell.gamma, 3)),
          csvNumber(fixed(best.fit.volume, 2)), csvNumber(fixed(best.fit.zero, 4)),
          csvNumber(fixed(best.merit.M, 1)), csvNumber(fixed(best.merit.F, 1)),
          csvNumber(std::to_string(best.merit.unindexedInFirst)), csvText(joined(best.flags, "; "))};
}

ordered_json cellJson(const verdict::UnitCell& cell, double volume) {
  return {{"a", cell.a},       {"b", cell.b},         {"c", cell.c},         {"alpha", cell.alpha},
          {"beta", cell.beta}, {"gamma", cell.gamma}, {"volume", volume}};
}

ordered_json esdJson(const verdict::LatticeFit& fit) {
  const std::optional<CellUncertainty> esd = cellUncertaintyOf(fit);
  return esd ? cellJson(esd->cell, esd->volume) : ordered_json(nullptr);
}

ordered_json bestJson(const verdict::Candidate& best) {
  return {{"lattice", std::string(verdict::symbolOf(best.lattice))},
          {"centring", std::string(1, verdict::letterOf(best.fit.centring))},
          {"system", std::string(verdict::crystalSystemNameOf(best.lattice))},
          {"cell", cellJson(best.fit.cell, best.fit.volume)},
          {"esd", esdJson(best.fit)},
          {"zero_shift", best.fit.zero},
          {"M20", best.merit.M},
          {"F20", best.merit.F},
          {"unindexed_20", best.merit.unindexedInFirst},
          {"unindexed_all", best.merit.unindexedAll},
          {"flags", best.flags}};
}

std::string verdictWord(const FileSummary& row) {
  return row.verdict ? std::string(verdict::wordOf(row.verdict->word)) : "";
}

}  // namespace

std::string summaryCsvOf(const std::vector<FileSummary>& rows) {
  std::string text =
      "input,status,verdict,candidates,lattice,centring,system,a,b,c,alpha,beta,gamma,volume,zero_shift,M20,F20,"
      "unindexed_20,flags,json,message,extinction\n";
  const std::vector<std::string> noBest(15);
  for (const FileSummary& row : rows) {
    std::vector<std::string> fields = {csvText(row.input), csvText(row.status), csvText(verdictWord(row)),
                                       csvNumber(std::to_string(row.candidates))};
    const std::vector<std::string> best = row.best ? bestFields(*row.best) : noBest;
    fields.insert(fields.end(), best.begin(), best.end());
    fields.push_back(csvText(row.json));
    fields.push_back(csvText(row.message));
    fields.push_back(csvText(row.extinction));
    text += joined(fields, ",") + "\n";
  }
  return text;
}

std::string summaryJsonLinesOf(const std::vector<FileSummary>& rows) {
  std::string text;
  for (const FileSummary& row : rows) {
    ordered_json j;
    j["input"] = row.input;
    j["status"] = row.status;
    j["verdict"] = row.verdict ? ordered_json{{"word", std::string(verdict::wordOf(row.verdict->word))},
                                              {"reason", row.verdict->reason},
                                              {"advice", row.verdict->advice}}
                               : ordered_json(nullptr);
    j["message"] = row.message;
    j["candidates"] = row.candidates;
    j["best"] = row.best ? bestJson(*row.best) : ordered_json(nullptr);
    j["json"] = row.json;
    j["extinction"] = row.extinction.empty() ? ordered_json(nullptr) : ordered_json(row.extinction);
    text += utf8JsonText(std::move(j), -1) + "\n";
  }
  return text;
}

}  // namespace kavri::output
