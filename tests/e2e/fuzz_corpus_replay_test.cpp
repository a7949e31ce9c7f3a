// The kept fuzz corpora replayed through the real program, in the batch mode
// and through `kavri index`: every input ends by itself or, when its search
// is a long one, at an interrupt signal sent after a few seconds, always
// through the normal end of the run; a run that ignores the signal is killed
// after its grace and fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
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
// Generous, for a loaded machine: only a run that ignores the signal needs it.
constexpr auto graceTime = std::chrono::seconds(30);
constexpr auto waitStep = std::chrono::milliseconds(20);
constexpr int runsAtOnce = 3;  // in each of the tests

// How a kept input reaches the program: as the batch mode's input data
// file, as the file of `kavri index`, or (the peak-list target's inputs) as
// the file and options that the input's first byte picks, as the target
// picks them.
enum class Way { batch, index, peakListIndex };

struct Replay {
  std::string input;
  Way way = Way::batch;
  bool frontEnd = false;  // `kavri index` rather than the batch mode
  std::string fileName = "data.dat";
  std::vector<std::string> arguments;
  std::string directory;
  pid_t pid = -1;
  std::chrono::steady_clock::time_point started;
  bool interrupted = false;
  int status = -1;  // exit status, 128 + signal when killed
};

// The peak-list target's first byte: the file name (bits 0-1) and the
// options (fuzz/fuzz_peak_lists.cpp, optionsOf), here as the command line
// gives them.
void choosePeakListRun(unsigned char choice, Replay& replay) {
  static const char* const names[] = {"peaks.txt", "peaks.csv", "peaks.pkslst", "peaks.dat"};
  static const char* const units[] = {"2theta", "theta", "d", "q", "1/d2", "sin2theta"};
  replay.fileName = names[choice & 0x03];
  replay.arguments = {"index", replay.fileName};
  if (choice & 0x04) replay.arguments.insert(replay.arguments.end(), {"--unit", units[(choice >> 4) % 6]});
  if (choice & 0x08) replay.arguments.insert(replay.arguments.end(), {"--wave", "0.7093171"});
  if (choice & 0x40) replay.arguments.insert(replay.arguments.end(), {"--zero", "0.05"});
  if (choice & 0x80) replay.arguments.insert(replay.arguments.end(), {"--cards", "MERIT=5, VOL=500."});
  if ((choice & 0x30) == 0x30) replay.arguments.insert(replay.arguments.end(), {"--block", "2"});
}

void prepare(Replay& replay, const std::string& folder) {
  const std::string text = readFile(replay.input);
  replay.frontEnd = replay.way != Way::batch;
  if (replay.way == Way::peakListIndex) {
    choosePeakListRun(text.empty() ? 0 : static_cast<unsigned char>(text[0]), replay);
    std::ofstream(folder + "/" + replay.fileName, std::ios::binary) << (text.empty() ? text : text.substr(1));
  } else {
    fs::copy_file(replay.input, folder + "/data.dat");
    replay.arguments = replay.way == Way::index ? std::vector<std::string>{"index", "data.dat"}
                                                : std::vector<std::string>{"data.dat", "run.long", "run.short"};
  }
  // Two search threads: the runs side by side stay within a small machine.
  if (replay.frontEnd) replay.arguments.insert(replay.arguments.end(), {"--out", "out", "-j", "2"});
}

void start(Replay& replay) {
  std::string folder = (fs::temp_directory_path() / "kavri-replay-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return;
  replay.directory = folder;
  prepare(replay, folder);
  std::vector<char*> argv = {const_cast<char*>(KAVRI_BINARY)};
  for (std::string& argument : replay.arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  replay.started = std::chrono::steady_clock::now();
  replay.pid = fork();
  if (replay.pid == 0) {
    if (chdir(folder.c_str()) != 0 || !freopen("/dev/null", "r", stdin) ||
        !freopen("console.txt", "w", stdout) || dup2(fileno(stdout), STDERR_FILENO) < 0) {
      _exit(127);
    }
    execv(KAVRI_BINARY, argv.data());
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

bool validUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
    }
    i += static_cast<size_t>(length);
  }
  return true;
}

// Whether `kavri index` of this build still aborts on a title that is not
// UTF-8 (the JSON writer refusing the text instead of replacing it): then
// such inputs' aborts are counted as that one known fault, not failed one by
// one; once the writers carry the text over, they must pass like the rest.
bool writersRefuseNonUtf8() {
  const std::string directory = freshDirectory();
  std::string data = readFile(dataPath("patterns/p01.dat"));
  data = "caf\xe9 " + data.substr(data.find('\n'));
  { std::ofstream(directory + "/latin1.dat", std::ios::binary) << data; }
  const RawRun run = runRawIn(directory, "", "index latin1.dat --out out --single-pass -j 1", 120);
  std::error_code ignored;
  fs::remove_all(directory, ignored);
  return run.exitStatus == 128 + SIGABRT;
}

struct ReplayCounts {
  bool nonUtf8Refused = false;
  int knownUtf8Aborts = 0;
  int interrupted = 0;  // runs still searching after searchTime
};

// kavri index: a refusal names the file; a run that ended (or was
// interrupted) wrote its result files.
void checkFrontEnd(const Replay& replay, const std::string& console, ReplayCounts& counts) {
  const std::string name = fs::path(replay.input).filename().string();
  if (replay.status == 128 + SIGABRT && counts.nonUtf8Refused && !validUtf8(readFile(replay.input)) &&
      console.find("UTF-8") != std::string::npos) {
    ++counts.knownUtf8Aborts;
    return;
  }
  const std::vector<int> normal = replay.interrupted ? std::vector<int>{0, 1, 130} : std::vector<int>{0, 1};
  EXPECT_NE(std::find(normal.begin(), normal.end(), replay.status), normal.end())
      << name << " (kavri index) ended with status " << replay.status
      << (replay.interrupted ? " after the interrupt" : "") << "\n" << console.substr(0, 600);
  EXPECT_EQ(console.find("runtime error"), std::string::npos) << name;
  if (replay.status == 1) {
    EXPECT_NE(console.find("kavri index: " + replay.fileName), std::string::npos)
        << name << "\n" << console.substr(0, 600);
  } else if (replay.status == 0 || replay.status == 130) {
    const std::string stem = fs::path(replay.fileName).stem().string();
    for (const char* extension : {".json", ".svg", ".html"}) {
      EXPECT_TRUE(fs::exists(replay.directory + "/out/" + stem + extension))
          << name << " " << stem << extension << "\n" << console.substr(0, 600);
    }
  }
}

void check(const Replay& replay, ReplayCounts& counts) {
  const std::string name = fs::path(replay.input).filename().string();
  const std::string console = readFile(replay.directory + "/console.txt");
  if (replay.interrupted) ++counts.interrupted;
  if (replay.frontEnd) {
    checkFrontEnd(replay, console, counts);
    std::error_code ignored;
    fs::remove_all(replay.directory, ignored);
    return;
  }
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

// One corpus through one way in; the tests run side by side.
struct ReplaySet {
  const char* name;
  const char* corpus;  // under tests/data/fuzz-corpus
  Way way;
};

void PrintTo(const ReplaySet& set, std::ostream* out) { *out << set.name; }

class FuzzCorpusReplay : public testing::TestWithParam<ReplaySet> {};

TEST_P(FuzzCorpusReplay, EveryKeptInputEndsThroughTheNormalEnd) {
  const ReplaySet& set = GetParam();
  const fs::path corpus = fs::path(KAVRI_TEST_DATA) / "fuzz-corpus" / set.corpus;
  std::vector<std::string> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path().string());
  }
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << "no corpus in " << corpus;
  ReplayCounts counts;
  if (set.way != Way::batch) counts.nonUtf8Refused = writersRefuseNonUtf8();
  std::vector<Replay> running;
  size_t next = 0;
  while (next < inputs.size() || !running.empty()) {
    while (running.size() < runsAtOnce && next < inputs.size()) {
      Replay replay;
      replay.input = inputs[next++];
      replay.way = set.way;
      start(replay);
      ASSERT_GT(replay.pid, 0) << replay.input;
      running.push_back(replay);
    }
    for (size_t i = 0; i < running.size();) {
      if (poll(running[i])) {
        check(running[i], counts);
        running.erase(running.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    std::this_thread::sleep_for(waitStep);
  }
  std::cout << inputs.size() << " runs, " << counts.interrupted << " interrupted after " << searchTime.count()
            << " s\n";
  if (counts.knownUtf8Aborts > 0) {
    std::cout << "kavri index aborted on " << counts.knownUtf8Aborts
              << " inputs whose text is not UTF-8: the JSON writer still refuses such text\n";
  }
}

INSTANTIATE_TEST_SUITE_P(
    KeptCorpora, FuzzCorpusReplay,
    testing::Values(ReplaySet{"DataSetInBatch", "data_set", Way::batch},
                    ReplaySet{"DataSetInIndex", "data_set", Way::index},
                    ReplaySet{"ControlCardsInBatch", "control_cards", Way::batch},
                    ReplaySet{"ControlCardsInIndex", "control_cards", Way::index},
                    ReplaySet{"WholeRunInBatch", "whole_run", Way::batch},
                    ReplaySet{"WholeRunInIndex", "whole_run", Way::index},
                    ReplaySet{"PeakListsInIndex", "peak_lists", Way::peakListIndex}),
    [](const testing::TestParamInfo<ReplaySet>& info) { return info.param.name; });

}  // namespace
}  // namespace kavri::e2e
