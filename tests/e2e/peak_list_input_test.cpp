// `kavri index` on the peak lists users have: twins of every bundled pattern, a batch, options, refusals, the guide.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>

#include "e2e/program_run.h"
#include "support/json_schema_check.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

// Rewrites the bundled card-format data sets as plain, CSV and d-spacing lists, runs the built
// program's index command on them and compares the results. patternOf reads a data set into a
// Pattern, writeTwins writes its other forms, and expectSameBestCells runs the batch and reads the
// summary back. Those comparisons rely on summary rows standing in the order of the inputs. The
// remaining tests feed in small or bundled files to check refusals, option precedence and the
// README example. Numbers stay as text in a Pattern, so copied positions and intensities keep
// their original digits.
struct Pattern {
  std::string name, title;
  std::vector<std::pair<std::string, std::string>> peaks;  // position and intensity as written
  int choice = 0;
  std::string wave = "1.5405981";
};

// The title, the lines up to the blank one, CHOICE and WAVE of a bundled data set.
Pattern patternOf(const std::string& path) {
  Pattern p;
  p.name = fs::path(path).stem().string();
  std::istringstream in(readFile(path));
  std::getline(in, p.title);
  std::string line;
  // The line that ends this loop is consumed, so the next loop starts on the cards.
  while (std::getline(in, line) && line.find_first_not_of(" \t") != std::string::npos) {
    std::istringstream fields(line);
    std::string position, intensity;
    fields >> position >> intensity;
    p.peaks.emplace_back(position, intensity);
  }
  for (std::string cards; std::getline(in, line);) {
    for (const char* key : {"CHOICE=", "WAVE="}) {
      const std::size_t at = line.find(key);
      if (at == std::string::npos) continue;
      // The value runs from behind the key to the next comma. In "CHOICE=3, WAVE=1.5406," the
      // second key starts at 10 and its comma is at 21, so 21 - 10 - 5 = 6 characters are taken.
      // Without a comma the count becomes huge and substr stops at the end of the line.
      const std::string value = line.substr(at + std::string(key).size(), line.find(',', at) - at - std::string(key).size());
      if (key[0] == 'C') p.choice = std::stoi(value);
      if (key[0] == 'W') p.wave = value;
    }
  }
  return p;
}

// Bragg's law, d = wave / (2 sin theta). Positions are two-theta in degrees unless choice is 4, so
// pi / 360 both halves the angle and converts it to radians: at 60 degrees the sine is 0.5 and d
// equals the wavelength. Nine decimals keep the rounding far below the 1e-6 that sameBestCell
// allows.
std::string dSpacingOf(const Pattern& p, const std::string& position) {
  if (p.choice == 4) return position;
  const double twoTheta = std::stod(position);
  char text[64];
  std::snprintf(text, sizeof text, "%.9f", std::stod(p.wave) / (2.0 * std::sin(twoTheta * std::numbers::pi / 360.0)));
  return text;
}

// The same peaks as a plain two-column list, a CSV table and a d-list, the
// wavelength in a comment as such files carry it.
void writeTwins(const Pattern& p, const std::string& folder) {
  const std::string unit = p.choice == 4 ? "d" : "2Theta";
  // The three streams close when the function returns, so the files are complete before the
  // program reads them.
  std::ofstream plain(folder + "/" + p.name + "-plain.txt");
  std::ofstream csv(folder + "/" + p.name + "-table.csv");
  std::ofstream dList(folder + "/" + p.name + "-d.txt");
  plain << "# " << p.title << "\n# wavelength = " << p.wave << "\n";
  csv << "# wavelength = " << p.wave << "\n" << unit << ",Intensity\n";
  dList << "# " << p.title << "\n# wavelength " << p.wave << "\nd-spacing  I\n";
  for (const auto& [position, intensity] : p.peaks) {
    plain << position << "\t" << intensity << "\n";
    csv << position << "," << intensity << "\n";
    dList << dSpacingOf(p, position) << "  " << intensity << "\n";
  }
}

// A file that cannot be opened reads as empty text and gives no rows, so callers check the row
// count before they index. A line that is not JSON throws.
std::vector<nlohmann::json> jsonLines(const std::string& path) {
  std::vector<nlohmann::json> rows;
  std::istringstream in(readFile(path));
  for (std::string line; std::getline(in, line);) rows.push_back(nlohmann::json::parse(line));
  return rows;
}

// The lattice and the refined cell, to a millionth of an ångström or degree.
bool sameBestCell(const nlohmann::json& a, const nlohmann::json& b) {
  // Two rows without a best cell do not count as equal, so a pattern that fails in every form
  // cannot pass. The key itself must exist, because operator[] on a const object may not be given
  // an absent one.
  if (a["best"].is_null() || b["best"].is_null() || a["best"]["lattice"] != b["best"]["lattice"]) return false;
  for (const char* parameter : {"a", "b", "c", "alpha", "beta", "gamma"}) {
    const double x = a["best"]["cell"][parameter], y = b["best"]["cell"][parameter];
    if (std::fabs(x - y) > 1e-6) return false;
  }
  return true;
}

// Runs one batch in the folder and checks that each group of `size` rows
// (the card-format original first) has one best cell.
void expectSameBestCells(const std::string& folder, const std::string& inputs, const std::string& options,
                         std::size_t size) {
  // The inputs bring their own leading blank, so none is added after the command word.
  const RawRun run = runRawIn(folder, "", "index" + inputs + " --jobs 4 --out out " + options, 600);
  EXPECT_EQ(run.exitStatus, 0) << run.console;
  EXPECT_EQ(run.console.find('\r'), std::string::npos);  // no progress bar off a terminal
  const std::vector<nlohmann::json> rows = jsonLines(folder + "/out/summary.jsonl");
  // One group for each of the 15 bundled patterns: 45 rows in groups of three, 30 in groups of
  // two. Adding a .dat file to the patterns changes this number. A failure here leaves only this
  // helper, and the calling test goes on.
  ASSERT_EQ(rows.size(), 15 * size);
  const auto schema = testing::JsonSchemaCheck::fromFile(KAVRI_DOCS "/index-result.schema.json");
  for (const nlohmann::json& row : rows) {
    const nlohmann::json result = nlohmann::json::parse(readFile(folder + "/" + row["json"].get<std::string>()));
    EXPECT_TRUE(schema.errorsOf(result).empty()) << row["json"];
  }
  // Row i is the original and the rows up to i + size - 1 are its twins, whatever order the four
  // jobs finish in. With size 3, row 3 is compared with rows 4 and 5.
  for (std::size_t i = 0; i < rows.size(); i += size) {
    SCOPED_TRACE(rows[i]["input"].get<std::string>());
    EXPECT_EQ(rows[i]["status"], "indexed");
    for (std::size_t twin = i + 1; twin < i + size; ++twin) {
      EXPECT_TRUE(sameBestCell(rows[i], rows[twin])) << rows[i]["best"].dump() << "\n" << rows[twin].dump();
    }
  }
}

TEST(PeakListInput, EveryBundledPatternAsPlainListCsvAndDListGivesTheSameBestCell) {
  const std::string folder = freshDirectory();
  std::string angles, spacings;
  for (const auto& entry : fs::directory_iterator(dataPath("patterns"))) {
    // The folder also holds true_cells.txt, which is no data set. The order of the iterator does
    // not matter, since each group is built from one name.
    if (entry.path().extension() != ".dat") continue;
    const Pattern p = patternOf(entry.path().string());
    fs::copy_file(entry.path(), folder + "/" + p.name + ".dat");
    writeTwins(p, folder);
    // The original must come first in its group, as the others are compared with it. The names
    // reach the shell unquoted, so they must not contain blanks.
    angles += " " + p.name + ".dat " + p.name + "-plain.txt " + p.name + "-table.csv";
    spacings += " " + p.name + ".dat " + p.name + "-d.txt";
  }
  // Both batches write to the same output folder, so the first must be checked before the second
  // replaces its summary.
  expectSameBestCells(folder, angles, "", 3);
  // d-spacings carry no zero point: the original is compared refined without one.
  expectSameBestCells(folder, spacings, "--no-zero", 2);
  fs::remove_all(folder);
}

TEST(PeakListInput, AFileThatIsRefusedDoesNotStopTheBatch) {
  const std::string folder = freshDirectory();
  fs::copy_file(dataPath("patterns/p04.dat"), folder + "/p04.dat");
  fs::copy_file(dataPath("patterns/p06.dat"), folder + "/p06.dat");
  std::ofstream(folder + "/bad.txt") << "2theta I\n27.4 100\n36.1 strong\n";
  const RawRun run = runRawIn(folder, "", "index p04.dat bad.txt p06.dat --jobs 2", 120);
  // One refused file is enough for exit status 1, even though the other two are indexed.
  EXPECT_EQ(run.exitStatus, 1) << run.console;
  EXPECT_NE(run.console.find("bad.txt: refused: bad.txt:3: expected a number as the intensity"), std::string::npos)
      << run.console;
  EXPECT_NE(run.console.find("3 files: 2 indexed, 1 refused"), std::string::npos) << run.console;
  const std::vector<nlohmann::json> rows = jsonLines(folder + "/summary.jsonl");
  // The rows are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["best"]["lattice"], "tP");
  EXPECT_EQ(rows[1]["status"], "refused");
  EXPECT_EQ(rows[2]["best"]["lattice"], "hP");
  EXPECT_TRUE(fs::exists(folder + "/p06.json"));
  std::istringstream csv(readFile(folder + "/summary.csv"));
  int csvLines = 0;
  for (std::string line; std::getline(csv, line);) ++csvLines;
  EXPECT_EQ(csvLines, 4);  // header and three files
  fs::remove_all(folder);
}

TEST(PeakListInput, OptionsBeatTheFilesCardsInTheSearchsEchoAndTheJson) {
  const std::string folder = freshDirectory();
  fs::copy_file(dataPath("patterns/p04.dat"), folder + "/p04.dat");
  // The inner quotes keep the two cards together as one shell argument.
  const RawRun run = runRawIn(folder, "", "index p04.dat --merit 20 --cem 15 --cards 'NIX=0, D1=0.0003'", 120);
  EXPECT_EQ(run.exitStatus, 0) << run.console;
  const std::string condensed = readFile(folder + "/p04.short");
  // The blanks are part of the check: these texts match only when the number stands in its
  // fixed-width column.
  EXPECT_NE(condensed.find(" Figure of merit required=   20"), std::string::npos);
  EXPECT_NE(condensed.find(" Max number of unindexed lines in figure of merit test=    0"), std::string::npos);
  EXPECT_NE(condensed.find(" Max cell edge= 15.0"), std::string::npos);
  EXPECT_NE(condensed.find(" D1=   .000300"), std::string::npos);
  const nlohmann::json result = nlohmann::json::parse(readFile(folder + "/p04.json"));
  EXPECT_EQ(result["settings"]["MERIT"], 20);
  EXPECT_EQ(result["settings"]["CEM"], 15.0);
  fs::remove_all(folder);
}

TEST(PeakListInput, WhatCannotBeReadIsRefusedWithFileLineAndReason) {
  struct Case {
    const char* file;
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"peaks.txt", "27.4 100\n36.1 strong\n", "kavri index: peaks.txt:2: expected a number as the intensity"},
      {"peaks.csv", "\"2theta,I\n27.4,100\n", "kavri index: peaks.csv:1: a quoted field is not closed"},
      {"peaks.txt",
       "#PWDR tof Peak List\n#      pos        dsp        esd          int        esd        alp        bet        sig"
       "        gam       FWHM\n  14352.18 2.48707 0.00015 6894.55 98.10 0.500 0.030 10.000 0.000 25.33\n",
       "kavri index: peaks.txt:2: a time-of-flight peak list"},
      {"peaks.dat", "T\n27.4 100\n\nCHOICE=3, SELEKT=0,\nEND*\n", "kavri index: peaks.dat:4: unknown keyword SELEKT"},
      {"peaks.txt", "2.0\n2.5\n3.2\n4.1\n", "like d-spacings in ascending order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const std::string folder = freshDirectory();
    std::ofstream(folder + "/" + c.file) << c.text;
    const RawRun run = runRawIn(folder, "", std::string("index ") + c.file);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.console.find(c.says), std::string::npos) << run.console;
    fs::remove_all(folder);
  }
}

// The README's guide shows `kavri index my-peaks.txt --wave CuKa1` and what
// it prints: the lines shown must be what the program prints.
TEST(PeakListInput, TheGuidesPlainListExamplePrintsWhatTheReadmeShows) {
  const std::string folder = freshDirectory();
  fs::copy_file(std::string(KAVRI_EXAMPLES) + "/my-peaks.txt", folder + "/my-peaks.txt");
  const RawRun run = runRawIn(folder, "", "index my-peaks.txt --wave CuKa1", 120);
  EXPECT_EQ(run.exitStatus, 0) << run.console;
  const std::string readme = readFile(std::string(KAVRI_EXAMPLES) + "/../README.md");
  // Without the command in the README, the comparison below would have no example to refer to.
  ASSERT_NE(readme.find("kavri index my-peaks.txt --wave CuKa1"), std::string::npos);
  std::istringstream console(run.console);
  int shown = 0;
  for (std::string line; std::getline(console, line);) {
    if (line.rfind("Read ", 0) != 0 && line.rfind("   1  ", 0) != 0 && line.rfind("Best cell", 0) != 0) continue;
    line.erase(line.find_last_not_of(' ') + 1);  // the empty flags column
    // Four blanks are the indent of a Markdown code block. The README need only contain the line,
    // so text after it there is not noticed.
    EXPECT_NE(readme.find("    " + line), std::string::npos) << "the README does not show: " << line;
    ++shown;
  }
  // Fails when a line is missing from the console, which the loop alone would pass over.
  EXPECT_EQ(shown, 3);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kavri::e2e
