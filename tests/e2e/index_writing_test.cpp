// `kavri index` writing its results as a careless user or an attacker would try it: names that are not
// UTF-8 or look like formulas, inputs the outputs would replace, planted links, a full disk, a killed run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_run.h"
#include "support/document_tools.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int hangGuardSeconds = 300;
constexpr int exitCompleted = 0;
constexpr int exitRefused = 1;
constexpr int exitUsage = 2;
constexpr int exitKilled = 128 + SIGKILL;

// "café" with the é in Latin-1: not UTF-8.
const std::string latin1Cafe = "caf\xe9";
// "café" in UTF-8, as the result files carry it.
const std::string utf8Cafe = "caf\xc3\xa9";

// The kyanite pattern with the tetragonal index limits at their largest: a
// stage of hours, so only the kill ends the run, however fast the machine.
const std::string endlessStageHeader = "TETRAGONAL test";
std::string endlessDataSet() {
  std::string data = readFile(dataPath("patterns/p14.dat"));
  return data.substr(0, data.rfind("END*")) + "SELECT=0, THH=100, THK=100, THL=100, THS=300,\nEND*\n";
}

// Three lines that a cell fits exactly without the least squares
// converging: the best candidate is not refined.
const char* const unrefinedLines = "13.155 16\n38.460 64\n50.113 98\n";

std::string pattern(const char* name) { return readFile(dataPath(std::string("patterns/") + name + ".dat")); }

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Every entry of a folder (not below it), by name.
std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool isTemporary(const std::string& name) { return !name.empty() && name[0] == '.' && name.find(".kavri-") != std::string::npos; }

std::vector<std::string> visibleEntriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const std::string& name : entriesOf(folder)) {
    if (!isTemporary(name)) names.push_back(name);
  }
  return names;
}

// The contents of the visible files of a folder, by name.
std::map<std::string, std::string> snapshotOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : visibleEntriesOf(folder)) files[name] = readFile((folder / name).string());
  return files;
}

bool isRegularFileNotLink(const fs::path& path) { return fs::is_regular_file(fs::symlink_status(path)); }

const std::vector<std::string> resultExtensions = {".long", ".short", ".json", ".svg", ".html"};
const std::vector<std::string> summaryNames = {"summary.csv", "summary.jsonl", "summary.html"};

struct FinishedRun {
  fs::path folder;
  int exitStatus = -1;
  std::string console;
};

// What a case may ask of the run beyond its arguments.
struct RunLimits {
  rlim_t fileSizeLimit = 0;         // bytes a file may grow to; 0: no limit
  std::string killOnceStagedWith;   // kill the run once a temporary .long in out/ holds this text
};

// Whether a temporary of the long output in out/ holds the text yet.
bool stagedLongOutputHolds(const fs::path& folder, const std::string& text) {
  for (const std::string& name : entriesOf(folder / "out")) {
    if (isTemporary(name) && name.find(".long.") != std::string::npos &&
        readFile((folder / "out" / name).string()).find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Runs `kavri ARGUMENTS` (a shell word list) in the folder, the console
// into console.txt there.
FinishedRun runIn(const fs::path& folder, const std::string& arguments, const RunLimits& limits) {
  FinishedRun run{folder};
  const std::string console = (folder / "console.txt").string();
  // A run to be killed is the shell's own process (the wait below is its
  // hang guard); any other runs under timeout.
  const std::string guard = limits.killOnceStagedWith.empty() ? "timeout -s KILL " + std::to_string(hangGuardSeconds) + " " : "";
  const std::string command = "exec " + guard + "'" + KAVRI_BINARY + "' " + arguments;
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0 || chdir(folder.c_str()) != 0) _exit(127);
    if (limits.fileSizeLimit != 0) {
      const rlimit small{limits.fileSizeLimit, limits.fileSizeLimit};
      // Ignored, the signal of an exceeded limit turns into a failed write, as on a full disk.
      signal(SIGXFSZ, SIG_IGN);
      if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(127);
    }
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (!limits.killOnceStagedWith.empty()) {
    // Bounded, so that a run that never gets there fails the case instead of hanging it.
    for (int step = 0; step < 20 * hangGuardSeconds; ++step) {
      if (stagedLongOutputHolds(folder, limits.killOnceStagedWith) || waitpid(pid, nullptr, WNOHANG) != 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  run.console = readFile(console);
  return run;
}

struct WritingCase {
  const char* name;
  const char* row;  // what the user did
  std::function<void(const fs::path& folder)> prepare;
  std::string arguments;
  RunLimits limits;
  int status;
  std::string says;  // on the console
  std::function<void(const FinishedRun& run)> check;
};

void expectWellFormedXml(const fs::path& file) {
  const testing::ToolRun parse = testing::parseAsXml(file.string());
  EXPECT_EQ(parse.exitStatus, 0) << file << ": " << parse.output;
}

nlohmann::json jsonOf(const fs::path& file) { return nlohmann::json::parse(readFile(file.string())); }

// A set of results for NAME in out/: all five files, the JSON read by a
// strict parser, the picture and the page well-formed XML.
void expectCompleteResults(const FinishedRun& run, const std::string& name) {
  const fs::path out = run.folder / "out";
  for (const std::string& extension : resultExtensions) {
    EXPECT_TRUE(isRegularFileNotLink(out / (name + extension))) << name + extension << "\n" << run.console;
  }
  EXPECT_NO_THROW(jsonOf(out / (name + ".json")));
  expectWellFormedXml(out / (name + ".svg"));
  expectWellFormedXml(out / (name + ".html"));
}

// The rows of summary.csv after the header.
std::vector<std::string> summaryRows(const FinishedRun& run) {
  std::istringstream csv(readFile((run.folder / "out" / "summary.csv").string()));
  std::vector<std::string> rows;
  std::string line;
  std::getline(csv, line);
  while (std::getline(csv, line)) rows.push_back(line);
  return rows;
}

// A link at each result name of NAME in out/, to a file of its own outside
// out/ (dangling: to a file that is not there).
void plantLinks(const fs::path& folder, const std::vector<std::string>& names, bool dangling) {
  fs::create_directories(folder / "out");
  for (const std::string& name : names) {
    const fs::path victim = folder / ("victim-" + name);
    if (!dangling) writeFile(victim, "precious " + name + "\n");
    fs::create_symlink(victim, folder / "out" / name);
  }
}

std::vector<std::string> resultNamesOf(const std::string& name) {
  std::vector<std::string> names;
  for (const std::string& extension : resultExtensions) names.push_back(name + extension);
  return names;
}

void expectLinksReplacedAndVictimsKept(const FinishedRun& run, const std::vector<std::string>& names, bool dangling) {
  for (const std::string& name : names) {
    const fs::path victim = run.folder / ("victim-" + name);
    EXPECT_TRUE(isRegularFileNotLink(run.folder / "out" / name)) << name;
    if (dangling) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << victim << " was created through the link";
    } else {
      EXPECT_EQ(readFile(victim.string()), "precious " + name + "\n") << victim << " was written through the link";
    }
  }
}

// The complete set of an earlier run, and a kill during the next one.
std::map<std::string, std::string>& earlierResults() {
  static std::map<std::string, std::string> results;
  return results;
}

std::vector<WritingCase> writingCases() {
  return {
      // Row 1: text that is not UTF-8.
      {"LatinOneTitleAndFileName", "a title and a file name with café in Latin-1",
       [](const fs::path& f) { writeFile(f / (latin1Cafe + ".dat"), latin1Cafe + " title\n" + pattern("p04").substr(pattern("p04").find('\n') + 1)); },
       "index '" + latin1Cafe + ".dat' --out out", {}, exitCompleted, "1 candidate",
       [](const FinishedRun& run) {
         expectCompleteResults(run, latin1Cafe);
         const nlohmann::json result = jsonOf(run.folder / "out" / (latin1Cafe + ".json"));
         EXPECT_EQ(result["title"], utf8Cafe + " title");
         EXPECT_EQ(result["input"], utf8Cafe + ".dat");
         // The page and the picture show the same text as the JSON carries.
         EXPECT_NE(readFile((run.folder / "out" / (latin1Cafe + ".html")).string()).find(utf8Cafe + " title"),
                   std::string::npos);
       }},
      {"BrokenUtf8InABatch", "a batch of files whose names and titles are not UTF-8",
       [](const fs::path& f) {
         writeFile(f / (latin1Cafe + ".dat"), latin1Cafe + "\n" + pattern("p04").substr(pattern("p04").find('\n') + 1));
         writeFile(f / "bad\xc3\x28.dat", "cut \xe2\x82 sequence\n" + pattern("p05").substr(pattern("p05").find('\n') + 1));
       },
       "index '" + latin1Cafe + ".dat' 'bad\xc3\x28.dat' --jobs 2 --out out", {}, exitCompleted, "2 files: 2 indexed",
       [](const FinishedRun& run) {
         expectCompleteResults(run, latin1Cafe);
         expectCompleteResults(run, "bad\xc3\x28");
         const std::vector<std::string> rows = summaryRows(run);
         ASSERT_EQ(rows.size(), 2u);
         EXPECT_EQ(rows[0].rfind(utf8Cafe + ".dat,indexed,", 0), 0u) << rows[0];
         EXPECT_EQ(rows[1].rfind("bad\xc3\x83(.dat,indexed,", 0), 0u) << rows[1];
         std::istringstream lines(readFile((run.folder / "out" / "summary.jsonl").string()));
         for (std::string line; std::getline(lines, line);) EXPECT_NO_THROW(nlohmann::json::parse(line)) << line;
         expectWellFormedXml(run.folder / "out" / "summary.html");
       }},
      // Row 3: inputs the batch's own outputs would replace.
      {"InputNamedLikeTheSummary", "an input named summary.csv in a batch",
       [](const fs::path& f) {
         writeFile(f / "summary.csv", "2theta,intensity\n27.438,100\n36.080,45\n");
         writeFile(f / "p04.dat", pattern("p04"));
       },
       "index summary.csv p04.dat", {}, exitUsage, "the batch summary would overwrite the input summary.csv",
       [](const FinishedRun& run) {
         EXPECT_EQ(readFile((run.folder / "summary.csv").string()), "2theta,intensity\n27.438,100\n36.080,45\n");
         EXPECT_FALSE(fs::exists(run.folder / "p04.long")) << "a search ran";
       }},
      {"InputNamedLikeTheSummaryLines", "an input named summary.jsonl in a batch",
       [](const fs::path& f) {
         writeFile(f / "out" / "summary.jsonl", "27.438 100\n");
         writeFile(f / "p04.dat", pattern("p04"));
       },
       "index out/summary.jsonl p04.dat --out out", {}, exitUsage, "would overwrite the input out/summary.jsonl",
       [](const FinishedRun& run) { EXPECT_EQ(readFile((run.folder / "out" / "summary.jsonl").string()), "27.438 100\n"); }},
      {"InputNamedLikeAResultPage", "an input NAME.html that its own results would replace, in a batch",
       [](const fs::path& f) {
         writeFile(f / "notes.html", "<p>27.438 100</p>\n");
         writeFile(f / "p04.dat", pattern("p04"));
       },
       "index notes.html p04.dat", {}, exitUsage, "would overwrite the input notes.html",
       [](const FinishedRun& run) { EXPECT_EQ(readFile((run.folder / "notes.html").string()), "<p>27.438 100</p>\n"); }},
      {"InputTheOtherInputsResultsWouldReplace", "an input p05.long beside p05.dat in a batch",
       [](const fs::path& f) {
         writeFile(f / "p05.long", "27.438 100\n36.080 45\n");
         writeFile(f / "p05.dat", pattern("p05"));
       },
       "index p05.dat p05.long", {}, exitUsage, "would overwrite the input p05.long",
       [](const FinishedRun& run) { EXPECT_EQ(readFile((run.folder / "p05.long").string()), "27.438 100\n36.080 45\n"); }},
      {"ResultsThatWouldBeTheSummaryPage", "an input summary.dat, whose page would be the batch's",
       [](const fs::path& f) {
         writeFile(f / "summary.dat", pattern("p04"));
         writeFile(f / "p05.dat", pattern("p05"));
       },
       "index summary.dat p05.dat", {}, exitUsage, "would write the same file (./summary.html)",
       [](const FinishedRun& run) { EXPECT_FALSE(fs::exists(run.folder / "p05.long")) << "a search ran"; }},
      {"TwoInputsWithTheSameResults", "a/p.dat and b/p.txt into one folder",
       [](const fs::path& f) {
         writeFile(f / "a" / "p.dat", pattern("p04"));
         writeFile(f / "b" / "p.txt", pattern("p05"));
       },
       "index a/p.dat b/p.txt --out out", {}, exitUsage, "would write the same file (out/p.long)",
       [](const FinishedRun& run) { EXPECT_FALSE(fs::exists(run.folder / "out")) << "something was written"; }},
      // Row 4: planted links.
      {"LinksAtTheResultNames", "a link to another file at each of out/p04.long ... out/p04.html",
       [](const fs::path& f) {
         writeFile(f / "p04.dat", pattern("p04"));
         plantLinks(f, resultNamesOf("p04"), false);
       },
       "index p04.dat --out out", {}, exitCompleted, "1 candidate",
       [](const FinishedRun& run) {
         expectLinksReplacedAndVictimsKept(run, resultNamesOf("p04"), false);
         expectCompleteResults(run, "p04");
       }},
      {"DanglingLinksAtTheResultNames", "a link to no file at each of out/p04.long ... out/p04.html",
       [](const fs::path& f) {
         writeFile(f / "p04.dat", pattern("p04"));
         plantLinks(f, resultNamesOf("p04"), true);
       },
       "index p04.dat --out out", {}, exitCompleted, "1 candidate",
       [](const FinishedRun& run) {
         expectLinksReplacedAndVictimsKept(run, resultNamesOf("p04"), true);
         expectCompleteResults(run, "p04");
       }},
      {"LinksAtTheSummaryNames", "a link to another file at each of out/summary.csv, .jsonl, .html",
       [](const fs::path& f) {
         writeFile(f / "p04.dat", pattern("p04"));
         writeFile(f / "p05.dat", pattern("p05"));
         plantLinks(f, summaryNames, false);
       },
       "index p04.dat p05.dat --jobs 2 --out out", {}, exitCompleted, "2 files: 2 indexed",
       [](const FinishedRun& run) {
         expectLinksReplacedAndVictimsKept(run, summaryNames, false);
         EXPECT_EQ(summaryRows(run).size(), 2u);
       }},
      // Row 5: a disk that fills up (a file size limit of 16 kB: the long output passes it in the first search).
      {"LongOutputOnAFullDisk", "NAME.long past a file size limit",
       [](const fs::path& f) { writeFile(f / "p05.dat", pattern("p05")); },
       "index p05.dat --out out", {16384}, exitRefused, "out/p05.long: cannot be written: File too large",
       [](const FinishedRun& run) {
         // Nothing of the failed run takes a result's name.
         EXPECT_EQ(visibleEntriesOf(run.folder / "out"), std::vector<std::string>{});
       }},
      {"LongOutputOnAFullDiskInABatch", "a batch whose NAME.long files pass a file size limit",
       [](const fs::path& f) {
         writeFile(f / "p05.dat", pattern("p05"));
         writeFile(f / "p04.dat", pattern("p04"));
       },
       "index p05.dat p04.dat --out out", {16384}, exitRefused, "p05.dat: failed: out/p05.long: cannot be written: File too large",
       [](const FinishedRun& run) {
         const std::vector<std::string> rows = summaryRows(run);
         ASSERT_EQ(rows.size(), 2u);
         EXPECT_EQ(rows[0].rfind("p05.dat,failed,,0,", 0), 0u) << rows[0];
         EXPECT_NE(rows[0].find("out/p05.long: cannot be written: File too large"), std::string::npos) << rows[0];
         EXPECT_EQ(rows[1].rfind("p04.dat,failed,,0,", 0), 0u) << rows[1];
         EXPECT_NE(run.console.find("2 files: 2 failed"), std::string::npos);
       }},
      // Row 8: a candidate that was not refined has no e.s.d.s.
      {"UnrefinedCandidateHasNoEsds", "three lines that the best cell fits without a refinement",
       [](const fs::path& f) { writeFile(f / "three.txt", unrefinedLines); },
       "index three.txt --unit 2theta --out out", {}, exitCompleted, "not refined",
       [](const FinishedRun& run) {
         const nlohmann::json result = jsonOf(run.folder / "out" / "three.json");
         ASSERT_FALSE(result["candidates"].empty());
         EXPECT_EQ(result["candidates"][0]["refinement"], "not refined");
         for (const nlohmann::json& c : result["candidates"]) {
           if (c["refinement"] != "not refined") continue;
           EXPECT_TRUE(c["esd"].is_null()) << c["esd"].dump();
           EXPECT_TRUE(c["zero_shift_esd"].is_null());
         }
         EXPECT_EQ(run.console.find("(90)"), std::string::npos) << run.console;
         for (const char* file : {"three.html", "three.svg"}) {
           EXPECT_EQ(readFile((run.folder / "out" / file).string()).find("(90)"), std::string::npos) << file;
         }
       }},
      // Row 10: a run killed after an earlier complete one into the same folder.
      {"KilledRunLeavesTheEarlierResults", "SIGKILL during a search after a complete run into the same folder",
       [](const fs::path& f) {
         writeFile(f / "data.dat", pattern("p04"));
         const FinishedRun first = runIn(f, "index data.dat --out out", {});
         ASSERT_EQ(first.exitStatus, exitCompleted) << first.console;
         earlierResults() = snapshotOf(f / "out");
         ASSERT_EQ(earlierResults().size(), 5u);
         writeFile(f / "data.dat", endlessDataSet());
       },
       "index data.dat --out out", {0, endlessStageHeader}, exitKilled, "",
       [](const FinishedRun& run) {
         // The complete earlier set, untouched; the killed run's files only as temporaries.
         EXPECT_EQ(snapshotOf(run.folder / "out"), earlierResults());
         EXPECT_EQ(readFile((run.folder / "out" / "data.json").string()).find("TETRAGONAL"), std::string::npos);
       }},
      {"KilledFirstRunLeavesNoResults", "SIGKILL during the first search into a folder",
       [](const fs::path& f) { writeFile(f / "data.dat", endlessDataSet()); },
       "index data.dat --out out", {0, endlessStageHeader}, exitKilled, "",
       [](const FinishedRun& run) { EXPECT_EQ(visibleEntriesOf(run.folder / "out"), std::vector<std::string>{}); }},
      // Row 11: names that a spreadsheet would take for formulas.
      {"FormulaLikeNamesInTheSummary", "files named =1+2.dat, +1.dat, -1.dat and @SUM(A1).dat in a batch",
       [](const fs::path& f) {
         for (const char* name : {"=1+2.dat", "+1.dat", "-1.dat", "@SUM(A1).dat"}) writeFile(f / name, pattern("p04"));
       },
       "index =1+2.dat +1.dat ./-1.dat '@SUM(A1).dat' --jobs 2 --out out", {}, exitCompleted, "4 files: 4 indexed",
       [](const FinishedRun& run) {
         const std::vector<std::string> rows = summaryRows(run);
         ASSERT_EQ(rows.size(), 4u);
         const char* inert[] = {"\"'=1+2.dat\",", "\"'+1.dat\",", "./-1.dat,", "\"'@SUM(A1).dat\","};
         for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].rfind(inert[i], 0), 0u) << rows[i];
         // Only a field that starts with the sign is changed: the path of
         // =1+2.json starts with out/, and a number (a negative zero shift) is never quoted.
         EXPECT_NE(rows[0].find(",out/=1+2.json,"), std::string::npos) << rows[0];
         for (const std::string& row : rows) EXPECT_EQ(row.find("\"'-0"), std::string::npos) << row;
       }},
  };
}

void PrintTo(const WritingCase& c, std::ostream* out) { *out << c.name; }

class IndexWriting : public ::testing::TestWithParam<WritingCase> {};

TEST_P(IndexWriting, WritesEverythingItShouldAndNothingElse) {
  const WritingCase& c = GetParam();
  SCOPED_TRACE(c.row);
  const fs::path folder = freshDirectory();
  c.prepare(folder);
  if (HasFatalFailure()) return;
  const FinishedRun run = runIn(folder, c.arguments, c.limits);
  EXPECT_EQ(run.exitStatus, c.status) << run.console;
  EXPECT_NE(run.console.find(c.says), std::string::npos) << run.console;
  c.check(run);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(Table, IndexWriting, ::testing::ValuesIn(writingCases()),
                         [](const ::testing::TestParamInfo<WritingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavri::e2e
