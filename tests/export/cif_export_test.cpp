// The exported CIF read back by a CIF parser (gemmi's): the same cell, e.s.d.s, lattice and lines as the result.
#include <gtest/gtest.h>

#include <gemmi/cif.hpp>
#include <gemmi/numb.hpp>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "export/cif_export.h"

namespace kavri::exporting {
namespace {

using nlohmann::json;

// A result as NAME.json holds it: one refined tetragonal cell, one unrefined cubic one.
json resultWithTwoCandidates() {
  json lines = json::array({
      {{"n", 1}, {"two_theta_obs", 27.438}, {"two_theta_calc", 27.4375}, {"d_obs", 3.24801}, {"d_calc", 3.24807},
       {"intensity", 100.0}, {"hkl", {1, 1, 0}}},
      {{"n", 2}, {"two_theta_obs", 36.08}, {"two_theta_calc", 36.081}, {"d_obs", 2.4874}, {"d_calc", 2.48733},
       {"intensity", 45.0}, {"hkl", {1, 0, 1}}},
      {{"n", 3}, {"two_theta_obs", 38.0}, {"two_theta_calc", nullptr}, {"d_obs", 2.3660}, {"d_calc", nullptr},
       {"intensity", nullptr}, {"hkl", nullptr}},
  });
  // The e.s.d.s decide how many digits the CIF shows: a = 4.593674 with 0.00009 must come out as
  // 4.59367(9), and c = 2.958691 with 0.00007 as 2.95869(7). The angles have an e.s.d. of 0.0, not
  // null, because a tetragonal cell fixes them at 90.
  json refined = {{"rank", 1},
                  {"lattice", "tP"},
                  {"centring", "P"},
                  {"system", "tetragonal"},
                  {"cell", {{"a", 4.593674}, {"b", 4.593674}, {"c", 2.958691}, {"alpha", 90.0}, {"beta", 90.0},
                            {"gamma", 90.0}, {"volume", 62.4338}}},
                  {"esd", {{"a", 0.00009}, {"b", 0.00009}, {"c", 0.00007}, {"alpha", 0.0}, {"beta", 0.0},
                           {"gamma", 0.0}, {"volume", 0.004}}},
                  {"zero_shift", -0.0012},
                  {"zero_shift_esd", 0.0021},
                  {"M20", 607.0},
                  {"F20", {{"value", 326.7}, {"mean_delta_two_theta", 0.002}, {"calculated_lines", 30}}},
                  {"unindexed_20", 1},
                  {"lines", lines}};
  // A cell without refinement has null as its whole esd entry, not an object of zeros. F20 and
  // unindexed_20 are absent as well, so the export of rank 2 has to work without these keys.
  json unrefined = {{"rank", 2},
                    {"lattice", "cF"},
                    {"centring", "F"},
                    {"system", "cubic"},
                    {"cell", {{"a", 5.64}, {"b", 5.64}, {"c", 5.64}, {"alpha", 90.0}, {"beta", 90.0}, {"gamma", 90.0},
                              {"volume", 179.4}}},
                    {"esd", nullptr},
                    {"zero_shift", 0.0},
                    {"zero_shift_esd", nullptr},
                    {"M20", 12.0},
                    {"lines", json::array()}};
  // The input name has a space and parentheses and the title an apostrophe, since these need care
  // in a CIF: a block name cannot hold a space, and an apostrophe is also a quote character there.
  return {{"program", "kavri"}, {"version", "1.0.0"}, {"input", "data/rutile (1).txt"}, {"title", "Rutile, it's TiO2"},
          {"wavelength", 1.5405981}, {"candidates", {refined, unrefined}}};
}

// Throws when the tag is absent, so that the test fails with the tag's name instead of following a
// null pointer. as_number drops an uncertainty in parentheses, so 4.59367(9) gives 4.59367. Text
// that is no number gives NaN, which no EXPECT_NEAR accepts.
double numberOf(const gemmi::cif::Block& block, const std::string& tag) {
  const std::string* value = block.find_value(tag);
  if (value == nullptr) throw std::runtime_error(tag + " missing");
  return gemmi::cif::as_number(*value);
}

TEST(CifExport, ReadsBackWithTheCellAndItsUncertainties) {
  const std::string text = cifOfCandidate(resultWithTwoCandidates().dump(), 1);
  const gemmi::cif::Document document = gemmi::cif::read_string(text);
  ASSERT_EQ(document.blocks.size(), 1u);
  const gemmi::cif::Block& block = document.blocks[0];
  // The stem "rutile (1)" has its space and both parentheses turned into underscores, which gives
  // rutile__1_, and then _cell1 with the rank is added.
  EXPECT_EQ(block.name, "rutile__1__cell1");
  EXPECT_NEAR(numberOf(block, "_cell_length_a"), 4.59367, 1e-5);
  EXPECT_NEAR(numberOf(block, "_cell_length_c"), 2.95869, 1e-5);
  EXPECT_NEAR(numberOf(block, "_cell_angle_gamma"), 90.0, 1e-9);
  EXPECT_NEAR(numberOf(block, "_cell_volume"), 62.434, 1e-3);
  // The raw text is compared here, because numberOf would hide both the number of digits and the
  // uncertainty in parentheses.
  EXPECT_EQ(*block.find_value("_cell_length_a"), "4.59367(9)");
  EXPECT_EQ(*block.find_value("_cell_length_c"), "2.95869(7)");
  // find_value gives the value as it stands in the CIF, quotes included, so text goes through
  // as_string before it is compared.
  EXPECT_EQ(gemmi::cif::as_string(*block.find_value("_space_group_Bravais_type")), "tP");
  // The result holds no space group, so this name has to be derived from its lattice: a primitive
  // tetragonal one gives P 4/m m m, the name of its full symmetry. It contains spaces and must
  // therefore be quoted in the file.
  EXPECT_EQ(gemmi::cif::as_string(*block.find_value("_space_group_name_H-M_alt")), "P 4/m m m");
  EXPECT_NEAR(numberOf(block, "_diffrn_radiation_wavelength"), 1.5405981, 1e-7);
  // The shift of -0.0012 has an e.s.d. of 0.0021 and is rounded to the place of that e.s.d.,
  // giving -0.001. An unrounded -0.0012 would miss the tolerance of 1e-4.
  EXPECT_NEAR(numberOf(block, "_pd_calib_2theta_offset"), -0.001, 1e-4);
  EXPECT_EQ(gemmi::cif::as_string(*block.find_value("_pd_proc_info_data_reduction")), "Rutile, it's TiO2");
}

TEST(CifExport, ListsEveryObservedLineAndTheReflectionsOfTheIndexedOnes) {
  // The document is not const here, since gemmi's find with a prefix returns a Table through which
  // the block can be edited.
  gemmi::cif::Document document = gemmi::cif::read_string(cifOfCandidate(resultWithTwoCandidates().dump(), 1));
  gemmi::cif::Block& block = document.blocks[0];
  // The prefix is joined to each tag, and the columns follow the order of the list: peaks[2][1] is
  // the 2theta_centroid of the third peak.
  gemmi::cif::Table peaks = block.find("_pd_peak_", {"id", "2theta_centroid"});
  ASSERT_EQ(peaks.length(), 3u);
  // The third peak is the one without hkl and intensity, and it must still be listed among the
  // observed ones.
  EXPECT_NEAR(gemmi::cif::as_number(peaks[2][1]), 38.0, 1e-9);
  gemmi::cif::Table reflections = block.find("_refln_", {"index_h", "index_k", "index_l", "d_spacing"});
  ASSERT_EQ(reflections.length(), 2u);  // the unindexed line has none
  // The second reflection is 1 0 1. Its d must be the calculated 2.48733: the observed 2.4874 is
  // 7e-5 away, beyond the tolerance of 1e-5.
  EXPECT_EQ(reflections[1][0], "1");
  EXPECT_EQ(reflections[1][2], "1");
  EXPECT_NEAR(gemmi::cif::as_number(reflections[1][3]), 2.48733, 1e-5);
}

TEST(CifExport, AnUnrefinedCellHasNoUncertainties) {
  const gemmi::cif::Document document = gemmi::cif::read_string(cifOfCandidate(resultWithTwoCandidates().dump(), 2));
  const gemmi::cif::Block& block = document.blocks[0];
  // With no e.s.d. to set the last digit, a fixed number of decimals is used, five for a length
  // and four for the zero shift, and no parentheses follow.
  EXPECT_EQ(*block.find_value("_cell_length_a"), "5.64000");
  EXPECT_EQ(*block.find_value("_pd_calib_2theta_offset"), "0.0000");
  EXPECT_EQ(gemmi::cif::as_string(*block.find_value("_space_group_name_H-M_alt")), "F m -3 m");
}

TEST(CifExport, ACandidateThatIsNotThereIsRefused) {
  const std::string result = resultWithTwoCandidates().dump();
  // Ranks count from 1 and the result has two candidates, so 0 and -1 lie below the range and 3 is
  // the first one above it.
  for (int rank : {0, 3, -1}) EXPECT_THROW(cifOfCandidate(result, rank), std::invalid_argument) << rank;
}

// Every bundled example through the program: `kavri index --export cif`
// writes a CIF that says the same cell as NAME.json.
TEST(CifExport, EveryBundledExampleExportsItsCell) {
  namespace fs = std::filesystem;
  // mkdtemp overwrites the six X's in place with a unique name, so it needs a writable string and
  // not the temporary path itself.
  std::string pattern = (fs::temp_directory_path() / "kavri-cif-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  // Built after mkdtemp has run, because only then does pattern hold the name of the directory
  // that exists.
  const fs::path out(pattern);
  int examples = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KAVRI_EXAMPLES))) {
    if (entry.path().extension() != ".dat") continue;
    ++examples;
    SCOPED_TRACE(entry.path().string());
    // The single quotes keep paths with spaces in one piece for the shell. The program's output is
    // discarded, so a failure shows through the exit status and the command printed with it.
    const std::string command = std::string("'") + KAVRI_BINARY + "' index '" + entry.path().string() + "' --out '" +
                                out.string() + "' --export cif > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string stem = entry.path().stem().string();
    std::ifstream in(out / (stem + ".json"));
    const json result = json::parse(in);
    // The exported CIF holds one block, and it is compared with the first candidate of the JSON
    // written by the same run.
    const json& best = result["candidates"][0];
    const gemmi::cif::Document document = gemmi::cif::read_file((out / (stem + ".cif")).string());
    ASSERT_EQ(document.blocks.size(), 1u);
    const gemmi::cif::Block& block = document.blocks[0];
    // Written to the place of its uncertainty, so equal within it.
    const auto within = [&](const char* key, double places) {
      // An unrefined cell has null here, and null cannot be indexed by a key, so its uncertainty
      // counts as 0.
      const double esd = best["esd"].is_object() ? best["esd"][key].get<double>() : 0.0;
      // The wider of the two is the tolerance. An edge with an e.s.d. of 0.00009 may differ by
      // 9e-5, while an angle fixed by symmetry, with an e.s.d. of 0, still gets the 1e-3 given as
      // places.
      return std::max(esd, places);
    };
    for (const char* edge : {"a", "b", "c"}) {
      EXPECT_NEAR(numberOf(block, std::string("_cell_length_") + edge), best["cell"][edge].get<double>(),
                  within(edge, 1e-5));
    }
    for (const char* angle : {"alpha", "beta", "gamma"}) {
      EXPECT_NEAR(numberOf(block, std::string("_cell_angle_") + angle), best["cell"][angle].get<double>(),
                  within(angle, 1e-3));
    }
    EXPECT_EQ(gemmi::cif::as_string(*block.find_value("_space_group_Bravais_type")), best["lattice"]);
  }
  // Without a minimum the test would pass having compared nothing, for instance if the directory
  // held no .dat files.
  EXPECT_GE(examples, 6);
  // The overload that takes an error code does not throw, so a failed cleanup cannot fail the
  // test.
  std::error_code ignored;
  fs::remove_all(out, ignored);
}

}  // namespace
}  // namespace kavri::exporting
