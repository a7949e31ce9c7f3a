// One whole run of the program on a data file, in-process, printed as a CSV line:
// the wall time and how many trial forms each stage screened.
//
//   kavri_bench DATAFILE   ->  name,wall_s,cubic,tetragonal,hexagonal,orthorhombic,monoclinic,triclinic,total
//   kavri_bench --header   ->  the column names
//
// The run is the program's own: the same files, the same run loop and the same
// end of run, with a keyboard that never has a key waiting. Its outputs go to a
// temporary folder that is removed afterwards.
#include <chrono>
#include <cstdint>
#include <stdlib.h>  // mkdtemp
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "core/context.h"
#include "core/crystal_system.h"
#include "report/report_streams.h"
#include "report/run_ended.h"
#include "run/file_dialog.h"
#include "run/run_loop.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* header =
    "pattern,wall_s,cubic,tetragonal,hexagonal,orthorhombic,monoclinic,triclinic,total";

// The columns in the order the search runs its stages.
constexpr int stageOrder[] = {kavri::cubic,      kavri::tetragonal, kavri::hexagonal,
                              kavri::orthorhombic, kavri::monoclinic, kavri::triclinic};

struct RunFigures {
  std::int64_t wallMicroseconds = 0;
  kavri::SearchStatistics statistics;
  bool failed = false;
};

// A fresh folder for the three files; mkdtemp keeps parallel runs apart.
fs::path makeWorkFolder() {
  std::string name = (fs::temp_directory_path() / "kavri-bench.XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) return {};
  return name;
}

// The data file is copied so that its name stays within the 40 characters a
// file name may have, wherever the caller keeps it.
RunFigures runOnce(const fs::path& dataFile, const fs::path& folder) {
  RunFigures figures;
  std::error_code copyError;
  fs::copy_file(dataFile, folder / "in.dat", copyError);
  if (copyError) {
    figures.failed = true;
    return figures;
  }
  std::istringstream noKeys;
  std::ofstream console(folder / "console.txt");
  kavri::ReportStreams report(noKeys, console);
  auto ctx = std::make_unique<kavri::Context>(report);
  kavri::clearRunStateAtStart(ctx->state);
  const auto start = std::chrono::steady_clock::now();
  try {
    kavri::openRunFiles(report, (folder / "in.dat").string(), (folder / "long.out").string(),
                        (folder / "short.out").string());
    report.setKeyboardPoll([] { return 0; });
    kavri::runLoop(*ctx);
  } catch (const kavri::RunEnded& ended) {
    figures.failed = ended.reason == kavri::RunEnded::Reason::error;
  } catch (const std::exception& failure) {
    std::cerr << "kavri_bench: internal error: " << failure.what() << '\n';
    figures.failed = true;
  }
  report.setKeyboardPoll(nullptr);
  report.writeFree(kavri::Channel::console, "Stop - Program terminated.");
  report.closeAll();
  const auto end = std::chrono::steady_clock::now();
  figures.wallMicroseconds =
      std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
  figures.statistics = ctx->search.statistics;
  return figures;
}

// Seconds with six decimals, from whole microseconds.
std::string seconds(std::int64_t microseconds) {
  std::string fraction = std::to_string(microseconds % 1000000);
  fraction.insert(0, 6 - fraction.size(), '0');
  return std::to_string(microseconds / 1000000) + "." + fraction;
}

void printFigures(const std::string& name, const RunFigures& figures) {
  std::int64_t total = 0;
  std::cout << name << ',' << seconds(figures.wallMicroseconds);
  for (int system : stageOrder) {
    std::cout << ',' << figures.statistics.screened[system];
    total += figures.statistics.screened[system];
  }
  std::cout << ',' << total << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--header") {
    std::cout << header << '\n';
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: kavri_bench DATAFILE | --header\n";
    return 2;
  }
  const fs::path dataFile = argv[1];
  const fs::path folder = makeWorkFolder();
  if (folder.empty()) {
    std::cerr << "kavri_bench: cannot create a temporary folder\n";
    return 1;
  }
  const RunFigures figures = runOnce(dataFile, folder);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (figures.failed) {
    std::cerr << "kavri_bench: the run on " << dataFile.string() << " ended with an error\n";
    return 1;
  }
  printFigures(dataFile.stem().string(), figures);
  return 0;
}
