// `kavri index`: search, verdict and result files for a peak list.
#include "app/index_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/index_options.h"
#include "input/card_data_set.h"
#include "input/input_file.h"
#include "output/console_table.h"
#include "output/json_result.h"
#include "passes/search_pass.h"
#include "run/keyboard_poll.h"
#include "verdict/verdict.h"

namespace kavri::app {
namespace {

namespace fs = std::filesystem;

constexpr int exitCompleted = 0;
constexpr int exitRefused = 1;
constexpr int exitUsage = 2;

struct OutputFiles {
  fs::path directory;
  std::string name;
  fs::path longOutput, condensed, json;
};

OutputFiles outputFilesFor(const std::string& input, const IndexOptions& options) {
  OutputFiles files;
  const fs::path path(input);
  files.directory = options.outputDirectory ? fs::path(*options.outputDirectory) : path.parent_path();
  if (files.directory.empty()) files.directory = ".";
  files.name = path.stem().string();
  files.longOutput = files.directory / (files.name + ".long");
  files.condensed = files.directory / (files.name + ".short");
  files.json = files.directory / (files.name + ".json");
  return files;
}

// The output folder exists, and no output file is the input itself.
void prepareOutput(const std::string& input, const OutputFiles& files) {
  std::error_code error;
  fs::create_directories(files.directory, error);
  if (error || !fs::is_directory(files.directory)) {
    throw input::InputError(files.directory.string(), 0, "cannot create the output folder");
  }
  for (const fs::path& out : {files.longOutput, files.condensed, files.json}) {
    if (fs::exists(out, error) && fs::equivalent(out, input, error)) {
      throw input::InputError(out.string(), 0, "an output file would overwrite the input file");
    }
  }
}

std::vector<verdict::FoundSolution> foundSolutions(const passes::SearchPassResult& search) {
  std::vector<verdict::FoundSolution> found;
  for (const AnnouncedSolution& s : search.solutions) {
    verdict::CandidateOrigin origin;
    origin.pass = "search";
    origin.reading = s.reading;
    origin.searchSystem = s.crystalSystem;
    origin.searchMerit = s.mTest;
    found.push_back({s, origin});
  }
  return found;
}

const char* searchEndOf(passes::SearchPassResult::End end) {
  switch (end) {
    case passes::SearchPassResult::End::interrupted:
      return "interrupted";
    case passes::SearchPassResult::End::error:
      return "error";
    default:
      return "completed";
  }
}

void writeJson(const output::IndexReport& report, const fs::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << output::jsonResultOf(report);
  out.close();
  if (!out) throw input::InputError(path.string(), 0, "cannot be written");
}

int indexFile(const std::string& input, const IndexOptions& options) {
  const std::vector<std::string> lines = input::readInputLines(input);
  const input::PeakList list = input::readCardDataSet(input, lines);
  const OutputFiles files = outputFilesFor(input, options);
  prepareOutput(input, files);

  installInterruptSignals();
  const passes::SearchPassResult search = passes::runSearchPass(
      list.dataSetText, {files.longOutput.string(), files.condensed.string()},
      options.showSearch ? &std::cout : nullptr);
  if (!search.filesOpened) {
    throw input::InputError(files.longOutput.string(), 0, "the output files cannot be written");
  }

  output::IndexReport report;
  report.version = KAVRI_VERSION;
  report.inputFile = input;
  report.title = list.title;
  report.data = verdict::observedDataOf(list);
  report.settings = list.settings;
  report.refineZero = options.refineZero && report.data.angleData();
  report.searchEnd = searchEndOf(search.end);
  report.readings = search.readings;
  report.announced = static_cast<int>(search.solutions.size());
  report.longOutput = files.longOutput.string();
  report.condensed = files.condensed.string();
  report.json = files.json.string();
  verdict::VerdictSettings settings;
  settings.refineZero = report.refineZero;
  report.verdict = verdict::verdictOf(report.data, foundSolutions(search), settings);

  output::writeCandidateTable(std::cout, report);
  output::writeBestCell(std::cout, report);
  writeJson(report, files.json);
  const std::size_t count = report.verdict.candidates.size();
  std::cout << "\n" << count << (count == 1 ? " candidate" : " candidates") << " for " << input << "; files in "
            << files.directory.string() << ": " << files.name << ".long, " << files.name << ".short, "
            << files.name << ".json\n";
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
