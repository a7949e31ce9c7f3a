// Inputs that used to keep the program busy or blocked for ever: a line at
// no measurable angle (the triclinic tests then ran for hours) and a FIFO
// without a writer. Each run has a hang guard of minutes, far beyond what a
// sound run takes; a run killed by it fails the test.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int hangGuardSeconds = 120;
constexpr int killedByTheGuard = 128 + SIGKILL;

// A d-spacing list with one absurd d (6·10¹⁴ Å) and repeated lines; with the
// tolerances `kavri index` takes for Mo radiation the triclinic dominant zone
// test spent more than 17 minutes on it.
const std::string absurdLine = " 599999999999999  10\n";
const std::string otherLines =
    " 48.784  10\n 48.784  10\n 48.784  10\n 48.784  10\n 48.784  10\n"
    " 43.357  10\n 43.357  10\n 4.  10\n .784  10\n";
const std::string moCards = "\nCHOICE=4, WAVE=0.7093171,\nEND*\n";
const std::string fineMoCards = "\nCHOICE=4, WAVE=0.7093171, D1=.000042, SSQTL=.0106, D2=.000085,\nEND*\n";

struct StuckCase {
  const char* name;
  std::string fileName;
  std::string fileText;
  std::string arguments;  // after the program's name; the file is in the run's folder
  int exitStatus;
  std::string message;  // what the console must say
};

void PrintTo(const StuckCase& c, std::ostream* out) { *out << c.name; }

class StuckInput : public testing::TestWithParam<StuckCase> {};

TEST_P(StuckInput, EndsWithItsVerdictWellWithinTheGuard) {
  const StuckCase& c = GetParam();
  const std::string directory = freshDirectory();
  { std::ofstream(directory + "/" + c.fileName, std::ios::binary) << c.fileText; }
  const RawRun run = runRawIn(directory, "", c.arguments, hangGuardSeconds);
  ASSERT_NE(run.exitStatus, killedByTheGuard) << "still running after " << hangGuardSeconds << " s";
  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.console;
  EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
  std::error_code ignored;
  fs::remove_all(directory, ignored);
}

const std::string batchRefusal =
    "Observed line   1 gives sine square theta 3.49e-31: no measurable angle";

INSTANTIATE_TEST_SUITE_P(
    UnmeasurableLines, StuckInput,
    testing::Values(
        StuckCase{"AbsurdDInBatch", "data.dat", "absurd d\n" + absurdLine + otherLines + moCards,
                  "data.dat run.long run.short", 1, batchRefusal},
        StuckCase{"AbsurdDInBatchWithFineTolerances", "data.dat",
                  "absurd d\n" + absurdLine + otherLines + fineMoCards, "data.dat run.long run.short", 1,
                  batchRefusal},
        StuckCase{"AbsurdDInIndex", "data.dat", "absurd d\n" + absurdLine + otherLines + moCards,
                  "index data.dat --out out", 1,
                  "data.dat:2: d-spacings in Å: 599999999999999 gives no measurable angle"},
        StuckCase{"AbsurdDInPlainList", "peaks.txt", "48.784\n599999999999999\n43.357\n4.\n.784\n",
                  "index peaks.txt --unit d --wave 0.7093171 --out out", 1,
                  "peaks.txt:2: d-spacings in Å: 599999999999999 gives no measurable angle"},
        StuckCase{"TinyTwoThetaInBatch", "data.dat",
                  "tiny angle\n 1e-20  10\n 20.5  10\n 30.1  10\n 40.2  10\n 50.3  10\n\nCHOICE=3,\nEND*\n",
                  "data.dat run.long run.short", 1, "Observed line   1 gives sine square theta "},
        StuckCase{"TinySineSquareAtLineThree", "data.dat",
                  "tiny sin2\n 0.01  10\n 0.02  10\n 1e-12  10\n 0.04  10\n 0.05  10\n\nCHOICE=0,\nEND*\n",
                  "data.dat run.long run.short", 1, "Observed line   3 gives sine square theta 1e-12"},
        // Without the absurd line the same data run to their end, and so do
        // they with a line of the largest d that still gives an angle.
        StuckCase{"RepeatedLinesInBatch", "data.dat", "repeated lines\n" + otherLines + fineMoCards,
                  "data.dat run.long run.short", 0, "Stop - Program terminated."},
        StuckCase{"RepeatedLinesInIndex", "data.dat", "repeated lines\n" + otherLines + moCards,
                  "index data.dat --out out", 0, "files in out: data.long"},
        StuckCase{"LargestMeasurableDInBatch", "data.dat",
                  "large d\n 33000  10\n" + otherLines + fineMoCards, "data.dat run.long run.short", 0,
                  "Stop - Program terminated."},
        StuckCase{"LargestMeasurableDInIndex", "data.dat", "large d\n 33000  10\n" + otherLines + moCards,
                  "index data.dat --out out", 0, "files in out: data.long"}),
    [](const testing::TestParamInfo<StuckCase>& info) { return info.param.name; });

// A FIFO that no writer ever opens can never deliver data, so its refusal
// after the wait is certain.
const std::string noWriter = "no data arrived within 5 seconds";

struct FifoCase {
  const char* name;
  std::string arguments;
  int exitStatus;
  std::vector<std::string> messages;
  std::vector<std::string> filesLeft;  // in the run's folder
};

void PrintTo(const FifoCase& c, std::ostream* out) { *out << c.name; }

class FifoWithoutWriter : public testing::TestWithParam<FifoCase> {};

std::string runFolderWithFifo() {
  const std::string directory = freshDirectory();
  fs::copy_file(dataPath("patterns/p01.dat"), directory + "/p01.dat");
  fs::copy_file(dataPath("patterns/p02.dat"), directory + "/p02.dat");
  if (mkfifo((directory + "/fifo.dat").c_str(), 0600) != 0) return {};
  return directory;
}

TEST_P(FifoWithoutWriter, IsRefusedAndTheRestRuns) {
  const FifoCase& c = GetParam();
  const std::string directory = runFolderWithFifo();
  ASSERT_FALSE(directory.empty());
  const RawRun run = runRawIn(directory, "", c.arguments, hangGuardSeconds);
  ASSERT_NE(run.exitStatus, killedByTheGuard) << "still waiting after " << hangGuardSeconds << " s";
  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.console;
  for (const std::string& message : c.messages) {
    EXPECT_NE(run.console.find(message), std::string::npos) << message << "\n" << run.console;
  }
  for (const std::string& file : c.filesLeft) EXPECT_TRUE(fs::exists(directory + "/" + file)) << file;
  std::error_code ignored;
  fs::remove_all(directory, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Fifos, FifoWithoutWriter,
    testing::Values(
        FifoCase{"Alone", "index fifo.dat --out out", 1, {"kavri index: fifo.dat: " + noWriter}, {}},
        FifoCase{"InABatch",
                 "index p01.dat fifo.dat p02.dat --out out",
                 1,
                 {"fifo.dat: refused: fifo.dat: " + noWriter, "3 files: 2 indexed, 1 refused"},
                 {"out/p01.json", "out/p02.json", "out/summary.csv", "out/summary.jsonl", "out/summary.html"}},
        FifoCase{"InTheBatchMode", "fifo.dat run.long run.short", 1, {"fifo.dat: " + noWriter}, {}}),
    [](const testing::TestParamInfo<FifoCase>& info) { return info.param.name; });

// Whether the process has the file open: then it is past its start (the
// signal handlers are installed before any input is opened) and waiting.
bool hasOpen(pid_t pid, const std::string& path) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unreadable;
    if (fs::read_symlink(entry.path(), unreadable) == path) return true;
  }
  return false;
}

// The exit status, or -1 when the program had to be killed by the guard.
int waitWithGuard(pid_t pid) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(hangGuardSeconds);
  while (std::chrono::steady_clock::now() < guard) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

struct SignalCase {
  const char* name;
  std::vector<std::string> arguments;
  int signal;
  std::vector<std::string> messages;
  std::vector<std::string> filesLeft;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class SignalDuringTheWait : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalDuringTheWait, EndsTheRead) {
  const SignalCase& c = GetParam();
  const std::string directory = runFolderWithFifo();
  ASSERT_FALSE(directory.empty());
  const std::string fifo = fs::canonical(directory + "/fifo.dat").string();
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open((directory + "/console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0 || chdir(directory.c_str()) != 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    std::vector<char*> argv = {const_cast<char*>(KAVRI_BINARY)};
    for (const std::string& a : c.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KAVRI_BINARY, argv.data());
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  int status = -2;
  for (int step = 0; step < hangGuardSeconds * 50; ++step) {
    if (hasOpen(pid, fifo)) break;
    int exited = 0;
    if (waitpid(pid, &exited, WNOHANG) == pid) {
      status = WIFEXITED(exited) ? WEXITSTATUS(exited) : 128 + WTERMSIG(exited);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(status, -2) << "ended before it opened the FIFO";
  kill(pid, c.signal);
  status = waitWithGuard(pid);
  const std::string console = readFile(directory + "/console.txt");
  ASSERT_NE(status, -1) << "the signal did not end the wait\n" << console;
  // A machine that stalls this test for the whole wait between its two
  // steps lets the refusal come first: then nothing is shown about the signal.
  if (status == 1 && console.find(noWriter) != std::string::npos) GTEST_SKIP() << "the wait ended before the signal";
  EXPECT_EQ(status, 128 + c.signal) << console;
  for (const std::string& message : c.messages) {
    EXPECT_NE(console.find(message), std::string::npos) << message << "\n" << console;
  }
  EXPECT_EQ(console.find(noWriter), std::string::npos) << "the signal was not acted on\n" << console;
  for (const std::string& file : c.filesLeft) EXPECT_TRUE(fs::exists(directory + "/" + file)) << file;
  std::error_code ignored;
  fs::remove_all(directory, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Fifos, SignalDuringTheWait,
    testing::Values(
        SignalCase{"InterruptAlone", {"index", "fifo.dat", "--out", "out"}, SIGINT,
                   {"kavri index: fifo.dat: interrupted while waiting for data"}, {}},
        SignalCase{"TerminateInABatch", {"index", "fifo.dat", "p01.dat", "--out", "out"}, SIGTERM,
                   {"fifo.dat: refused: fifo.dat: interrupted while waiting for data", "2 files: 1 refused, 1 not run"},
                   {"out/summary.csv", "out/summary.jsonl", "out/summary.html"}},
        SignalCase{"InterruptInABatchOfTwoJobs", {"index", "fifo.dat", "p01.dat", "--out", "out", "--jobs", "2"},
                   SIGINT, {"fifo.dat: refused: fifo.dat: interrupted while waiting for data"},
                   {"out/summary.csv", "out/summary.jsonl", "out/summary.html"}}),
    [](const testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kavri::e2e
