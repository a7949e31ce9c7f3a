// `kavri index`: search, verdict and result files for one peak list, or for many as a batch.
#include "app/index_command.h"

#include <iostream>

#include "app/batch.h"
#include "app/index_options.h"
#include "app/indexed_file.h"
#include "input/input_file.h"
#include "input/shown_text.h"
#include "output/console_table.h"
#include "output/extinction_table.h"
#include "report/interrupt_signal.h"
#include "run/keyboard_poll.h"

namespace kavri::app {
namespace {

constexpr int exitCompleted = 0;
constexpr int exitRefused = 1;
constexpr int exitUsage = 2;
constexpr int exitNoConvincingCell = 3;  // with --require-cell

// A wrong command line gets what is wrong and where the options are listed,
// not the whole help. The first line is the message alone, as the Python
// module raises it.
int refuseCommandLine(const std::string& error) {
  std::cerr << "kavri index: " << error << "\n(kavri index --help lists the options)\n";
  return exitUsage;
}

// An interrupt signal ends `kavri index` as it ends the batch program: with
// everything found so far written, and the shell's 128 + the signal's number.
int statusAfterInterrupt(int status) {
  // Read only once the work is over: the status argument is evaluated by running the search or
  // batch first. SIGINT, number 2, gives 130.
  const int signal = interruptSignal();
  return signal != 0 ? 128 + signal : status;
}

// The list is read before the interrupt signals are caught, so that Ctrl-C
// ends a wait on standard input at once.
int indexOneFile(const IndexInput& read, const IndexOptions& options) {
  const input::PeakList& list = read.list;
  writeReadingSummary(std::cout, read);
  std::cout << "\n";
  const IndexedFile indexed = indexPeakListFile(read, options);
  const output::IndexReport& report = indexed.report;
  const OutputFiles& files = indexed.files;
  output::writeCandidateTable(std::cout, report);
  output::writeBestCell(std::cout, report);
  output::writeExtinctionTable(std::cout, report);
  const std::size_t count = report.verdict.candidates.size();
  const std::string name = input::shownText(files.name);
  std::cout << "\n" << count << (count == 1 ? " candidate" : " candidates") << " for "
            << input::shownText(list.sourceFile) << "; files in " << input::shownText(files.directory.string())
            << ": " << name << ".long, " << name << ".short, " << name << ".json, " << name << ".svg, " << name
            << ".html" << (read.scan ? ", " + name + ".peaks.csv" : std::string())
            << (files.cif.empty() ? "" : ", " + name + ".cif") << "\n";
  if (options.requireCell && summaryOf(indexed).status != "indexed") return exitNoConvincingCell;
  return exitCompleted;
}

}  // namespace

int runIndexCommand(const std::vector<std::string>& arguments) {
  const ParsedOptions parsed = parseIndexOptions(arguments);
  if (parsed.options.help) {
    std::cout << indexUsage();
    return exitCompleted;
  }
  if (!parsed.error.empty()) return refuseCommandLine(parsed.error);
  const IndexOptions& options = parsed.options;
  if (options.inputs.size() > 1) {
    std::string clash = outputNameClash(options);
    if (!clash.empty()) {
      std::cerr << "kavri index: " << input::shownText(clash) << "\n";
      return exitUsage;
    }
  }
  if (options.inputs.size() > 1) {
    installInterruptSignals();
    const BatchOutcome outcome = runBatch(options);
    if (!outcome.everyFileCompleted) return statusAfterInterrupt(exitRefused);
    const bool noCell = options.requireCell && !outcome.everyFileIndexed;
    return statusAfterInterrupt(noCell ? exitNoConvincingCell : exitCompleted);
  }
  try {
    const std::string& input = options.inputs.front();
    // Standard input is read before the interrupt signals are caught, so that
    // Ctrl-C ends a wait for a writer that never writes; a file's reader
    // waits in slices that look at the signal and says why it stopped.
    const bool fromStandardInput = input == standardInputArgument;
    if (!fromStandardInput) installInterruptSignals();
    const IndexInput read = fromStandardInput ? readStandardInput(options) : readInputFile(input, options);
    if (fromStandardInput) installInterruptSignals();
    return statusAfterInterrupt(indexOneFile(read, options));
  } catch (const input::InputError& error) {
    std::cout.flush();
    std::cerr << "kavri index: " << error.what() << "\n";
    return statusAfterInterrupt(exitRefused);
  }
}

}  // namespace kavri::app
