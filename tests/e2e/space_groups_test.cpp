// `kavri index` names the space groups the lines allow: the true group's class first where the lines tell it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

// What one run leaves after its folder is gone: the tests assert on these copies, not on files.
// `result` stays null when no JSON was written for the first pattern, so it needs a check before
// candidates are read from it.
struct SpaceGroupRun {
  int exitStatus = -1;
  std::string console;
  nlohmann::json result;  // out/NAME.json
};

// Runs `index` in a fresh folder on copies of the patterns, passed by bare file name, so two
// patterns with the same file name would make the copy throw. The list must not be empty, as its
// first entry names the JSON that is read: patterns/p12.dat gives out/p12.json.
SpaceGroupRun runOn(const std::vector<std::string>& patterns, const std::string& options = "") {
  const std::string directory = freshDirectory();
  std::string names;
  for (const std::string& p : patterns) {
    fs::copy_file(dataPath(p), directory + "/" + fs::path(p).filename().string());
    names += " " + fs::path(p).filename().string();
  }
  const RawRun raw = runRawIn(directory, "", "index" + names + " --out out " + options, 120);
  SpaceGroupRun run{raw.exitStatus, raw.console, nullptr};
  const std::string json = directory + "/out/" + fs::path(patterns.front()).stem().string() + ".json";
  if (fs::exists(json)) run.result = nlohmann::json::parse(readFile(json));
  // A batch run's summary travels as an extra key beside the first file's own results; on a null
  // result this assignment would create the object. With a single pattern the key is absent.
  if (patterns.size() > 1) run.result["summary.csv"] = readFile(directory + "/out/summary.csv");
  // Both outputs must be read before this point, since the folder goes with them.
  fs::remove_all(directory);
  return run;
}

// Compares by International Tables number, so any setting of the group matches; an empty group
// list gives false.
bool holdsGroup(const nlohmann::json& extinctionClass, int number) {
  for (const auto& g : extinctionClass["space_groups"]) {
    if (g["number"] == number) return true;
  }
  return false;
}

struct ToldCase {
  const char* pattern;
  const char* firstClass;  // in the cell's axes as kavri gives them
  int number;              // the true group, International Tables
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ToldCase; otherwise a failure would print the struct's raw bytes.
void PrintTo(const ToldCase& c, std::ostream* out) { *out << c.pattern; }

class SpaceGroupTold : public ::testing::TestWithParam<ToldCase> {};

TEST_P(SpaceGroupTold, TheTrueGroupsClassRanksFirstWithoutViolations) {
  const ToldCase& c = GetParam();
  const SpaceGroupRun run = runOn({std::string("patterns/") + c.pattern + ".dat"});
  ASSERT_EQ(run.exitStatus, 0) << run.console;
  ASSERT_FALSE(run.result.is_null());
  const nlohmann::json& classes = run.result["candidates"][0]["extinction"];
  // With a single class the loop below would compare nothing and pass without showing that the
  // lines tell the class.
  ASSERT_GT(classes.size(), 1u);
  const nlohmann::json& first = classes[0];
  EXPECT_EQ(first["symbol"], c.firstClass);
  EXPECT_TRUE(holdsGroup(first, c.number)) << first.dump();
  EXPECT_EQ(first["violations"], 0);
  // It is told: every class after it is violated or scores a lower M(20).
  for (std::size_t i = 1; i < classes.size(); ++i) {
    // A rival with no violations and an M(20) equal to the first one's fails here: a tie means the
    // lines do not decide.
    EXPECT_TRUE(classes[i]["violations"] > 0 || classes[i]["M20"] < first["M20"]) << classes[i].dump();
  }
  EXPECT_NE(run.console.find("Space groups of candidate 1"), std::string::npos) << run.console;
  EXPECT_NE(run.console.find(std::string("  1.  ") + c.firstClass), std::string::npos) << run.console;
}

INSTANTIATE_TEST_SUITE_P(BundledPatterns, SpaceGroupTold,
                         ::testing::Values(ToldCase{"p12", "P 1 21/c 1", 14},    // baddeleyite
                                           ToldCase{"p01", "F d -3 m", 227},     // silicon
                                           ToldCase{"p05", "I 41/a m d", 141},   // anatase, body-centred
                                           ToldCase{"p03", "P m -3 m", 221}),    // LaB6, no condition
                         [](const ::testing::TestParamInfo<ToldCase>& info) { return std::string(info.param.pattern); });

// Pbnm and Pnma are both number 62, so the number alone cannot show which axes are meant; the
// symbol and the permuted cell edges in `setting_change` do.
TEST(SpaceGroups, OlivinesPbnmClassGivesTheAxesOfPnma) {
  const SpaceGroupRun run = runOn({"patterns/p09.dat"});
  ASSERT_EQ(run.exitStatus, 0) << run.console;
  const nlohmann::json& first = run.result["candidates"][0]["extinction"][0];
  EXPECT_TRUE(holdsGroup(first, 62)) << first.dump();
  EXPECT_EQ(first["violations"], 0);
  const nlohmann::json& change = first["setting_change"];
  ASSERT_TRUE(change.is_object()) << first.dump();
  EXPECT_EQ(change["symbol"], "P n m a");
  // Forsterite in Pnma: a = 10.193, b = 5.977, c = 4.752 Å.
  EXPECT_NEAR(change["cell"]["a"].get<double>(), 10.193, 0.01);
  EXPECT_NEAR(change["cell"]["b"].get<double>(), 5.977, 0.01);
  EXPECT_NEAR(change["cell"]["c"].get<double>(), 4.752, 0.01);
  EXPECT_NE(run.console.find(" is P n m a in the axes "), std::string::npos) << run.console;
}

TEST(SpaceGroups, ClassesTheLinesCannotTellApartAreNamedTogether) {
  // Olivine's lines give P 2 21 21 and P m m n the same violations and M(20).
  const SpaceGroupRun run = runOn({"patterns/p09.dat"});
  const nlohmann::json& classes = run.result["candidates"][0]["extinction"];
  int named = 0;
  for (const auto& x : classes) {
    for (const auto& other : x["indistinguishable_from"]) {
      // Counts links, not classes: two classes that name each other give 2, the least accepted
      // below. Without that minimum, a run that names no twins would pass with the loop body never
      // entered.
      ++named;
      const auto twin = std::find_if(classes.begin(), classes.end(), [&](const auto& y) { return y["symbol"] == other; });
      // Must stop the test, because the lines below dereference `twin`.
      ASSERT_NE(twin, classes.end());
      EXPECT_EQ((*twin)["violations"], x["violations"]);
      EXPECT_EQ((*twin)["n_calc"], x["n_calc"]);
      EXPECT_DOUBLE_EQ((*twin)["M20"].get<double>(), x["M20"].get<double>());
    }
  }
  EXPECT_GE(named, 2);
  EXPECT_NE(run.console.find("the lines cannot tell it from"), std::string::npos) << run.console;
}

TEST(SpaceGroups, NoSpaceGroupsLeavesThemOut) {
  const SpaceGroupRun run = runOn({"patterns/p12.dat"}, "--no-space-groups");
  ASSERT_EQ(run.exitStatus, 0) << run.console;
  EXPECT_FALSE(run.result["candidates"][0].contains("extinction"));
  EXPECT_EQ(run.console.find("Space groups of"), std::string::npos) << run.console;
}

// The class is the last column, so the header is cut after its last comma, and each row is matched
// from the comma before the class to the line end.
TEST(SpaceGroups, TheSummaryNamesEachFilesFirstClass) {
  // Three files at a time: the runs build and read the class tables side by side.
  const SpaceGroupRun run = runOn({"patterns/p12.dat", "patterns/p01.dat", "patterns/p09.dat"}, "--jobs 3");
  ASSERT_EQ(run.exitStatus, 0) << run.console;
  const std::string csv = run.result["summary.csv"];
  const std::string header = csv.substr(0, csv.find('\n'));
  EXPECT_EQ(header.substr(header.rfind(',') + 1), "extinction");
  EXPECT_NE(csv.find(",P 1 21/c 1\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",F d -3 m\n"), std::string::npos) << csv;
}

// Status 2 is also what the program gives for other unusable arguments, such as --scan with
// --peaks; input files it refuses give 1.
TEST(SpaceGroups, ACandidateRankBelowOneIsRefused) {
  const SpaceGroupRun run = runOn({"patterns/p12.dat"}, "--space-groups 0");
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.console.find("--space-groups takes the rank of a candidate"), std::string::npos) << run.console;
}

// Unlike rank 0, a rank past the end does not fail the run: the console says so, and the JSON
// still carries the classes of the first candidate.
TEST(SpaceGroups, ACandidateBeyondTheListIsSaidSo) {
  const SpaceGroupRun run = runOn({"patterns/p12.dat"}, "--space-groups 9");
  EXPECT_EQ(run.exitStatus, 0) << run.console;
  EXPECT_NE(run.console.find("No candidate 9 to show the space groups of"), std::string::npos) << run.console;
  EXPECT_TRUE(run.result["candidates"][0].contains("extinction"));
}

}  // namespace
}  // namespace kavri::e2e
