// One input through `kavri index`: the search passes on its peak list, then the verdict, as a finished report.
#include "app/index_run.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <thread>

#include "input/core_reading.h"
#include "input/input_file.h"
#include "passes/search_schedule.h"
#include "verdict/verdict.h"

namespace kavri::app {
namespace {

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

// The search switches of `kavri index`; --as-batch runs the search as the batch mode does.
SearchSwitches switchesFor(const IndexOptions& options) {
  SearchSwitches switches;
  if (options.asBatch) return switches;
  switches.relativeSymmetryTests = 1;
  switches.relativeDuplicateTest = 1;
  switches.relativeCrossTermTest = 1;
  switches.reevaluateSpoiledCandidates = 1;
  switches.keepUniaxialTestsOnReread = 1;
  return switches;
}

int threadsFor(const IndexOptions& options) {
  if (options.threads > 0) return options.threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

// "search passes 3 of 14" on a terminal, rewritten in place.
void showProgress(int done, int planned) {
  std::fprintf(stderr, "\r  search passes %d of %d", done, planned);
  if (done == planned) std::fprintf(stderr, "\r%40s\r", "");
  std::fflush(stderr);
}

}  // namespace

output::IndexReport indexPeakList(const input::PeakList& list, const IndexOptions& options,
                                  const OutputFiles& files) {
  output::IndexReport report;
  report.version = KAVRI_VERSION;
  report.inputFile = list.sourceFile;
  report.format = list.format;
  report.notes = list.notes;
  report.kAlpha2Companions = list.kAlpha2Companions;
  report.title = list.title;
  report.data = verdict::observedDataOf(list);
  report.settings = list.settings;
  // d-spacings of a stated wavelength are taken as coming from a 2θ scan at
  // WAVE, and share its zero error; those of none are indexed as given.
  report.refineZero = options.refineZero && report.data.onTwoThetaScale;

  passes::ScheduleSettings settings;
  settings.furtherPasses = !options.asBatch && !options.singlePass;
  settings.indexDefaults = !options.asBatch;
  settings.switches = switchesFor(options);
  settings.threads = threadsFor(options);
  settings.verdict.refineZero = report.refineZero;
  settings.verdict.fit.refineDisplacement = report.refineZero;
  settings.givenPassFiles = {files.longOutput.string(), files.condensed.string()};
  settings.givenPassConsole = options.showSearch ? &std::cout : nullptr;
  if (isatty(STDERR_FILENO) == 1 && !options.showSearch && options.passProgress) settings.progress = showProgress;
  passes::ScheduledSearch search = passes::runScheduledSearch(list, report.data, settings);

  const passes::SearchPassResult& given = search.passes.front().result;
  if (!given.filesOpened) {
    throw input::InputError(files.longOutput.string(), 0, "the output files cannot be written");
  }
  // The settings the search on the data as given took: the file's cards with
  // the settings for measured data and the options.
  report.settings = input::readWithCore(search.passes.front().dataSetText).params;
  report.searchEnd = searchEndOf(given.end);
  for (const passes::PassRecord& pass : search.passes) {
    if (pass.result.end == passes::SearchPassResult::End::interrupted) report.searchEnd = "interrupted";
    report.readings += pass.result.readings;
    report.announced += static_cast<int>(pass.result.solutions.size());
  }
  report.searchPasses = static_cast<int>(search.passes.size());
  report.longOutput = files.longOutput.string();
  report.condensed = files.condensed.string();
  report.json = files.json.string();
  report.svg = files.svg.string();
  report.html = files.html.string();
  report.verdict = std::move(search.verdict);
  return report;
}

}  // namespace kavri::app
