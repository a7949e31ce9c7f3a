// `kavri index`: search, verdict and result files for a peak list.
#include "app/index_command.h"

#include <iostream>

#include "app/index_options.h"
#include "app/index_run.h"
#include "app/output_files.h"
#include "input/card_data_set.h"
#include "input/input_file.h"
#include "output/console_table.h"
#include "run/keyboard_poll.h"

namespace kavri::app {
namespace {

constexpr int exitCompleted = 0;
constexpr int exitRefused = 1;
constexpr int exitUsage = 2;

int indexFile(const std::string& input, const IndexOptions& options) {
  const std::vector<std::string> lines = input::readInputLines(input);
  const input::PeakList list = input::readCardDataSet(input, lines);
  const OutputFiles files = outputFilesFor(input, options);
  prepareOutput(input, files);

  installInterruptSignals();
  const output::IndexReport report = indexPeakList(list, options, files);
  output::writeCandidateTable(std::cout, report);
  output::writeBestCell(std::cout, report);
  writeResultFiles(report, files);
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
  try {
    return indexFile(parsed.options.inputs.front(), parsed.options);
  } catch (const input::InputError& error) {
    std::cout.flush();
    std::cerr << "kavri index: " << error.what() << "\n";
    return exitRefused;
  }
}

}  // namespace kavri::app
