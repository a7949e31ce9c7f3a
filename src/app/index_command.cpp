// `kavri index`: search, verdict and result files for one peak list, or for many as a batch.
#include "app/index_command.h"

#include <iostream>

#include "app/batch.h"
#include "app/index_options.h"
#include "app/indexed_file.h"
#include "input/input_file.h"
#include "output/console_table.h"
#include "report/interrupt_signal.h"
#include "run/keyboard_poll.h"

namespace kavri::app {
namespace {

constexpr int exitCompleted = 0;
constexpr int exitRefused = 1;
constexpr int exitUsage = 2;

// An interrupt signal ends `kavri index` as it ends the batch program: with
// everything found so far written, and the shell's 128 + the signal's number.
int statusAfterInterrupt(int status) {
  const int signal = interruptSignal();
  return signal != 0 ? 128 + signal : status;
}

int indexOneFile(const std::string& input, const IndexOptions& options) {
  const input::PeakList list = readInputFile(input, options);
  writeReadingSummary(std::cout, list);
  std::cout << "\n";
  const IndexedFile indexed = indexPeakListFile(list, options);
  const output::IndexReport& report = indexed.report;
  const OutputFiles& files = indexed.files;
  output::writeCandidateTable(std::cout, report);
  output::writeBestCell(std::cout, report);
  const std::size_t count = report.verdict.candidates.size();
  std::cout << "\n" << count << (count == 1 ? " candidate" : " candidates") << " for " << input << "; files in "
            << files.directory.string() << ": " << files.name << ".long, " << files.name << ".short, "
            << files.name << ".json, " << files.name << ".svg, " << files.name << ".html\n";
  return exitCompleted;
}

}  // namespace

int runIndexCommand(const std::vector<std::string>& arguments) {
  const ParsedOptions parsed = parseIndexOptions(arguments);
  if (parsed.options.help) {
    std::cout << indexUsage();
    return exitCompleted;
  }
  if (!parsed.error.empty()) {
    std::cerr << "kavri index: " << parsed.error << "\n" << indexUsage();
    return exitUsage;
  }
  const IndexOptions& options = parsed.options;
  if (options.inputs.size() > 1) {
    std::string clash = outputNameClash(options);
    if (!clash.empty()) {
      std::cerr << "kavri index: " << clash << "\n";
      return exitUsage;
    }
  }
  installInterruptSignals();
  if (options.inputs.size() > 1) return statusAfterInterrupt(runBatch(options) ? exitCompleted : exitRefused);
  try {
    return statusAfterInterrupt(indexOneFile(options.inputs.front(), options));
  } catch (const input::InputError& error) {
    std::cout.flush();
    std::cerr << "kavri index: " << error.what() << "\n";
    return statusAfterInterrupt(exitRefused);
  }
}

}  // namespace kavri::app
