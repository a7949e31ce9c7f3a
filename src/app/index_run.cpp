// One input through `kavri index`: the search on its peak list, then the verdict, as a finished report.
#include "app/index_run.h"

#include <iostream>

#include "input/input_file.h"
#include "passes/search_pass.h"
#include "verdict/verdict.h"

namespace kavri::app {
namespace {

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

}  // namespace

output::IndexReport indexPeakList(const input::PeakList& list, const IndexOptions& options,
                                  const OutputFiles& files) {
  const passes::SearchPassResult search = passes::runSearchPass(
      list.dataSetText, {files.longOutput.string(), files.condensed.string()},
      options.showSearch ? &std::cout : nullptr);
  if (!search.filesOpened) {
    throw input::InputError(files.longOutput.string(), 0, "the output files cannot be written");
  }

  output::IndexReport report;
  report.version = KAVRI_VERSION;
  report.inputFile = list.sourceFile;
  report.format = list.format;
  report.notes = list.notes;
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
  return report;
}

}  // namespace kavri::app
