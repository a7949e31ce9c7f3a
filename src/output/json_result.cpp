// The machine-readable result of `kavri index`: NAME.json.
#include "output/json_result.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "input/card_data_set.h"
#include "output/cell_uncertainty.h"
#include "output/extinction_json.h"
#include "output/json_text.h"
#include "run/control_cards.h"
#include "verdict/ranking.h"

namespace kavri::output {
namespace {

using nlohmann::ordered_json;
using verdict::Candidate;

// Serves the fitted cell, its uncertainties and the reduced cell alike, so all three carry the
// same seven keys in the same order. The volume is passed in because each caller has its own
// source for it.
ordered_json cellJson(const verdict::UnitCell& cell, double volume) {
  return {{"a", cell.a},         {"b", cell.b},         {"c", cell.c},      {"alpha", cell.alpha},
          {"beta", cell.beta},   {"gamma", cell.gamma}, {"volume", volume}};
}

// Positions in the unit of the data: 2θ for angle data, d otherwise.
ordered_json linesJson(const IndexReport& report, const Candidate& c) {
  // Made an array from the start: a default ordered_json is null, so a report without lines would
  // otherwise give null instead of [].
  ordered_json lines = ordered_json::array();
  const verdict::ObservedData& data = report.data;
  // matches[i] belongs to lines[i], and the shorter list ends the loop: 25 lines with 20 matches
  // give 20 entries.
  for (std::size_t i = 0; i < data.lines.size() && i < c.fit.matches.size(); ++i) {
    const verdict::ObservedLine& observed = data.lines[i];
    const verdict::LineMatch& m = c.fit.matches[i];
    ordered_json line;
    line["n"] = observed.number;
    // Both scales go out for each line, whatever unit the data came in. The d values are worked
    // out from q, not from the 2θ beside them.
    line["two_theta_obs"] = observed.twoTheta;
    line["two_theta_calc"] = m.twoThetaCalc;
    // q is 1/d², so a q of 0.04 gives d = 1 / 0.2 = 5.
    line["d_obs"] = 1.0 / std::sqrt(observed.q);
    line["d_calc"] = 1.0 / std::sqrt(m.qCalc);
    if (observed.intensity) {
      line["intensity"] = *observed.intensity;
    } else {
      line["intensity"] = nullptr;
    }
    // An unindexed line keeps its entry and its calculated position; the empty hkl array is what
    // marks it.
    line["hkl"] = m.indexed ? ordered_json::array({m.h, m.k, m.l}) : ordered_json::array();
    lines.push_back(line);
  }
  return lines;
}

// Relations to the candidates ranked above: {"kind": "supercell", "index": 2, "of_rank": 1}.
ordered_json relationsJson(const Candidate& c) {
  ordered_json relations = ordered_json::array();
  for (const verdict::RankedRelation& r : c.relations) {
    // The last branch takes whatever is neither sameLattice nor supercell, so a kind added to the
    // enum would be written as "subcell" until it gets a branch here.
    const char* kind = r.kind == verdict::RelationKind::sameLattice ? "same lattice"
                       : r.kind == verdict::RelationKind::supercell ? "supercell"
                                                                     : "subcell";
    relations.push_back({{"kind", kind}, {"index", r.index}, {"of_rank", r.otherRank}});
  }
  return relations;
}

// The report is needed just for the observed lines; the rest comes from the candidate. The object
// is not yet complete on return: jsonResultOf adds "extinction" to it where there is one.
ordered_json candidateJson(const IndexReport& report, const Candidate& c) {
  const verdict::LatticeFit& fit = c.fit;
  ordered_json j;
  j["rank"] = c.rank;
  j["lattice"] = std::string(verdict::symbolOf(c.lattice));
  j["centring"] = std::string(1, verdict::letterOf(fit.centring));
  j["system"] = std::string(verdict::crystalSystemNameOf(c.lattice));
  j["cell"] = cellJson(fit.cell, fit.volume);
  // No e.s.d.s for a cell that was not refined (null), nor for a zero that was not.
  const std::optional<CellUncertainty> esd = cellUncertaintyOf(fit);
  // Both branches must be ordered_json for the conditional to compile, hence the wrapped nullptr.
  // The key stays in place with null, so a reader finds the same keys for each candidate.
  j["esd"] = esd ? cellJson(esd->cell, esd->volume) : ordered_json(nullptr);
  j["zero_shift"] = fit.zero;
  const std::optional<double> zeroEsd = zeroUncertaintyOf(fit);
  j["zero_shift_esd"] = zeroEsd ? ordered_json(*zeroEsd) : ordered_json(nullptr);
  j["zero_refined"] = fit.zeroRefined;
  j["sample_displacement"] = fit.displacement;
  // esdKnown alone decides between number and null here; displacement_refined on the next key says
  // whether the displacement itself was refined.
  j["sample_displacement_esd"] = fit.esdKnown ? ordered_json(fit.displacementEsd) : ordered_json(nullptr);
  j["displacement_refined"] = fit.displacementRefined;
  j["refinement"] = fit.status == verdict::LatticeFit::Status::refined            ? "refined"
                    : fit.status == verdict::LatticeFit::Status::refinedWithoutZero ? "refined without zero"
                                                                                  : "not refined";
  // The two figures of merit have separate counts of calculated lines: calculatedLines goes with
  // M20, possibleLines with F20 below. They are not interchangeable.
  j["M20"] = c.merit.M;
  j["M20_lines"] = c.merit.lines;
  j["M20_calculated_lines"] = c.merit.calculatedLines;
  j["F20"] = {{"value", c.merit.F},
              {"mean_delta_two_theta", c.merit.meanDeltaTwoTheta},
              {"calculated_lines", c.merit.possibleLines}};
  j["unindexed_20"] = c.merit.unindexedInFirst;
  j["unindexed_all"] = c.merit.unindexedAll;
  j["evidence"] = verdict::evidenceOf(c);
  j["flags"] = c.flags;
  j["relations"] = relationsJson(c);
  j["found_by"] = {{"pass", c.origin.pass},
                   {"pass_number", c.origin.passNumber},
                   {"description", c.origin.passDescription},
                   {"zero_correction", c.origin.zeroCorrection},
                   {"lines_left_out", c.origin.linesLeftOut},
                   {"reading", c.origin.reading}};
  // Computed from the reduced cell itself, since fit.volume belongs to fit.cell. For an F-centred
  // lattice, a primitive cell has a quarter of the conventional volume.
  j["reduced_cell"] = cellJson(c.reducedCell, verdict::volumeOf(c.reducedCell));
  j["lines"] = linesJson(report, c);
  return j;
}

// Every keyword as the first reading took it from the cards (the defaults
// where the cards set none), before the run mode halves VOL or sets SELECT,
// with WAVE as the data set gave it; then the mode and the test lines the
// reading kept.
ordered_json settingsJson(const RunParameters& p, double wavelength) {
  ordered_json settings;
  // Keywords count from 1 and the bound is inclusive. Integer keywords must come first in the
  // table: they use k directly as their slot, while the reals shift it down by
  // integerKeywordCount.
  for (int k = 1; k <= keywordCount; ++k) {
    const std::string key(keywordTable[k]);
    // Tested before the slot branches, so that WAVE shows the data set's wavelength and not what
    // its slot holds.
    if (key == "WAVE") {
      settings[key] = wavelength;
    } else if (k < firstRealKeyword) {
      settings[key] = p.intSlots[k];
    } else {
      settings[key] = input::asWrittenOnTheCard(p.realSlots[k - integerKeywordCount]);
    }
  }
  // Read back from the object just filled, so SELECT and VOL must both be in keywordTable:
  // operator[] would insert null for an absent key, and converting that to a number throws.
  const int select = settings["SELECT"];
  const double vol = settings["VOL"];
  // SELECT is looked at first: SELECT=-1 with VOL=-500 is KAVRI97, another SELECT with VOL=-500 is
  // KAVRI90, and with VOL=2000 it is KAVRI4.
  settings["mode"] = select == -1 ? "KAVRI97" : vol < 0.0 ? "KAVRI90" : "KAVRI4";
  settings["test_lines"] = p.USE;
  settings["test_lines_required"] = p.IQ;
  return settings;
}

// The confidence word, why, and what to try: {"word": "probable", "reason": ..., "advice": [...]}.
ordered_json verdictJson(const verdict::Confidence& confidence) {
  return {{"word", std::string(verdict::wordOf(confidence.word))},
          {"reason", confidence.reason},
          {"too_few_lines", confidence.tooFewLines},
          {"advice", confidence.advice}};
}

// The peaks found in a scan, and where they came from.
ordered_json scanJson(const scan::ScanAnalysis& a) {
  ordered_json peaks = ordered_json::array();
  for (const kavri::peaks::FoundPeak& p : a.search.peaks) {
    // A peak without a flag gets the word "none" here, whereas peakListCsvOf writes flagName's
    // text as it is.
    peaks.push_back({{"position", p.twoTheta},
                     {"esd", p.twoThetaEsd},
                     {"height", p.height},
                     {"area", p.area},
                     {"fwhm", p.fwhm},
                     {"flag", p.flag == kavri::peaks::PeakFlag::None ? "none" : scan::flagName(p.flag)}});
  }
  return peaks;
}

ordered_json scanSummaryJson(const scan::ScanAnalysis& a) {
  const scan::MeasuredScan& s = a.scan;
  // The scan must hold at least one point, because front() and back() are undefined on an empty
  // vector.
  return {{"format", s.format},
          {"points", s.twoTheta.size()},
          {"two_theta_first", s.twoTheta.front()},
          {"two_theta_last", s.twoTheta.back()},
          {"alpha1", a.radiation.alpha1},
          {"alpha2", a.radiation.alpha2},
          {"ratio21", a.radiation.ratio21}};
}

}  // namespace

std::string jsonResultOf(const IndexReport& report) {
  ordered_json j;
  j["program"] = "kavri";
  j["version"] = report.version;
  j["schema"] = jsonSchemaVersion;
  j["input"] = report.inputFile;
  j["format"] = report.format;
  j["notes"] = report.notes;
  j["title"] = report.title;
  j["unit"] = input::unitName(report.data.unit);
  j["wavelength"] = report.data.wavelength;
  j["line_count"] = report.data.lines.size();
  j["settings"] = settingsJson(report.settings, report.data.wavelength);
  j["refine_zero"] = report.refineZero;
  ordered_json companions = ordered_json::array();
  for (const input::KAlpha2Companion& c : report.kAlpha2Companions) {
    companions.push_back({{"position", c.position},
                          {"line", c.sourceLine},
                          {"parent_position", c.parentPosition},
                          {"parent_line", c.parentSourceLine},
                          {"expected_position", c.expectedPosition}});
  }
  j["kalpha2_companions"] = companions;
  j["search"] = {{"end", report.searchEnd},
                 {"passes", report.searchPasses},
                 {"readings", report.readings},
                 {"announced", report.announced}};
  j["files"] = {{"long", report.longOutput},
                {"condensed", report.condensed},
                {"json", report.json},
                {"svg", report.svg},
                {"html", report.html}};
  j["verdict"] = verdictJson(report.verdict.confidence);
  // Without a scan these three keys are absent, not null. "files" has to be assigned before this,
  // or that assignment would wipe out peak_list.
  if (report.scan) {
    j["files"]["peak_list"] = report.peakList;
    j["scan"] = scanSummaryJson(*report.scan);
    j["peaks"] = scanJson(*report.scan);
  }
  ordered_json candidates = ordered_json::array();
  for (const Candidate& c : report.verdict.candidates) candidates.push_back(candidateJson(report, c));
  // Extinctions pair with candidates by position, so the loop above must keep the verdict's order.
  // With 10 candidates and 3 extinctions, the last 7 get no "extinction" key.
  for (std::size_t i = 0; i < report.extinctions.size() && i < candidates.size(); ++i) {
    if (!report.extinctions[i].classes.empty()) candidates[i]["extinction"] = extinctionJson(report.extinctions[i]);
  }
  // Stored after the extinctions are added, because this copies the array and later changes to it
  // would not reach j.
  j["candidates"] = candidates;
  // Strings go into j as they came, since utf8JsonText mends them all before the dump. The dump
  // ends without a newline, so one is added.
  return utf8JsonText(std::move(j), 1) + "\n";
}

}  // namespace kavri::output
