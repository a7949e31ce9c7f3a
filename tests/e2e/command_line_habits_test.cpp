// The command line as users and scripts meet it: kavri FILE, short refusals, - as stdin, exit status, notes once.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

// Runs the built kavri program through the shell and checks its exit status, what it prints on
// each stream and which files it leaves. A test makes a folder of its own, with input copies where
// needed, starts kavri with that folder as current directory, and reads the captured streams and
// JSON results back. Tables of cases drive the checks of refusals and exit statuses, while piping,
// naming, terminals and batch notes have tests of their own. Results have to be examined before
// removeFolder, which deletes the captured streams too.
constexpr int exitCompleted = 0;
constexpr int exitRefused = 1;
constexpr int exitUsage = 2;
// Expected just where --require-cell is given: the same two-phases.dat completes with 0 without
// that option and ends with 3 with it.
constexpr int exitNoConvincingCell = 3;

// A run with its two streams apart: the refusals must go to standard error
// alone, in one or two lines.
struct SplitRun {
  // WEXITSTATUS yields 0 to 255, so -1 cannot be mistaken for a status the program returned
  // itself.
  int exitStatus = -1;
  std::string out, err;
  std::string directory;
};

// Runs `kavri ARGUMENTS` in the folder, standard input given as a shell
// redirection or pipe (SOURCE | kavri ...). The kill after two minutes
// only guards against a hang.
SplitRun runIn(const std::string& directory, const std::string& arguments, const std::string& input = "< /dev/null",
               const std::string& pipeFrom = "") {
  // The binary's path is quoted but the arguments are not, so the shell splits them into words and
  // a case can hold a whole command line in one string. A run killed by timeout matches none of
  // the four expected statuses.
  const std::string program = "timeout -s KILL 120 '" + std::string(KAVRI_BINARY) + "' " + arguments;
  // A pipeline binds tighter than &&, so cd holds for both sides of the pipe, and out.txt and
  // err.txt land in the folder. When pipeFrom is given, input is ignored. The redirections and the
  // resulting status belong to kavri, the last command, so a feeder's own failure does not show in
  // exitStatus.
  const std::string command = "cd '" + directory + "' && " + (pipeFrom.empty() ? "" : pipeFrom + " | ") + program +
                              " " + (pipeFrom.empty() ? input : "") + " > out.txt 2> err.txt";
  const int raw = std::system(command.c_str());
  SplitRun run;
  // system() returns a wait status, not an exit code: WEXITSTATUS has a meaning only after
  // WIFEXITED has said yes.
  run.exitStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(directory + "/out.txt");
  run.err = readFile(directory + "/err.txt");
  run.directory = directory;
  return run;
}

// A fresh folder holding copies of the named files of tests/data.
std::string folderWith(const std::vector<std::string>& dataFiles) {
  const std::string directory = freshDirectory();
  for (const std::string& name : dataFiles) {
    // The subfolder is dropped, so patterns/p04.dat becomes p04.dat, the name the command lines
    // use. Two entries with the same file name would make copy_file throw, as it does not
    // overwrite by default.
    fs::copy_file(dataPath(name), directory + "/" + fs::path(name).filename().string());
  }
  return directory;
}

// Counts line ends, so a last line without one is not counted: "a\nb" gives 1.
std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// What the folder holds besides the input copies and the captured streams.
std::vector<std::string> filesMade(const std::string& directory, const std::vector<std::string>& inputs) {
  std::vector<std::string> made;
  // The listing does not descend: an output folder appears as one entry under its own name. The
  // order of entries is unspecified, which does not matter to callers that compare with an empty
  // list.
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name == "out.txt" || name == "err.txt" || name == "answers.txt") continue;
    if (std::find(inputs.begin(), inputs.end(), name) != inputs.end()) continue;
    made.push_back(name);
  }
  return made;
}

// The error_code overload keeps a failed removal from throwing and so from failing a test whose
// checks have passed. A failed ASSERT in a test body returns before this call and leaves the
// folder in place.
void removeFolder(const std::string& directory) {
  std::error_code ignored;
  fs::remove_all(directory, ignored);
}

// --- kavri with one argument, --help and --version --------------------------

struct TopLevelCase {
  // Becomes the last part of the GoogleTest name, so it must be unique within the table and hold
  // only letters, digits and underscores.
  const char* name;
  const char* arguments;
  int status;
  std::size_t errLines;     // lines on standard error
  const char* says;         // on standard error, or on standard output when errLines is 0
};

class TopLevelArguments : public testing::TestWithParam<TopLevelCase> {};

// The dialog's answers wait on standard input: a run that started the
// dialog would read them and write run.long.
TEST_P(TopLevelArguments, AnswerWithoutStartingTheDialog) {
  const TopLevelCase& c = GetParam();
  const std::string directory = folderWith({"patterns/p04.dat"});
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before kavri reads it.
  std::ofstream(directory + "/answers.txt") << "p04.dat\nrun.long\nrun.short\n";
  const SplitRun run = runIn(directory, c.arguments, "< answers.txt");
  EXPECT_EQ(run.exitStatus, c.status);
  EXPECT_EQ(lineCount(run.err), c.errLines) << run.err;
  // Help and version text belongs on standard output and refusals on standard error; errLines
  // tells which of the two this case expects.
  const std::string& shown = c.errLines == 0 ? run.out : run.err;
  EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
  if (c.errLines > 0) EXPECT_EQ(run.out, "");
  // filesMade skips answers.txt, so a run.long or run.short written by the dialog would be the
  // entry that fails this.
  EXPECT_EQ(filesMade(directory, {"p04.dat"}), std::vector<std::string>{});
  removeFolder(directory);
}

// The hint to use kavri index is the same for a file that exists and one that does not. The
// version row joins two adjacent string literals, so KAVRI_TEST_VERSION has to expand to a quoted
// literal.
INSTANTIATE_TEST_SUITE_P(
    Table, TopLevelArguments,
    testing::Values(
        TopLevelCase{"PeakListAlone", "p04.dat", exitUsage, 2, "kavri: to index p04.dat, run: kavri index p04.dat\n"},
        TopLevelCase{"MissingFileAlone", "absent.txt", exitUsage, 2, "run: kavri index absent.txt"},
        TopLevelCase{"DashAlone", "-", exitUsage, 2, "run: kavri index -"},
        TopLevelCase{"UnknownOption", "--verbose", exitUsage, 1,
                     "kavri: unknown option --verbose (kavri --help names the ways to run kavri)"},
        TopLevelCase{"Help", "--help", exitCompleted, 0, "kavri index INPUT"},
        TopLevelCase{"ShortHelp", "-h", exitCompleted, 0, "Usage: kavri [INPUT LONG CONDENSED]"},
        TopLevelCase{"Version", "--version", exitCompleted, 0, "kavri " KAVRI_TEST_VERSION}),
    [](const testing::TestParamInfo<TopLevelCase>& info) { return std::string(info.param.name); });

// --- kavri index: a wrong command line in one line ---------------------------

struct RefusalCase {
  const char* name;
  const char* arguments;
  // Held without its line end: the test adds that and the second line.
  const char* message;  // the first line of standard error
};

class IndexCommandLineRefusal : public testing::TestWithParam<RefusalCase> {};

// The message, then where the options are listed: never the whole help.
TEST_P(IndexCommandLineRefusal, NamesTheFaultAndWhereTheHelpIs) {
  const RefusalCase& c = GetParam();
  const std::string directory = folderWith({"peak-lists/rutile-two-columns.txt"});
  const SplitRun run = runIn(directory, c.arguments);
  EXPECT_EQ(run.exitStatus, exitUsage);
  // Compared whole rather than searched, so an extra line fails as well. For MissingValue the
  // stream must be "kavri index: --cell needs a value", then the pointer to the help, each with a
  // line end.
  EXPECT_EQ(run.err, std::string(c.message) + "\n(kavri index --help lists the options)\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(filesMade(directory, {"rutile-two-columns.txt"}), std::vector<std::string>{});
  removeFolder(directory);
}

// Rows that name rutile-two-columns.txt find it in the folder, so the refusal cannot come from a
// missing file. BadJobs tests the value just below the range and also the --option=value spelling;
// the other options with a value use a space.
INSTANTIATE_TEST_SUITE_P(
    Table, IndexCommandLineRefusal,
    testing::Values(
        RefusalCase{"UnknownOption", "index rutile-two-columns.txt --vool 300", "kavri index: unknown option --vool"},
        RefusalCase{"BadUnit", "index rutile-two-columns.txt --unit furlong",
                    "kavri index: --unit takes 2theta, theta, d, q, 1/d2 or sin2theta, not 'furlong'"},
        RefusalCase{"BadJobs", "index rutile-two-columns.txt --jobs=0",
                    "kavri index: --jobs takes a number of files at a time, 1 to 256, not '0'"},
        RefusalCase{"MissingValue", "index rutile-two-columns.txt --cell", "kavri index: --cell needs a value"},
        RefusalCase{"DashOption", "index -q",
                    "kavri index: unknown option -q (a file whose name starts with '-': put -- before it, or "
                    "write ./-q)"},
        RefusalCase{"NoInput", "index", "kavri index: no input file given"},
        RefusalCase{"NameWithAFolder", "index rutile-two-columns.txt --name sub/x",
                    "kavri index: --name takes a file name without a folder, not 'sub/x'"},
        RefusalCase{"StandardInputInABatch", "index - rutile-two-columns.txt",
                    "kavri index: - (standard input) is read alone: give it as the only input, or write ./- "
                    "for a file named -"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// --- kavri index -: a peak list on standard input ---------------------------

nlohmann::json resultIn(const std::string& path) {
  // A missing file becomes a JSON null that callers can test with is_null, while malformed JSON
  // makes parse throw and so fails the test.
  if (!fs::exists(path)) return nullptr;
  return nlohmann::json::parse(readFile(path));
}

void expectRutileFirst(const nlohmann::json& result) {
  // A failed ASSERT leaves this helper alone, so the calling test still goes on to its remaining
  // checks and removes its folder.
  ASSERT_FALSE(result.is_null());
  const nlohmann::json& best = result["candidates"][0];
  EXPECT_EQ(best["lattice"], "tP");
  // The tolerance accepts a from 4.592 to 4.596 and, on the next line, c from 2.958 to 2.962.
  EXPECT_NEAR(best["cell"]["a"].get<double>(), 4.594, 0.002);
  EXPECT_NEAR(best["cell"]["c"].get<double>(), 2.960, 0.002);
}

TEST(StandardInput, APipedPeakListIsIndexedAsStdinInTheOutFolder) {
  const std::string directory = folderWith({"peak-lists/rutile-two-columns.txt"});
  const SplitRun run = runIn(directory, "index - --out results", "", "cat rutile-two-columns.txt");
  EXPECT_EQ(run.exitStatus, exitCompleted) << run.err;
  EXPECT_NE(run.out.find("Read stdin: a plain peak list, 10 lines"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("note: read from standard input: the results are named stdin"), std::string::npos);
  EXPECT_NE(run.out.find("files in results: stdin.long"), std::string::npos) << run.out;
  // The .json file is missing from this list because resultIn and expectRutileFirst check it
  // below.
  for (const char* extension : {".long", ".short", ".svg", ".html"}) {
    EXPECT_TRUE(fs::exists(directory + "/results/stdin" + extension)) << extension;
  }
  const nlohmann::json result = resultIn(directory + "/results/stdin.json");
  expectRutileFirst(result);
  removeFolder(directory);
}

TEST(StandardInput, NameGivesTheResultsTheirNameInTheCurrentFolder) {
  const std::string directory = folderWith({"peak-lists/rutile-two-columns.txt"});
  // Takes the redirection path of runIn instead of the pipe, and gives no --out, so the results go
  // to the current folder.
  const SplitRun run = runIn(directory, "index - --name rutile", "< rutile-two-columns.txt");
  EXPECT_EQ(run.exitStatus, exitCompleted) << run.err;
  EXPECT_EQ(run.out.find("the results are named stdin"), std::string::npos);
  expectRutileFirst(resultIn(directory + "/rutile.json"));
  EXPECT_FALSE(fs::exists(directory + "/stdin.json"));
  removeFolder(directory);
}

struct StandardInputFault {
  const char* name;
  // Each row fills either input or feeder and leaves the other empty; runIn uses input only when
  // feeder is empty.
  const char* input;   // a redirection of standard input
  const char* feeder;  // or a command piped in
  const char* says;
};

class StandardInputRefusal : public testing::TestWithParam<StandardInputFault> {};

// Nothing to read ends the run at once with a message, and leaves no files.
TEST_P(StandardInputRefusal, EndsWithAMessageAndNoFiles) {
  const StandardInputFault& c = GetParam();
  const std::string directory = freshDirectory();
  const SplitRun run = runIn(directory, "index -", c.input, c.feeder);
  EXPECT_EQ(run.exitStatus, exitRefused);
  EXPECT_EQ(lineCount(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  EXPECT_EQ(filesMade(directory, {}), std::vector<std::string>{});
  removeFolder(directory);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StandardInputRefusal,
    testing::Values(
        StandardInputFault{"Empty", "< /dev/null", "", "kavri index: stdin: nothing came on standard input"},
        StandardInputFault{"WriterThatEndsSilently", "", "true", "kavri index: stdin: nothing came on standard input"},
        StandardInputFault{"NoPeakLine", "", "printf 'x y\\n27.4 strong\\n'", "kavri index: stdin:2:"}),
    [](const testing::TestParamInfo<StandardInputFault>& info) { return std::string(info.param.name); });

// A terminal on standard input would wait for a peak list nobody types.
TEST(StandardInput, ATerminalIsRefused) {
  if (std::system("command -v script > /dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to make a terminal";
  const std::string directory = freshDirectory();
  // script runs kavri on a pseudo-terminal, so kavri's standard input is a terminal although
  // script's own is /dev/null. Its -e option passes on kavri's exit status, without which the
  // check below would see script's. Both streams of kavri come through the one terminal, hence a
  // single out.txt here in place of runIn.
  const std::string command = "cd '" + directory + "' && timeout -s KILL 120 script -qec \"'" +
                              std::string(KAVRI_BINARY) + "' index -\" /dev/null < /dev/null > out.txt 2>&1";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, exitRefused);
  EXPECT_NE(readFile(directory + "/out.txt").find("stdin: standard input is a terminal"), std::string::npos)
      << readFile(directory + "/out.txt");
  removeFolder(directory);
}

// --- the exit status tells a script whether a cell was found ----------------

struct StatusCase {
  const char* name;
  std::vector<std::string> files;  // of tests/data
  const char* options;
  int status;
};

// The table's tests register under Table/ExitStatus, so the plain TEST(ExitStatus, ...) further
// down forms a separate suite and does not clash with this fixture.
class ExitStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, TellsWhetherACellWasFound) {
  const StatusCase& c = GetParam();
  const std::string directory = folderWith(c.files);
  std::string arguments = "index";
  for (const std::string& file : c.files) arguments += " " + fs::path(file).filename().string();
  // BatchWithOneDoubtful, for example, runs: index rutile-two-columns.txt two-phases.dat --out out
  // --require-cell.
  const SplitRun run = runIn(directory, arguments + " --out out " + c.options);
  EXPECT_EQ(run.exitStatus, c.status) << run.out << run.err;
  // The status agrees with the verdict a script could read instead.
  bool everyCellConvincing = true;
  for (const std::string& file : c.files) {
    const nlohmann::json result = resultIn(directory + "/out/" + fs::path(file).stem().string() + ".json");
    // Results must exist in every row, also where status 3 is expected: a doubtful cell is still
    // written out.
    ASSERT_FALSE(result.is_null()) << file;
    const std::string word = result["verdict"]["word"];
    // One file with another verdict word turns this false for the whole batch, just as one
    // doubtful file turns the batch's status into 3.
    everyCellConvincing = everyCellConvincing && (word == "certain" || word == "probable" || word == "ambiguous");
  }
  // Without --require-cell a status of 0 says nothing about the verdict, so the two are compared
  // only when the option is given.
  if (std::string(c.options).find("--require-cell") != std::string::npos) {
    // Comparing two truth values checks both directions: 0 with a doubtful cell fails, and so does
    // 3 when the verdicts are all convincing.
    EXPECT_EQ(run.exitStatus == exitCompleted, everyCellConvincing);
  }
  removeFolder(directory);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExitStatus,
    testing::Values(
        StatusCase{"CellFound", {"peak-lists/rutile-two-columns.txt"}, "--require-cell", exitCompleted},
        StatusCase{"DoubtfulCellCompletes", {"verdict/two-phases.dat"}, "", exitCompleted},
        StatusCase{"DoubtfulCellRequired", {"verdict/two-phases.dat"}, "--require-cell", exitNoConvincingCell},
        StatusCase{"TooFewLinesRequired", {"verdict/three-lines.dat"}, "--require-cell", exitNoConvincingCell},
        StatusCase{"BatchWithOneDoubtful", {"peak-lists/rutile-two-columns.txt", "verdict/two-phases.dat"},
                   "--require-cell", exitNoConvincingCell},
        StatusCase{"BatchAllFound", {"peak-lists/rutile-two-columns.txt", "patterns/p04.dat"}, "--require-cell",
                   exitCompleted}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// A refusal outranks a missing cell: 1 tells the script that a file was not even read.
TEST(ExitStatus, ARefusedFileInABatchIsOneEvenWithRequireCell) {
  // two-phases.dat alone with --require-cell ends with 3, as the table above shows, so a 1 here
  // can come only from absent.txt, which is not copied in.
  const std::string directory = folderWith({"verdict/two-phases.dat"});
  const SplitRun run = runIn(directory, "index two-phases.dat absent.txt --out out --require-cell");
  EXPECT_EQ(run.exitStatus, exitRefused) << run.out << run.err;
  removeFolder(directory);
}

// --- a batch shows each note once --------------------------------------------

TEST(BatchNotes, ANoteSharedByTheFilesIsShownOnceAndKeptInEachResult) {
  const std::string directory = folderWith({"peak-lists/rutile-two-columns.txt", "peak-lists/rutile.pkslst"});
  // An exact copy under another name brings the same notes a second time, which makes three files
  // in the batch.
  fs::copy_file(directory + "/rutile-two-columns.txt", directory + "/again.txt");
  // One job at a time keeps the files in sequence, so which file counts as the earlier one does
  // not depend on which search finishes first.
  const SplitRun run = runIn(directory, "index rutile-two-columns.txt rutile.pkslst again.txt --out out --jobs 1");
  EXPECT_EQ(run.exitStatus, exitCompleted) << run.err;
  const std::string wavelengthNote = "note: no wavelength given: 1.5405981";
  EXPECT_EQ(occurrences(run.out, wavelengthNote), 1u) << run.out;
  EXPECT_EQ(occurrences(run.out, "note: positions read as 2θ in degrees: the values rise from 27.446 to 69.01"), 1u)
      << run.out;
  // Each file's own note still shows.
  EXPECT_EQ(occurrences(run.out, "note: intensities beyond the search's four digits"), 1u) << run.out;
  // Of the three files the first shows the shared notes, which leaves two whose notes were held
  // back.
  EXPECT_NE(run.out.find("(each note is shown once: 2 files had a note shown above for an earlier file too"),
            std::string::npos)
      << run.out;
  for (const char* name : {"rutile-two-columns", "rutile", "again"}) {
    const nlohmann::json result = resultIn(directory + "/out/" + name + ".json");
    ASSERT_FALSE(result.is_null()) << name;
    // Dumping the list to one string finds the note wherever it stands among a file's notes.
    const std::string notes = result["notes"].dump();
    EXPECT_NE(notes.find("no wavelength given"), std::string::npos) << name;
  }
  removeFolder(directory);
}

}  // namespace
}  // namespace kavri::e2e
