// A chosen cell as CIF, for the Rietveld and structure-solution programs that come after indexing.
#include "export/cif_export.h"

#include <gemmi/cifdoc.hpp>
#include <gemmi/to_cif.hpp>

#include <cctype>
#include <cmath>
#include <utility>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "output/value_format.h"

namespace kavri::exporting {
namespace {

using nlohmann::json;

// Turns one ranked candidate of an indexing result, given as JSON text, into the text of a CIF
// with a single data block. The entry point parses the result, checks the rank and creates the
// block, which the helpers then fill in turn with the cell, the lattice, the figures and the
// lines. They share no state beyond that block and the parsed JSON. Numbers pass through small
// formatters that test the JSON type first, so an absent or null number becomes CIF's unknown mark
// "?" instead of an exception.
bool isNumber(const json& j, const char* key) { return j.contains(key) && j[key].is_number(); }

// A CIF number: the value with its standard uncertainty in parentheses where
// it was refined, as the core dictionary writes measured values.
std::string cifNumber(const json& values, const json* esds, const char* key, int decimals) {
  if (!isNumber(values, key)) return "?";
  const double value = values[key].get<double>();
  if (esds != nullptr && esds->is_object() && isNumber(*esds, key)) {
    const double esd = (*esds)[key].get<double>();
    // An uncertainty of zero or less, or one that is not finite, is treated as none: the value is
    // then written plain with the given decimals.
    if (esd > 0.0 && std::isfinite(esd)) return output::withUncertainty(value, esd, decimals);
  }
  return output::fixed(value, decimals);
}

std::string numberOrUnknown(const json& j, const char* key, int decimals) {
  return isNumber(j, key) ? output::fixed(j[key].get<double>(), decimals) : "?";
}

// Only the cell itself is required: at() throws when it is absent. Without an "esd" member the
// pointer stays null, and cifNumber writes the plain values.
void addCell(gemmi::cif::Block& block, const json& candidate) {
  const json& cell = candidate.at("cell");
  const json* esd = candidate.contains("esd") ? &candidate["esd"] : nullptr;
  block.set_pair("_cell_length_a", cifNumber(cell, esd, "a", 5));
  block.set_pair("_cell_length_b", cifNumber(cell, esd, "b", 5));
  block.set_pair("_cell_length_c", cifNumber(cell, esd, "c", 5));
  block.set_pair("_cell_angle_alpha", cifNumber(cell, esd, "alpha", 3));
  block.set_pair("_cell_angle_beta", cifNumber(cell, esd, "beta", 3));
  block.set_pair("_cell_angle_gamma", cifNumber(cell, esd, "gamma", 3));
  block.set_pair("_cell_volume", cifNumber(cell, esd, "volume", 3));
}

// The symmorphic group of the lattice's holohedry: it allows every
// reflection of the lattice, so a Pawley or Le Bail fit that starts from it
// assumes no absence the lines have not shown.
const char* holohedralGroup(const std::string& lattice) {
  // The first two letters of each pair must match the candidate's "lattice" string exactly, case
  // included: "tI" gives "I 4/m m m", while "ti" finds nothing.
  static const std::pair<const char*, const char*> groups[] = {
      {"aP", "P -1"},      {"mP", "P 1 2/m 1"}, {"mC", "C 1 2/m 1"}, {"mI", "I 1 2/m 1"},  {"mA", "A 1 2/m 1"},
      {"oP", "P m m m"},   {"oC", "C m m m"},   {"oA", "A m m m"},   {"oB", "B m m m"},    {"oI", "I m m m"},
      {"oF", "F m m m"},   {"tP", "P 4/m m m"}, {"tI", "I 4/m m m"}, {"hP", "P 6/m m m"},  {"hR", "R -3 m"},
      {"cP", "P m -3 m"},  {"cI", "I m -3 m"},  {"cF", "F m -3 m"}};
  for (const auto& [name, group] : groups) {
    if (lattice == name) return group;
  }
  // The null result makes addLattice leave out both space group names, so an unlisted lattice
  // claims no symmetry.
  return nullptr;
}

void addLattice(gemmi::cif::Block& block, const json& candidate) {
  const std::string lattice = candidate.value("lattice", "?");
  block.set_pair("_space_group_crystal_system", gemmi::cif::quote(candidate.value("system", "?")));
  block.set_pair("_space_group_centring_type", gemmi::cif::quote(candidate.value("centring", "?")));
  block.set_pair("_space_group_Bravais_type", gemmi::cif::quote(lattice));
  block.set_pair("_symmetry_cell_setting", gemmi::cif::quote(candidate.value("system", "?")));
  if (const char* group = holohedralGroup(lattice)) {
    // The symbols contain blanks, so they must be quoted to stay one CIF value. The same group
    // goes under the newer and the older tag, for readers that know only one of them.
    block.set_pair("_space_group_name_H-M_alt", gemmi::cif::quote(group));
    block.set_pair("_symmetry_space_group_name_H-M", gemmi::cif::quote(group));
  }
}

void addFigures(gemmi::cif::Block& block, const json& result, const json& candidate) {
  // The wavelength belongs to the whole result, not to the candidate, and is repeated under two
  // tags with the same text.
  block.set_pair("_diffrn_radiation_wavelength", numberOrUnknown(result, "wavelength", 7));
  block.set_pair("_cell_measurement_wavelength", numberOrUnknown(result, "wavelength", 7));
  // cifNumber looks up the value and its uncertainty under one key, but the candidate stores them
  // under two. Each is therefore wrapped in a small object with the key "zero". A missing member
  // becomes null, which is no number: without zero_shift the offset reads "?", and without
  // zero_shift_esd it has no parentheses.
  const json zeroEsd = {{"zero", candidate.value("zero_shift_esd", json())}};
  const json zero = {{"zero", candidate.value("zero_shift", json())}};
  block.set_pair("_pd_calib_2theta_offset", cifNumber(zero, &zeroEsd, "zero", 4));
  block.set_pair("_pd_proc_info_special_details",
                 gemmi::cif::quote("Cell from indexing by kavri " + result.value("version", std::string()) +
                                   "; observed 2theta = calculated 2theta + _pd_calib_2theta_offset"));
  block.set_pair("_kavri_candidate_rank", std::to_string(candidate.value("rank", 0)));
  block.set_pair("_kavri_figure_of_merit_M20", numberOrUnknown(candidate, "M20", 1));
  // Without an F20 object its three tags are left out altogether, whereas a missing M20 is still
  // written as "?".
  if (candidate.contains("F20") && candidate["F20"].is_object()) {
    const json& f20 = candidate["F20"];
    block.set_pair("_kavri_figure_of_merit_F20", numberOrUnknown(f20, "value", 1));
    block.set_pair("_kavri_figure_of_merit_F20_mean_delta_2theta", numberOrUnknown(f20, "mean_delta_two_theta", 4));
    block.set_pair("_kavri_figure_of_merit_F20_calculated_lines",
                   isNumber(f20, "calculated_lines") ? std::to_string(f20["calculated_lines"].get<int>()) : "?");
  }
  block.set_pair("_kavri_unindexed_lines_of_first_20",
                 isNumber(candidate, "unindexed_20") ? std::to_string(candidate["unindexed_20"].get<int>()) : "?");
}

// The observed lines as peaks and, for each that is indexed, its reflection.
void addLines(gemmi::cif::Block& block, const json& candidate) {
  gemmi::cif::Loop& peaks = block.init_loop("_pd_peak_", {"id", "2theta_centroid", "d_spacing", "intensity"});
  gemmi::cif::Loop& reflections = block.init_loop(
      "_refln_", {"index_h", "index_k", "index_l", "d_spacing", "observed_status"});
  gemmi::cif::Loop& links = block.init_loop("_pd_refln_", {"peak_id", "index_h", "index_k", "index_l"});
  // The loops are set up before this test, so a candidate without lines leaves them with their
  // tags and no rows.
  if (!candidate.contains("lines") || !candidate["lines"].is_array()) return;
  for (const json& line : candidate["lines"]) {
    const std::string id = std::to_string(line.value("n", 0));
    peaks.add_row({id, numberOrUnknown(line, "two_theta_obs", 4), numberOrUnknown(line, "d_obs", 5),
                   numberOrUnknown(line, "intensity", 1)});
    // An unindexed line is a peak without a reflection.
    if (!line.contains("hkl") || !line["hkl"].is_array() || line["hkl"].size() != 3) continue;
    const std::string h = std::to_string(line["hkl"][0].get<int>());
    const std::string k = std::to_string(line["hkl"][1].get<int>());
    const std::string l = std::to_string(line["hkl"][2].get<int>());
    reflections.add_row({h, k, l, numberOrUnknown(line, "d_calc", 5), "o"});
    links.add_row({id, h, k, l});
  }
}

// A data block name: letters, digits and a few marks, never empty.
std::string blockName(const json& result, int rank) {
  std::string input = result.value("input", std::string("kavri"));
  // The directory goes first, so that a dot in a directory name is not taken for the start of the
  // extension. For example, "run.1/sample.v2.xy" becomes "sample.v2.xy", then "sample.v2", and for
  // rank 1 the name is "sample_v2_cell1".
  if (const std::size_t slash = input.find_last_of('/'); slash != std::string::npos) input = input.substr(slash + 1);
  // A leading dot is no extension: ".xy" keeps its text here and becomes "_xy" below.
  if (const std::size_t dot = input.find_last_of('.'); dot != std::string::npos && dot > 0) input.resize(dot);
  std::string name;
  // The cast matters because std::isalnum is undefined for negative values, which bytes beyond
  // ASCII have where char is signed.
  for (char c : input) name.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_');
  // Reached when the input is empty or ends in a slash.
  if (name.empty()) name = "kavri";
  return name + "_cell" + std::to_string(rank);
}

}  // namespace

std::string cifOfCandidate(const std::string& resultJson, int rank) {
  const json result = json::parse(resultJson);
  const json& candidates = result.at("candidates");
  // Ranks count from 1 and the array from 0, so the test must come before the subtraction below;
  // with no candidates every rank is refused.
  if (rank < 1 || rank > static_cast<int>(candidates.size())) {
    throw std::invalid_argument("there is no candidate " + std::to_string(rank) + " (" +
                                std::to_string(candidates.size()) + " found)");
  }
  const json& candidate = candidates[rank - 1];
  gemmi::cif::Document document;
  document.blocks.emplace_back(blockName(result, rank));
  // The helpers write through this reference into the document's own block. Adding another block
  // to the vector could move it and leave the reference dangling.
  gemmi::cif::Block& block = document.blocks.back();
  block.set_pair("_audit_creation_method", gemmi::cif::quote("kavri index " + result.value("version", std::string())));
  block.set_pair("_pd_block_id", gemmi::cif::quote(block.name));
  if (result.contains("title") && result["title"].is_string() && !result["title"].get<std::string>().empty()) {
    block.set_pair("_pd_proc_info_data_reduction", gemmi::cif::quote(result["title"].get<std::string>()));
  }
  addCell(block, candidate);
  addLattice(block, candidate);
  addFigures(block, result, candidate);
  addLines(block, candidate);
  std::ostringstream out;
  // The leading "#" makes this a CIF comment, put into the stream ahead of the document.
  out << "# Written by kavri index: the cell of candidate " << rank << " of " << result.value("input", std::string())
      << "\n";
  gemmi::cif::write_cif_to_stream(out, document, gemmi::cif::Style::Simple);
  return out.str();
}

}  // namespace kavri::exporting
