// An interrupt signal during a long search ends the run through its normal end:
// every line written so far is complete and the console shows the last line.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {
namespace fs = std::filesystem;

// Waiting is bounded so that a program that ignores the signal fails the
// test instead of hanging it.
constexpr int waitSteps = 1200;
constexpr auto waitStep = std::chrono::milliseconds(50);

// The triclinic kyanite pattern read again and again (CONTINUE) at a large
// volume: a search that only the interrupt ends.
std::string endlessDataSet() {
  std::string data = readFile(dataPath("patterns/p14.dat"));
  const size_t end = data.rfind("END*");
  return data.substr(0, end) + "VOL=-20000, CONTINUE=1,\nEND*\n";
}

struct Started {
  pid_t pid = -1;
  std::string directory;
};

Started startProgram(const std::string& dataText) {
  Started started;
  std::string pattern = (fs::temp_directory_path() / "kavri-interrupt-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return started;
  started.directory = pattern;
  { std::ofstream(pattern + "/data.dat", std::ios::binary) << dataText; }
  const std::string console = pattern + "/console.txt";
  started.pid = fork();
  if (started.pid == 0) {
    const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0 || chdir(pattern.c_str()) != 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execl(KAVRI_BINARY, KAVRI_BINARY, "data.dat", "run.long", "run.short", static_cast<char*>(nullptr));
    _exit(127);
  }
  return started;
}

// Waits until the program has begun its second reading of the data set.
bool waitForSecondReading(const Started& started) {
  for (int step = 0; step < waitSteps; ++step) {
    const std::string console = readFile(started.directory + "/console.txt");
    const size_t first = console.find("Version:");
    if (first != std::string::npos && console.find("Version:", first + 1) != std::string::npos) return true;
    std::this_thread::sleep_for(waitStep);
  }
  return false;
}

// The exit status, or -1 when the program had to be killed.
int waitForExit(pid_t pid) {
  for (int step = 0; step < waitSteps; ++step) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(waitStep);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

class InterruptSignal : public testing::TestWithParam<int> {};

TEST_P(InterruptSignal, LeavesCompleteLinesAndTheEndOfRunLine) {
  const Started started = startProgram(endlessDataSet());
  ASSERT_GT(started.pid, 0);
  ASSERT_TRUE(waitForSecondReading(started));
  kill(started.pid, GetParam());
  EXPECT_EQ(waitForExit(started.pid), 0);

  const std::string console = readFile(started.directory + "/console.txt");
  const std::string longOutput = readFile(started.directory + "/run.long");
  const std::string condensed = readFile(started.directory + "/run.short");
  const std::string stop = "Stop - Program terminated.\n";
  ASSERT_GE(console.size(), stop.size());
  EXPECT_EQ(console.substr(console.size() - stop.size()), stop) << console;
  ASSERT_FALSE(longOutput.empty());
  ASSERT_FALSE(condensed.empty());
  EXPECT_EQ(longOutput.back(), '\n');
  EXPECT_EQ(condensed.back(), '\n');
  std::error_code ignored;
  fs::remove_all(started.directory, ignored);
}

// Two signals in a row may stop the program before its next poll; whatever
// it had written is still there in whole lines.
TEST(InterruptSignalTwice, LeavesOnlyCompleteLines) {
  const Started started = startProgram(endlessDataSet());
  ASSERT_GT(started.pid, 0);
  ASSERT_TRUE(waitForSecondReading(started));
  kill(started.pid, SIGINT);
  kill(started.pid, SIGINT);
  const int status = waitForExit(started.pid);
  EXPECT_TRUE(status == 0 || status == 128 + SIGINT) << status;

  const std::string longOutput = readFile(started.directory + "/run.long");
  const std::string condensed = readFile(started.directory + "/run.short");
  ASSERT_FALSE(longOutput.empty());
  ASSERT_FALSE(condensed.empty());
  EXPECT_EQ(longOutput.back(), '\n');
  EXPECT_EQ(condensed.back(), '\n');
  std::error_code ignored;
  fs::remove_all(started.directory, ignored);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptSignal, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });

}  // namespace
}  // namespace kavri::e2e
