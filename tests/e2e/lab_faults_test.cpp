// `kavri index` on lab data as it comes: zero shifts, foreign lines, sample displacement, Kα2 companions, d-lists.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/program_run.h"
#include "support/json_schema_check.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

struct LabRun {
  int exitStatus = -1;
  std::string console;
  nlohmann::json result;  // NAME.json, or null
};

LabRun runIndexOn(const std::string& file, const std::string& options = "") {
  const std::string name = fs::path(file).filename().string();
  const std::string directory = freshDirectory();
  fs::copy_file(dataPath("lab-faults/" + name), directory + "/" + name);
  const RawRun raw = runRawIn(directory, "", "index '" + name + "' --out out " + options, 120);
  LabRun run{raw.exitStatus, raw.console, nullptr};
  const std::string json = directory + "/out/" + fs::path(name).stem().string() + ".json";
  if (fs::exists(json)) run.result = nlohmann::json::parse(readFile(json));
  std::error_code ignored;
  fs::remove_all(directory, ignored);
  return run;
}

struct TrueLattice {
  const char* lattice;
  double a, c;  // c: 0 for cubic
};

bool isLattice(const nlohmann::json& candidate, const TrueLattice& truth) {
  const auto near = [](double x, double y) { return std::fabs(x - y) <= 0.002 * y; };
  if (candidate["lattice"] != truth.lattice || !near(candidate["cell"]["a"], truth.a)) return false;
  return truth.c == 0.0 || near(candidate["cell"]["c"], truth.c);
}

constexpr TrueLattice halite{"cF", 5.6402, 0.0};

// The true cell first, and what a user would check beside it.
struct LabCase {
  const char* file;
  TrueLattice truth;
  double zero;          // the refined zero expected, or NAN when not checked
  double displacement;  // the refined displacement expected, or NAN: none refined
};

class LabFaults : public ::testing::TestWithParam<LabCase> {};

TEST_P(LabFaults, TheTrueCellRanksFirstAndItsCorrectionsAreRefined) {
  const LabCase& c = GetParam();
  const LabRun run = runIndexOn(c.file);
  ASSERT_EQ(run.exitStatus, 0) << run.console;
  ASSERT_TRUE(run.result.is_object()) << run.console;
  static const auto schema = testing::JsonSchemaCheck::fromFile(KAVRI_DOCS "/index-result.schema.json");
  EXPECT_TRUE(schema.errorsOf(run.result).empty());
  ASSERT_FALSE(run.result["candidates"].empty()) << run.console;
  const nlohmann::json& best = run.result["candidates"][0];
  EXPECT_TRUE(isLattice(best, c.truth)) << run.console;
  if (!std::isnan(c.zero)) {
    EXPECT_TRUE(best["zero_refined"].get<bool>());
    EXPECT_NEAR(best["zero_shift"].get<double>(), c.zero, 0.02) << run.console;
  }
  EXPECT_EQ(best["displacement_refined"].get<bool>(), !std::isnan(c.displacement)) << run.console;
  if (!std::isnan(c.displacement)) {
    EXPECT_NEAR(best["sample_displacement"].get<double>(), c.displacement, 0.01) << run.console;
  }
}

// 0.4 mm off the focusing circle of a 240 mm goniometer: −2 s / R = −0.191° 2θ (times cos θ).
INSTANTIATE_TEST_SUITE_P(
    ShiftsAndForeignLines, LabFaults,
    ::testing::Values(LabCase{"p09-zero-plus-0.30.dat", {"oP", 4.7535, 10.1943}, 0.30, NAN},
                      LabCase{"p02-zero-plus-0.30.dat", halite, 0.30, NAN},
                      LabCase{"p02-two-wrong-lines.dat", halite, NAN, NAN},
                      LabCase{"p02-displacement-0.4mm.dat", halite, NAN, -0.191},
                      LabCase{"p13-foreign-line-zero-plus-0.30.dat", {"mC", 12.2145, 5.7979}, 0.30, NAN},
                      // The search finds only the look-alike (a/2, b, 2c) of the same volume.
                      LabCase{"anthraquinone-lookalike.dat", {"mP", 7.865, 15.81}, -0.07, NAN}),
    [](const ::testing::TestParamInfo<LabCase>& info) {
      std::string name = fs::path(info.param.file).stem().string();
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(LabFaults, TheTrueCellOfALookAlikeIsFoundAsADerivedCell) {
  // mP 7.902 × 3.940 × 15.730 Å, β 102.72°, is all the search proposes: 3
  // of the first 20 lines unindexed. The true cell (2a, b, c/2) shares its
  // supercell of index 2 and leaves 2.
  const LabRun run = runIndexOn("anthraquinone-lookalike.dat");
  ASSERT_TRUE(run.result.is_object()) << run.console;
  const nlohmann::json& best = run.result["candidates"][0];
  EXPECT_EQ(best["found_by"]["pass"], "derived cell") << run.console;
  EXPECT_LE(best["unindexed_20"].get<int>(), 2) << run.console;
  EXPECT_NEAR(best["cell"]["beta"].get<double>(), 102.72, 0.05) << run.console;
}

TEST(LabFaults, TwoForeignLinesDoNotStopTheSearchOnACellOfManyReflections) {
  // The search on the data as given finds a tP cell of 721 Å³ with F(20) 7
  // from 440 calculated lines; the passes go on until the cF cell leads.
  const LabRun run = runIndexOn("p02-two-wrong-lines.dat");
  ASSERT_TRUE(run.result.is_object()) << run.console;
  EXPECT_GT(run.result["search"]["passes"].get<int>(), 1);
  const nlohmann::json& best = run.result["candidates"][0];
  EXPECT_TRUE(isLattice(best, halite));
  EXPECT_EQ(best["unindexed_20"].get<int>(), 2);  // the two foreign lines, and only they
}

// Cu Kα2 left in the list above 55° 2θ: the companions are recognised, left
// out of the search and the figures, and named.
struct CompanionCase {
  const char* file;
  TrueLattice truth;
};

class KAlpha2Companions : public ::testing::TestWithParam<CompanionCase> {};

TEST_P(KAlpha2Companions, AreSetAsideAndTheTrueCellRanksFirst) {
  const CompanionCase& c = GetParam();
  const LabRun run = runIndexOn(c.file);
  ASSERT_EQ(run.exitStatus, 0) << run.console;
  ASSERT_TRUE(run.result.is_object()) << run.console;
  const nlohmann::json& companions = run.result["kalpha2_companions"];
  ASSERT_GE(companions.size(), 3u) << run.console;
  for (const nlohmann::json& k : companions) {
    EXPECT_LT(k["parent_position"].get<double>(), k["position"].get<double>());
    EXPECT_NEAR(k["position"].get<double>(), k["expected_position"].get<double>(), 0.035);
  }
  EXPECT_NE(run.console.find("Kα2 companions"), std::string::npos) << run.console;
  ASSERT_FALSE(run.result["candidates"].empty()) << run.console;
  const nlohmann::json& best = run.result["candidates"][0];
  EXPECT_TRUE(isLattice(best, c.truth)) << run.console;
  EXPECT_EQ(best["unindexed_all"].get<int>(), 0) << run.console;
}

INSTANTIATE_TEST_SUITE_P(SmallCells, KAlpha2Companions,
                         ::testing::Values(CompanionCase{"p02-kalpha2.dat", halite},
                                           CompanionCase{"p03-kalpha2.dat", {"cP", 4.1569, 0.0}},
                                           CompanionCase{"p04-kalpha2.dat", {"tP", 4.5937, 2.9587}},
                                           CompanionCase{"p05-kalpha2.dat", {"tI", 3.7845, 9.5143}},
                                           CompanionCase{"p06-kalpha2.dat", {"hP", 3.2498, 5.2066}},
                                           CompanionCase{"p07-kalpha2.dat", {"hR", 4.7589, 12.991}},
                                           CompanionCase{"p08-kalpha2.dat", {"hP", 3.1498, 4.7702}}),
                         [](const ::testing::TestParamInfo<CompanionCase>& info) {
                           return fs::path(info.param.file).stem().string().substr(0, 3);
                         });

TEST(KAlpha2Companions, KeepKa2KeepsEveryLine) {
  const LabRun run = runIndexOn("p04-kalpha2.dat", "--keep-ka2");
  ASSERT_TRUE(run.result.is_object()) << run.console;
  EXPECT_TRUE(run.result["kalpha2_companions"].empty());
  EXPECT_EQ(run.console.find("Kα2 companions"), std::string::npos);
}

TEST(KAlpha2Companions, TheWeightedMeanIsNoKAlpha1Wavelength) {
  // --wave CuKa stays for unresolved doublets: nothing is set aside.
  const LabRun run = runIndexOn("p04-kalpha2.dat", "--wave CuKa");
  ASSERT_TRUE(run.result.is_object()) << run.console;
  EXPECT_TRUE(run.result["kalpha2_companions"].empty());
}

// d-spacings need no wavelength: indexed as given, no zero refined, and said so.
TEST(DSpacingLists, BelowHalfTheCuWavelengthAreIndexedAsGiven) {
  const LabRun run = runIndexOn("nacl-short-d.txt");
  ASSERT_EQ(run.exitStatus, 0) << run.console;
  ASSERT_TRUE(run.result.is_object()) << run.console;
  EXPECT_EQ(run.console.find("sin²θ above 1"), std::string::npos) << run.console;
  ASSERT_FALSE(run.result["candidates"].empty()) << run.console;
  EXPECT_TRUE(isLattice(run.result["candidates"][0], halite)) << run.console;
  EXPECT_FALSE(run.result["refine_zero"].get<bool>());
  EXPECT_FALSE(run.result["candidates"][0]["zero_refined"].get<bool>());
}

TEST(DSpacingLists, WithoutAWavelengthHaveNoZeroToRefine) {
  const LabRun run = runIndexOn("p04-d-spacings.txt");
  ASSERT_EQ(run.exitStatus, 0) << run.console;
  ASSERT_TRUE(run.result.is_object()) << run.console;
  EXPECT_NE(run.console.find("no zero point refined"), std::string::npos) << run.console;
  EXPECT_FALSE(run.result["refine_zero"].get<bool>());
  ASSERT_FALSE(run.result["candidates"].empty());
  const nlohmann::json& best = run.result["candidates"][0];
  EXPECT_TRUE(isLattice(best, {"tP", 4.5937, 2.9587})) << run.console;
  EXPECT_FALSE(best["zero_refined"].get<bool>());
  EXPECT_EQ(best["zero_shift"].get<double>(), 0.0);
  EXPECT_EQ(best["zero_shift_esd"].get<double>(), 0.0);
  EXPECT_EQ(run.console.find("zero ="), std::string::npos) << run.console;  // no refined zero printed
}

TEST(DSpacingLists, WithAWavelengthShareTheScansZero) {
  const LabRun run = runIndexOn("p04-d-spacings.txt", "--wave CuKa1");
  ASSERT_TRUE(run.result.is_object()) << run.console;
  EXPECT_TRUE(run.result["refine_zero"].get<bool>());
  ASSERT_FALSE(run.result["candidates"].empty());
  EXPECT_TRUE(run.result["candidates"][0]["zero_refined"].get<bool>());
}

}  // namespace
}  // namespace kavri::e2e
