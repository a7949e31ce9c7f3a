// The summary of a batch: one row per input file in summary.csv and summary.jsonl.
#include "output/summary_files.h"

#include <nlohmann/json.hpp>

#include "output/value_format.h"

namespace kavri::output {
namespace {

using nlohmann::ordered_json;

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string joined(const std::vector<std::string>& words, const char* separator) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : separator) + w;
  return text;
}

std::vector<std::string> bestFields(const verdict::Candidate& best) {
  const verdict::UnitCell& cell = best.fit.cell;
  return {std::string(verdict::symbolOf(best.lattice)),
          std::string(1, verdict::letterOf(best.fit.centring)),
          std::string(verdict::crystalSystemNameOf(best.lattice)),
          fixed(cell.a, 5), fixed(cell.b, 5), fixed(cell.c, 5),
          fixed(cell.alpha, 3), fixed(cell.beta, 3), fixed(cell.gamma, 3),
          fixed(best.fit.volume, 2), fixed(best.fit.zero, 4), fixed(best.merit.M, 1), fixed(best.merit.F, 1),
          std::to_string(best.merit.unindexedInFirst), joined(best.flags, "; ")};
}

ordered_json cellJson(const verdict::UnitCell& cell, double volume) {
  return {{"a", cell.a},       {"b", cell.b},         {"c", cell.c},         {"alpha", cell.alpha},
          {"beta", cell.beta}, {"gamma", cell.gamma}, {"volume", volume}};
}

ordered_json bestJson(const verdict::Candidate& best) {
  return {{"lattice", std::string(verdict::symbolOf(best.lattice))},
          {"centring", std::string(1, verdict::letterOf(best.fit.centring))},
          {"system", std::string(verdict::crystalSystemNameOf(best.lattice))},
          {"cell", cellJson(best.fit.cell, best.fit.volume)},
          {"esd", cellJson(best.fit.esd, best.fit.volumeEsd)},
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
      "unindexed_20,flags,json,message\n";
  const std::vector<std::string> noBest(15);
  for (const FileSummary& row : rows) {
    std::vector<std::string> fields = {row.input, row.status, verdictWord(row), std::to_string(row.candidates)};
    const std::vector<std::string> best = row.best ? bestFields(*row.best) : noBest;
    fields.insert(fields.end(), best.begin(), best.end());
    fields.push_back(row.json);
    fields.push_back(row.message);
    for (std::string& f : fields) f = csvField(f);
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
    text += j.dump() + "\n";
  }
  return text;
}

}  // namespace kavri::output
