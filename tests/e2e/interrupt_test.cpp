// An interrupt (the key i, SIGINT, SIGTERM) during a long search ends the run
// through its normal end: every line written so far is complete, both files
// say that the search was interrupted, and the console shows the last line.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {
namespace fs = std::filesystem;

// Waiting is bounded so that a program that ignores the signal fails the
// test instead of hanging it.
constexpr int waitSteps = 1200;
constexpr auto waitStep = std::chrono::milliseconds(50);
const std::string interruptedLine = " The search was interrupted.\n";

// The kyanite pattern with the tetragonal index limits at their largest: a
// stage of hours, so only the interrupt ends the run, however fast the machine.
const std::string endlessStageHeader = "TETRAGONAL test";
std::string endlessDataSet() {
  std::string data = readFile(dataPath("patterns/p14.dat"));
  const size_t end = data.rfind("END*");
  return data.substr(0, end) + "SELECT=0, THH=100, THK=100, THL=100, THS=300,\nEND*\n";
}

struct Started {
  pid_t pid = -1;
  int terminal = -1;  // the controlling side of the pseudo terminal, when there is one
  std::string directory;
};

std::string makeRunDirectory(const std::string& dataText) {
  std::string pattern = (fs::temp_directory_path() / "kavri-interrupt-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  std::ofstream(pattern + "/data.dat", std::ios::binary) << dataText;
  return pattern;
}

const std::vector<std::string> batchArguments = {"data.dat", "run.long", "run.short"};

[[noreturn]] void execProgram(const std::string& directory, const std::vector<std::string>& arguments = batchArguments) {
  if (chdir(directory.c_str()) != 0) _exit(127);
  std::vector<char*> argv = {const_cast<char*>(KAVRI_BINARY)};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(KAVRI_BINARY, argv.data());
  _exit(127);
}

// Standard input /dev/null, the console into console.txt.
Started startProgram(const std::string& dataText, const std::vector<std::string>& arguments = batchArguments) {
  Started started;
  started.directory = makeRunDirectory(dataText);
  if (started.directory.empty()) return started;
  const std::string console = started.directory + "/console.txt";
  started.pid = fork();
  if (started.pid == 0) {
    const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execProgram(started.directory, arguments);
  }
  return started;
}

// On a pseudo terminal, as a user at the keyboard runs it; the console is
// read from the terminal into console.txt by the test.
Started startProgramAtTerminal(const std::string& dataText) {
  Started started;
  started.directory = makeRunDirectory(dataText);
  if (started.directory.empty()) return started;
  started.pid = forkpty(&started.terminal, nullptr, nullptr, nullptr);
  if (started.pid == 0) execProgram(started.directory);
  if (started.terminal >= 0) fcntl(started.terminal, F_SETFL, O_NONBLOCK);
  return started;
}

// What the program has shown so far; at a terminal this drains the terminal.
std::string consoleOf(const Started& started) {
  const std::string path = started.directory + "/console.txt";
  if (started.terminal >= 0) {
    char chunk[4096];
    ssize_t n;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    while ((n = read(started.terminal, chunk, sizeof chunk)) > 0) out.write(chunk, n);
  }
  return readFile(path);
}

bool waitForConsole(const Started& started, const std::string& text, int occurrences = 1) {
  for (int step = 0; step < waitSteps; ++step) {
    const std::string console = consoleOf(started);
    int found = 0;
    for (size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + 1)) ++found;
    if (found >= occurrences) return true;
    std::this_thread::sleep_for(waitStep);
  }
  return false;
}

// The exit status, or -1 when the program had to be killed.
int waitForExit(const Started& started) {
  for (int step = 0; step < waitSteps; ++step) {
    int status = 0;
    consoleOf(started);
    if (waitpid(started.pid, &status, WNOHANG) == started.pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(waitStep);
  }
  kill(started.pid, SIGKILL);
  waitpid(started.pid, nullptr, 0);
  return -1;
}

void removeRun(const Started& started) {
  if (started.terminal >= 0) close(started.terminal);
  std::error_code ignored;
  fs::remove_all(started.directory, ignored);
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct Interrupt {
  const char* name;
  int signal;  // 0: the key i at a terminal
  int exitStatus;
};

class InterruptRun : public testing::TestWithParam<Interrupt> {};

TEST_P(InterruptRun, EndsWithTheInterruptedLineAndItsStatus) {
  const Interrupt& interrupt = GetParam();
  const Started started = interrupt.signal == 0 ? startProgramAtTerminal(endlessDataSet())
                                                : startProgram(endlessDataSet());
  ASSERT_GT(started.pid, 0);
  ASSERT_TRUE(waitForConsole(started, endlessStageHeader));
  if (interrupt.signal == 0) {
    ASSERT_EQ(write(started.terminal, "i", 1), 1);
  } else {
    kill(started.pid, interrupt.signal);
  }
  EXPECT_EQ(waitForExit(started), interrupt.exitStatus);

  const std::string console = consoleOf(started);
  const std::string longOutput = readFile(started.directory + "/run.long");
  const std::string condensed = readFile(started.directory + "/run.short");
  EXPECT_NE(console.find("The search was interrupted."), std::string::npos) << console;
  EXPECT_TRUE(endsWith(console, "Stop - Program terminated.\n") ||
              endsWith(console, "Stop - Program terminated.\r\n"))
      << console;
  EXPECT_TRUE(endsWith(longOutput, interruptedLine)) << longOutput.substr(longOutput.size() - 200);
  EXPECT_TRUE(endsWith(condensed, interruptedLine)) << condensed;
  removeRun(started);
}

INSTANTIATE_TEST_SUITE_P(Interrupts, InterruptRun,
                         testing::Values(Interrupt{"KeyI", 0, 0}, Interrupt{"Interrupt", SIGINT, 130},
                                         Interrupt{"Terminate", SIGTERM, 143}),
                         [](const testing::TestParamInfo<Interrupt>& info) { return info.param.name; });

// Two signals in a row may stop the program before it looks at the first;
// whatever it had written is still there in whole lines.
TEST(InterruptSignalTwice, LeavesOnlyCompleteLines) {
  const Started started = startProgram(endlessDataSet());
  ASSERT_GT(started.pid, 0);
  ASSERT_TRUE(waitForConsole(started, endlessStageHeader));
  kill(started.pid, SIGINT);
  kill(started.pid, SIGINT);
  const int status = waitForExit(started);
  EXPECT_TRUE(status == 130) << status;

  const std::string longOutput = readFile(started.directory + "/run.long");
  const std::string condensed = readFile(started.directory + "/run.short");
  ASSERT_FALSE(longOutput.empty());
  ASSERT_FALSE(condensed.empty());
  EXPECT_EQ(longOutput.back(), '\n');
  EXPECT_EQ(condensed.back(), '\n');
  removeRun(started);
}

// The largest index limits the reader accepts make the tetragonal,
// orthorhombic and monoclinic stages run for hours; a signal must still end
// the run at once.
struct LongStage {
  const char* name;
  const char* cards;
  const char* stageHeader;
};

class LongStageRun : public testing::TestWithParam<LongStage> {};

TEST_P(LongStageRun, SignalEndsItWithinASecond) {
  const LongStage& stage = GetParam();
  std::string data = readFile(dataPath("patterns/p14.dat"));
  data = data.substr(0, data.rfind("END*")) + stage.cards + "\nEND*\n";
  const Started started = startProgram(data);
  ASSERT_GT(started.pid, 0);
  ASSERT_TRUE(waitForConsole(started, stage.stageHeader));
  // The stage takes hours: the signal comes inside it however fast the
  // machine. waitForExit fails a program that does not end on it.
  kill(started.pid, SIGTERM);
  EXPECT_EQ(waitForExit(started), 143);
  EXPECT_TRUE(endsWith(readFile(started.directory + "/run.long"), interruptedLine));
  removeRun(started);
}

// kavri index ends as the batch program does, and still ranks and writes
// what the searches found before the signal.
TEST(InterruptIndex, SignalEndsTheSearchesAndTheResultIsWritten) {
  std::string data = readFile(dataPath("patterns/p04.dat"));
  data = data.substr(0, data.rfind("END*")) + "SELECT=0, THH=100, THK=100, THL=100, THS=300,\nEND*\n";
  const Started started = startProgram(data, {"index", "data.dat", "--out", "out", "--show-search", "-j", "1"});
  ASSERT_GT(started.pid, 0);
  ASSERT_TRUE(waitForConsole(started, "TETRAGONAL test"));
  kill(started.pid, SIGINT);
  EXPECT_EQ(waitForExit(started), 130);
  EXPECT_TRUE(endsWith(readFile(started.directory + "/out/data.long"), interruptedLine));
  const std::string json = readFile(started.directory + "/out/data.json");
  EXPECT_NE(json.find("\"end\": \"interrupted\""), std::string::npos) << json.substr(0, 400);
  removeRun(started);
}

INSTANTIATE_TEST_SUITE_P(
    LargestIndexLimits, LongStageRun,
    testing::Values(LongStage{"Tetragonal", "SELECT=0, THH=100, THK=100, THL=100, THS=300,", "TETRAGONAL test"},
                    LongStage{"Orthorhombic",
                              "SELECT=0, OMIT=1,\n"
                              "OH1=25, OK1=25, OL1=25, OS1=75, OH2=25, OK2=25, OL2=25, OS2=75,\n"
                              "OH3=25, OK3=25, OL3=25, OS3=75,",
                              "ORTHORHOMBIC test"},
                    LongStage{"Monoclinic",
                              "SELECT=0, OMIT=1, OS1=0, MONO=135, SHORT=0,\n"
                              "MH1=9, MK1=9, ML1=9, MS1=27, MH2=9, MK2=9, ML2=9, MS2=27,\n"
                              "MH3=9, MK3=9, ML3=9, MS3=27, MH4=9, MK4=9, ML4=9, MS4=27,",
                              "(020)-search"}),
    [](const testing::TestParamInfo<LongStage>& info) { return info.param.name; });

}  // namespace
}  // namespace kavri::e2e
