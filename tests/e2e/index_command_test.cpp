// `kavri index` run as a user would: the true lattice ranked first, the result files, the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/program_run.h"
#include "support/json_schema_check.h"
#include "verdict/reduced_cell.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

// Runs `kavri index` on copies of data files and compares its JSON result with known cells. The
// truth comes from a true_cells.txt table, from the examples' README or from a cell written in the
// test, and isTrueLattice holds the first candidate against it. runIndex leaves its folder in
// place so that a test can still read the other output files; removeRun has to come after the last
// such read. The remaining tests cover agreement with the batch mode, the output folder and the
// refusals.
struct IndexRun {
  int exitStatus = -1;
  std::string console;
  std::string directory;
  nlohmann::json result;  // NAME.json, or null
};

// Runs `kavri index` on a copy of the data file in a fresh folder, the
// output going to the folder out/ there.
IndexRun runIndex(const std::string& dataFile, const std::string& options = "--out out") {
  const std::string name = fs::path(dataFile).filename().string();
  const std::string directory = freshDirectory();
  fs::copy_file(dataFile, directory + "/" + name);
  // The quotes keep a file name with spaces together as one argument.
  const RawRun raw = runRawIn(directory, "", "index '" + name + "' " + options, 120);
  IndexRun run{raw.exitStatus, raw.console, directory, nullptr};
  // Only two places are looked at: beside the input when there are no options, otherwise out/. A
  // run with `--out new/deeper` therefore keeps a null result even when it succeeds.
  const std::string json = directory + "/" + (options.empty() ? "" : "out/") + fs::path(name).stem().string() + ".json";
  // A missing file leaves the result null for the test to notice; a file that is not valid JSON
  // throws.
  if (fs::exists(json)) run.result = nlohmann::json::parse(readFile(json));
  return run;
}

// The error_code overload keeps a failed removal from throwing. A test stopped by an ASSERT never
// gets here, so its folder stays on disk.
void removeRun(const IndexRun& run) {
  std::error_code ignored;
  fs::remove_all(run.directory, ignored);
}

// Trailing newlines are skipped first: for "a\nbc\n\n" end is 3 and start is 1, which gives the
// two characters "bc". Text without any other character gives an empty string.
std::string lastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// The position in the string becomes the enum value, so the letters must stand in the order of the
// enumerators of verdict::Centring; "C" gives 3. It takes the bare centring letter: a symbol such
// as "mC" is not found and yields no valid value.
verdict::Centring centringOf(const std::string& letter) {
  static const std::string letters = "PABCIFR";
  return static_cast<verdict::Centring>(letters.find(letter));
}

// Whether the candidate's cell with its centring is the true lattice: the
// same Niggli-reduced primitive cell.
bool isTrueLattice(const nlohmann::json& candidate, const TrueCell& truth) {
  const nlohmann::json& c = candidate["cell"];
  const verdict::UnitCell cell{c["a"], c["b"], c["c"], c["alpha"], c["beta"], c["gamma"]};
  // Reducing first makes the setting irrelevant: a face-centred cubic cell with edge 4 becomes a
  // primitive one with edges 4/√2 = 2.828 and angles of 60 degrees, whichever cell of that lattice
  // was reported.
  const verdict::UnitCell reduced = verdict::reducedPrimitiveCell(cell, centringOf(candidate["centring"]));
  const ReportedCell& t = truth.reducedPrimitive;
  const verdict::UnitCell expected{t.a, t.b, t.c, t.alpha, t.beta, t.gamma};
  return verdict::sameLattice(reduced, expected, 0.003);
}

std::vector<TrueCell> trueCellsOf(const std::string& folder) {
  std::vector<TrueCell> cells;
  std::istringstream in(readFile(dataPath(folder + "/true_cells.txt")));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TrueCell t;
    ReportedCell& c = t.conventional;
    ReportedCell& r = t.reducedPrimitive;
    fields >> t.name >> t.system >> t.lattice >> c.a >> c.b >> c.c >> c.alpha >> c.beta >> c.gamma >> r.a >> r.b >>
        r.c >> r.alpha >> r.beta >> r.gamma;
    // A row needs all 15 fields. A short or malformed one fails the stream and is dropped, which
    // the callers' check on the number of rows then shows.
    if (fields) cells.push_back(t);
  }
  return cells;
}

// Every file of a folder of tests/data: rank 1 is the true lattice of true_cells.txt.
void expectTrueLatticeFirstOnEveryFile(const std::string& folder) {
  // The path is joined by literal concatenation, so KAVRI_DOCS must be defined as a string
  // literal.
  const auto schema = testing::JsonSchemaCheck::fromFile(KAVRI_DOCS "/index-result.schema.json");
  const std::vector<TrueCell> truths = trueCellsOf(folder);
  // Without this count an empty or partly read table would pass with few or no patterns run.
  ASSERT_EQ(truths.size(), 15u);
  for (const TrueCell& truth : truths) {
    SCOPED_TRACE(truth.name);
    const IndexRun run = runIndex(dataPath(folder + "/" + truth.name + ".dat"));
    EXPECT_EQ(run.exitStatus, 0) << run.console;
    // An ASSERT, because indexing a null result below would throw. It ends the whole loop, so
    // later patterns are not run after such a failure.
    ASSERT_TRUE(run.result.is_object()) << run.console;
    EXPECT_TRUE(schema.errorsOf(run.result).empty());
    ASSERT_FALSE(run.result["candidates"].empty());
    EXPECT_TRUE(isTrueLattice(run.result["candidates"][0], truth)) << run.result["candidates"][0]["cell"].dump();
    EXPECT_NE(lastLine(run.console).find(truth.name + ".json"), std::string::npos) << lastLine(run.console);
    removeRun(run);
  }
}

TEST(IndexCommand, TheTrueLatticeRanksFirstOnEveryBundledPattern) { expectTrueLatticeFirstOnEveryFile("patterns"); }

TEST(IndexCommand, TheTrueLatticeRanksFirstOnMeasuredLookingData) {
  // This folder needs its own true_cells.txt, also with 15 rows.
  expectTrueLatticeFirstOnEveryFile("patterns-robust");
}

// The truth for a conventional cell and its lattice letter.
TrueCell trueCellOf(const verdict::UnitCell& c, const std::string& lattice) {
  TrueCell truth;
  truth.lattice = lattice;
  // The casts are required: narrowing from double to float inside braces does not compile.
  truth.conventional = {static_cast<float>(c.a), static_cast<float>(c.b), static_cast<float>(c.c),
                        static_cast<float>(c.alpha), static_cast<float>(c.beta), static_cast<float>(c.gamma)};
  // Reduced from the double values, by the same function that isTrueLattice applies to a
  // candidate, so both sides follow one convention.
  const verdict::UnitCell r = verdict::reducedPrimitiveCell(c, centringOf(lattice));
  truth.reducedPrimitive = {static_cast<float>(r.a), static_cast<float>(r.b), static_cast<float>(r.c),
                            static_cast<float>(r.alpha), static_cast<float>(r.beta), static_cast<float>(r.gamma)};
  return truth;
}

// The rows "| file | compound | system | lattice | a b c alpha beta gamma |" of examples/README.md.
std::vector<std::pair<std::string, TrueCell>> examples() {
  std::vector<std::pair<std::string, TrueCell>> rows;
  std::istringstream readme(readFile(std::string(KAVRI_EXAMPLES) + "/README.md"));
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("| ", 0) != 0 || line.find(".dat") == std::string::npos) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar makes cells[0] the file name, cells[3] the lattice letter and
    // cells[4] the six cell values. The closing bar adds no further cell, so a complete row has
    // exactly five.
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
    if (cells.size() < 5) continue;
    std::string file, lattice;
    verdict::UnitCell cell;
    // Reading with >> strips the padding blanks around the table entry.
    std::istringstream(cells[0]) >> file;
    std::istringstream(cells[3]) >> lattice;
    std::istringstream(cells[4]) >> cell.a >> cell.b >> cell.c >> cell.alpha >> cell.beta >> cell.gamma;
    const TrueCell truth = trueCellOf(cell, lattice);
    rows.emplace_back(file, truth);
  }
  return rows;
}

TEST(IndexCommand, EveryExampleGivesItsTrueCellFirst) {
  const auto rows = examples();
  ASSERT_EQ(rows.size(), 6u);
  for (const auto& [file, truth] : rows) {
    SCOPED_TRACE(file);
    const IndexRun run = runIndex(std::string(KAVRI_EXAMPLES) + "/" + file);
    EXPECT_EQ(run.exitStatus, 0) << run.console;
    ASSERT_TRUE(run.result.is_object() && !run.result["candidates"].empty()) << run.console;
    EXPECT_TRUE(isTrueLattice(run.result["candidates"][0], truth));
    removeRun(run);
  }
}

TEST(IndexCommand, AsBatchWritesTheSameSearchFilesAsTheBatchMode) {
  for (const char* name : {"p05", "p13"}) {
    SCOPED_TRACE(name);
    const std::string data = dataPath(std::string("patterns/") + name + ".dat");
    const IndexRun run = runIndex(data, "--out out --as-batch");
    // The search files can match those of the batch mode only if a single pass was made.
    EXPECT_EQ(run.result["search"]["passes"], 1);
    const ProgramRun batch = runProgram(data, true);
    // Compared as whole texts, so any difference in the listing, even in spacing, fails the test.
    EXPECT_EQ(readFile(run.directory + "/out/" + name + ".long"), batch.longOutput);
    EXPECT_EQ(readFile(run.directory + "/out/" + name + ".short"), batch.condensed);
    removeRun(run);
  }
}

// The faults of lab data that kavri index mends: the batch mode never
// announces the fixture's cell, kavri index ranks it first, found by the
// pass that should find it (the pseudo-tetragonal cell by the search on the
// data as given, with the relative symmetry test).
TEST(IndexCommand, FindsWhatTheBatchModeMissesOnFaultyData) {
  struct Case {
    const char* file;
    const char* lattice;
    verdict::UnitCell cell;
    const char* pass;  // found_by.pass of the best candidate
    double zero;       // its refined zero
  };
  // The first letter of the lattice symbol gives the crystal family and the second the centring.
  // In the last row a and b differ by only 0.05, and the orthorhombic symbol is still expected.
  const Case cases[] = {
      {"shifted-cubic", "cP", {4.15692, 4.15692, 4.15692, 90, 90, 90}, "zero correction", 0.12},
      {"foreign-first-line", "mC", {12.214, 3.0371, 5.7981, 90, 103.83, 90}, "lines left out", 0.0},
      {"pseudo-tetragonal", "oP", {10.00, 10.05, 6.30, 90, 90, 90}, "search", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string data = dataPath(std::string("lab/") + c.file + ".dat");
    const ProgramRun batch = runProgram(data, true);
    // Only the centring letter is passed on: "mC" gives "C".
    const TrueCell truth = trueCellOf(c.cell, std::string(1, c.lattice[1]));
    // The batch mode may accept other cells or none at all; only the true one must be absent.
    for (const ReportedCell& s : acceptedSolutions(batch.condensed)) EXPECT_FALSE(sameEdges(s, truth.conventional, 0.01f));
    const IndexRun run = runIndex(data);
    EXPECT_EQ(run.exitStatus, 0) << run.console;
    ASSERT_TRUE(run.result.is_object() && !run.result["candidates"].empty()) << run.console;
    const nlohmann::json& best = run.result["candidates"][0];
    // The symbol is checked separately because isTrueLattice compares reduced cells only and would
    // not notice a wrong symbol on the right lattice.
    EXPECT_EQ(best["lattice"], c.lattice);
    EXPECT_TRUE(isTrueLattice(best, truth)) << best["cell"].dump();
    EXPECT_EQ(best["found_by"]["pass"], c.pass) << best["found_by"].dump();
    // For the shifted cubic data this accepts a zero from 0.11 to 0.13.
    EXPECT_NEAR(best["zero_shift"].get<double>(), c.zero, 0.01);
    removeRun(run);
  }
}

TEST(IndexCommand, OutputFolderDefaultsToTheInputsAndIsCreated) {
  const std::string data = dataPath("patterns/p04.dat");
  // With empty options no --out is passed, so the results are expected next to the copied input.
  const IndexRun beside = runIndex(data, "");
  EXPECT_EQ(beside.exitStatus, 0);
  EXPECT_TRUE(fs::exists(beside.directory + "/p04.json"));
  EXPECT_TRUE(fs::exists(beside.directory + "/p04.long"));
  removeRun(beside);
  // Neither new nor deeper is made by the test, so the command has to create both levels.
  const IndexRun nested = runIndex(data, "--out new/deeper");
  EXPECT_EQ(nested.exitStatus, 0);
  EXPECT_TRUE(fs::exists(nested.directory + "/new/deeper/p04.short"));
  removeRun(nested);
}

TEST(IndexCommand, RefusalsAndUsage) {
  struct Case {
    const char* name;
    const char* data;  // nullptr: no input file is written
    const char* arguments;
    int status;
    const char* says;
  };
  // Status 1 goes with input that is absent or refused, 2 with a wrong command line and 0 with
  // help. The unknown option row names a p.dat that the test does not write, yet expects the
  // complaint about the option and status 2.
  const Case cases[] = {
      {"missing input", nullptr, "index absent.dat", 1, "absent.dat"},
      {"card the search refuses", "T\n27.4 100\n\nCHOICE=3, WAVE=0.0,\nEND*\n", "index bad.dat", 1, "WAVE must be above 0"},
      {"no END card", "T\n27.4 100\n\nCHOICE=3,\n", "index bad.dat", 1, "bad.dat"},
      {"unknown option", nullptr, "index p.dat --frobnicate", 2, "unknown option --frobnicate"},
      {"no input", nullptr, "index", 2, "no input file"},
      {"help", nullptr, "index --help", 0, "--out DIR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string directory = freshDirectory();
    // The temporary stream is closed at the end of this statement, so the data is on disk before
    // the command starts.
    if (c.data != nullptr) std::ofstream(directory + "/bad.dat") << c.data;
    const RawRun run = runRawIn(directory, "", c.arguments);
    EXPECT_EQ(run.exitStatus, c.status);
    EXPECT_NE(run.console.find(c.says), std::string::npos) << run.console;
    std::error_code ignored;
    fs::remove_all(directory, ignored);
  }
}

}  // namespace
}  // namespace kavri::e2e
