// The verdict as a user meets it: the true cell first on lab-like lists, and an honest confidence word when the data cannot tell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

struct VerdictRun {
  int exitStatus = -1;
  std::string console;
  nlohmann::json result;  // NAME.json
};

VerdictRun indexCopyOf(const std::string& dataFile) {
  const std::string name = fs::path(dataFile).filename().string();
  const std::string directory = freshDirectory();
  fs::copy_file(dataFile, directory + "/" + name);
  const RawRun raw = runRawIn(directory, "", "index '" + name + "' --out out", 120);
  VerdictRun run{raw.exitStatus, raw.console, nullptr};
  const std::string json = directory + "/out/" + fs::path(name).stem().string() + ".json";
  if (fs::exists(json)) run.result = nlohmann::json::parse(readFile(json));
  std::error_code ignored;
  fs::remove_all(directory, ignored);
  return run;
}

std::string wordOf(const VerdictRun& run) { return run.result["verdict"]["word"].get<std::string>(); }

bool edgesNear(const nlohmann::json& cell, double a, double b, double c, double tolerance) {
  return std::fabs(cell["a"].get<double>() - a) <= tolerance && std::fabs(cell["b"].get<double>() - b) <= tolerance &&
         std::fabs(cell["c"].get<double>() - c) <= tolerance;
}

// Rows of the table whose true cell must come first.
TEST(VerdictCases, TheTrueCellRanksFirst) {
  const struct {
    const char* file;
    const char* lattice;
    double a, b, c;
  } cases[] = {
      // tP c = 2.488 Å with a line unindexed used to rank above the true c = 2.960 Å.
      {"peak-lists/rutile-comma.csv", "tP", 4.594, 4.594, 2.960},
      // 8 lines: a hexagonal cell of fewer calculated lines and three times the M(8) used to rank first.
      {"verdict/lab6-8-lines.dat", "cP", 4.157, 4.157, 4.157},
      // Pseudo-cubic Pbnm manganite: its cubic-looking supercell of twice the volume used to rank first.
      {"verdict/manganite-pbnm-30-lines.dat", "oP", 5.47, 5.49, 7.72},
      // p02 with 0.4 mm sample displacement: a tP 2.82 × 3.26 Å cell with 2 lines unindexed used to rank first.
      {"verdict/nacl-displacement-0.4mm.dat", "cF", 5.640, 5.640, 5.640},
      // p02 with every line 0.30° too high: a "best cell" of M(15) = 0 leaving all 15 lines unindexed
      // used to come first; the zero search finds the true cell.
      {"verdict/nacl-zero-plus-0.30.dat", "cF", 5.640, 5.640, 5.640},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const VerdictRun run = indexCopyOf(dataPath(c.file));
    EXPECT_EQ(run.exitStatus, 0) << run.console;
    ASSERT_TRUE(run.result.is_object()) << run.console;
    ASSERT_FALSE(run.result["candidates"].empty()) << run.console;
    const nlohmann::json& best = run.result["candidates"][0];
    EXPECT_EQ(best["lattice"], c.lattice) << run.console;
    EXPECT_TRUE(edgesNear(best["cell"], c.a, c.b, c.c, 0.01)) << best["cell"].dump();
    EXPECT_NE(wordOf(run), "none");
    EXPECT_NE(wordOf(run), "doubtful");
  }
}

// The pseudo-cubic supercell, when listed, is named for what it is.
TEST(VerdictCases, ASupercellIsNamedInTheTable) {
  const VerdictRun run = indexCopyOf(dataPath("verdict/manganite-pbnm-30-lines.dat"));
  for (const nlohmann::json& c : run.result["candidates"]) {
    if (c["rank"] == 1 || c["cell"]["volume"].get<double>() < 400.0) continue;
    ASSERT_FALSE(c["relations"].empty()) << c.dump();
    EXPECT_EQ(c["relations"][0]["kind"], "supercell");
    EXPECT_EQ(c["relations"][0]["index"], 2);
    EXPECT_NE(run.console.find("supercell (index 2) of 1"), std::string::npos) << run.console;
  }
}

// Lists that hold no cell, or too little to tell: never certain or probable.
TEST(VerdictCases, NoConfidentWordWithoutACell) {
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"verdict/twenty-random-lines.dat", "no convincing cell"},
      {"verdict/two-phases.dat", "no convincing cell"},
      {"verdict/three-lines.dat", "too few lines for a verdict"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const VerdictRun run = indexCopyOf(dataPath(c.file));
    EXPECT_EQ(run.exitStatus, 0) << run.console;
    ASSERT_TRUE(run.result.is_object()) << run.console;
    const std::string word = wordOf(run);
    EXPECT_TRUE(word == "doubtful" || word == "none") << word;
    EXPECT_NE(run.console.find(c.says), std::string::npos) << run.console;
    EXPECT_FALSE(run.result["verdict"]["advice"].empty());
    EXPECT_EQ(run.console.find("Best cell: certain"), std::string::npos);
    EXPECT_EQ(run.console.find("Best cell: probable"), std::string::npos);
  }
}

// p02 with every line 0.30° too high: no "best cell" that leaves its lines unindexed.
TEST(VerdictCases, NoCandidateLeavesMostLinesUnindexed) {
  const VerdictRun run = indexCopyOf(dataPath("verdict/nacl-zero-plus-0.30.dat"));
  ASSERT_TRUE(run.result.is_object()) << run.console;
  for (const nlohmann::json& c : run.result["candidates"]) {
    EXPECT_LE(2 * c["unindexed_20"].get<int>(), c["M20_lines"].get<int>()) << c.dump();
  }
  if (run.result["candidates"].empty()) {
    EXPECT_NE(run.result["verdict"]["advice"].dump().find("zero"), std::string::npos);
  } else {
    EXPECT_TRUE(edgesNear(run.result["candidates"][0]["cell"], 5.640, 5.640, 5.640, 0.01));
  }
}

// One, two and three lines: too few lines for a verdict, no best cell, never status "indexed".
TEST(VerdictCases, TooFewLinesAreNeverReportedAsIndexed) {
  const std::string directory = freshDirectory();
  const char* lines[] = {"31.705 100\n", "31.705 100\n45.444 63\n", "27.368 8\n31.705 100\n45.444 63\n"};
  const char* cards = "\nCHOICE=3,\nEND*\n";
  std::string arguments = "index";
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "lines" + std::to_string(n) + ".dat";
    std::ofstream(directory + "/" + name) << "NaCl, " << n << " lines\n" << lines[n - 1] << cards;
    arguments += " " + name;
    const RawRun single = runRawIn(directory, "", "index " + name + " --out single", 60);
    EXPECT_EQ(single.exitStatus, 0) << single.console;
    EXPECT_NE(single.console.find("too few lines for a verdict"), std::string::npos) << single.console;
    EXPECT_EQ(single.console.find("Best cell"), std::string::npos) << single.console;
  }
  const RawRun batch = runRawIn(directory, "", arguments + " --out batch", 120);
  EXPECT_EQ(batch.exitStatus, 0) << batch.console;
  std::istringstream csv(readFile(directory + "/batch/summary.csv"));
  std::string row;
  std::getline(csv, row);
  int rows = 0;
  while (std::getline(csv, row)) {
    EXPECT_NE(row.find(",too few lines,none,"), std::string::npos) << row;
    ++rows;
  }
  EXPECT_EQ(rows, 3);
  std::error_code ignored;
  fs::remove_all(directory, ignored);
}

// A trustworthy run says so first: the confidence word and X20 lead the best-cell block.
TEST(VerdictCases, TheBestCellBlockLeadsWithTheWordAndX20) {
  const VerdictRun run = indexCopyOf(dataPath("patterns/p02.dat"));
  EXPECT_NE(run.console.find("Best cell: certain, X15 = 0 (unindexed of the first 15 lines)"), std::string::npos)
      << run.console;
  EXPECT_EQ(wordOf(run), "certain");
}

}  // namespace
}  // namespace kavri::e2e
