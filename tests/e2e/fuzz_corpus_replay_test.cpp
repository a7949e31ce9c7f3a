// The kept fuzz corpora replayed through the real program: every input ends
// by itself or, when its search is a long one, at an interrupt signal sent
// after a few seconds, always through the normal end of the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {
namespace fs = std::filesystem;

// An input may run a search of hours (large index limits are valid input);
// after this long it is interrupted, and it must then end within the grace.
constexpr auto searchTime = std::chrono::seconds(4);
constexpr auto graceTime = std::chrono::seconds(5);
constexpr auto waitStep = std::chrono::milliseconds(20);
constexpr int runsAtOnce = 4;

struct Replay {
  std::string input;
  std::string directory;
  pid_t pid = -1;
  std::chrono::steady_clock::time_point started;
  bool interrupted = false;
  int status = -1;  // exit status, 128 + signal when killed
};

void start(Replay& replay) {
  std::string folder = (fs::temp_directory_path() / "kavri-replay-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return;
  replay.directory = folder;
  fs::copy_file(replay.input, folder + "/data.dat");
  replay.started = std::chrono::steady_clock::now();
  replay.pid = fork();
  if (replay.pid == 0) {
    if (chdir(folder.c_str()) != 0 || !freopen("/dev/null", "r", stdin) ||
        !freopen("console.txt", "w", stdout) || dup2(fileno(stdout), STDERR_FILENO) < 0) {
      _exit(127);
    }
    execl(KAVRI_BINARY, KAVRI_BINARY, "data.dat", "run.long", "run.short", static_cast<char*>(nullptr));
    _exit(127);
  }
}

// True once the run has ended (or been killed after its grace).
bool poll(Replay& replay) {
  int raw = 0;
  if (waitpid(replay.pid, &raw, WNOHANG) == replay.pid) {
    replay.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
  }
  const auto running = std::chrono::steady_clock::now() - replay.started;
  if (!replay.interrupted && running > searchTime) {
    kill(replay.pid, SIGINT);
    replay.interrupted = true;
  } else if (running > searchTime + graceTime) {
    kill(replay.pid, SIGKILL);
  }
  return false;
}

void check(const Replay& replay) {
  const std::string name = fs::path(replay.input).filename().string();
  const std::string console = readFile(replay.directory + "/console.txt");
  const std::vector<int> normal = replay.interrupted ? std::vector<int>{0, 1, 130} : std::vector<int>{0, 1};
  EXPECT_NE(std::find(normal.begin(), normal.end(), replay.status), normal.end())
      << name << " ended with status " << replay.status << (replay.interrupted ? " after the interrupt" : "");
  const std::string stop = "Stop - Program terminated.\n";
  EXPECT_TRUE(console.size() >= stop.size() && console.compare(console.size() - stop.size(), stop.size(), stop) == 0)
      << name << "\n" << console.substr(console.size() > 400 ? console.size() - 400 : 0);
  EXPECT_EQ(console.find("runtime error"), std::string::npos) << name;
  for (const char* file : {"/run.long", "/run.short"}) {
    const std::string text = readFile(replay.directory + file);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << name << file;
  }
  std::error_code ignored;
  fs::remove_all(replay.directory, ignored);
}

TEST(FuzzCorpusReplay, EveryKeptInputEndsThroughTheNormalEnd) {
  const fs::path corpora = fs::path(KAVRI_TEST_DATA) / "fuzz-corpus";
  std::vector<std::string> inputs;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(corpora)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path().string());
  }
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << "no corpus under " << corpora;
  std::vector<Replay> running;
  size_t next = 0;
  while (next < inputs.size() || !running.empty()) {
    while (running.size() < runsAtOnce && next < inputs.size()) {
      Replay replay;
      replay.input = inputs[next++];
      start(replay);
      ASSERT_GT(replay.pid, 0) << replay.input;
      running.push_back(replay);
    }
    for (size_t i = 0; i < running.size();) {
      if (poll(running[i])) {
        check(running[i]);
        running.erase(running.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    std::this_thread::sleep_for(waitStep);
  }
}

}  // namespace
}  // namespace kavri::e2e
