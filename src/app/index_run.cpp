// One input through `kavri index`: the search passes on its peak list, then the verdict, as a finished report.
#include "app/index_run.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <iostream>
#include <thread>

#include "input/core_reading.h"
#include "input/input_file.h"
#include "passes/search_schedule.h"
#include "scan/tube_lines.h"
#include "spacegroups/candidate_extinctions.h"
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

// What the advice of a doubtful verdict needs to know of the run.
verdict::AdviceContext adviceContextOf(const output::IndexReport& report, const passes::ScheduledSearch& search,
                                       const passes::ScheduleSettings& settings) {
  verdict::AdviceContext context;
  context.wavelengthStated = std::none_of(report.notes.begin(), report.notes.end(), [](const std::string& note) {
    return note.rfind("no wavelength given", 0) == 0;
  });
  context.volumeLimit = report.settings.VOL;
  context.unindexedAllowed = report.settings.NIX;
  context.zeroBound = settings.verdict.fit.zeroBound;
  context.zeroSearched = 0.0;
  for (const passes::PassRecord& pass : search.passes) {
    context.zeroSearched = std::max(context.zeroSearched, std::fabs(pass.spec.zeroCorrection));
  }
  return context;
}

bool isLaboratoryTube(double wavelength) {
  return scan::tubeOfAlpha1(wavelength).has_value() || scan::tubeOfMeanAlpha(wavelength).has_value();
}

}  // namespace

output::IndexReport indexPeakList(const input::PeakList& list, const IndexOptions& options,
                                  const OutputFiles& files, const passes::SearchPassFiles& searchFiles) {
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
  // A sample off the focusing circle is a fault of the reflection geometry of
  // a laboratory diffractometer; at other wavelengths (synchrotron beams,
  // capillaries) only the zero is refined, since over the short ranges of
  // such data the two terms can trade against each other and a
  // "displacement" only bends the cell.
  settings.verdict.fit.refineDisplacement = report.refineZero && isLaboratoryTube(report.data.wavelength);
  settings.givenPassFiles = searchFiles;
  settings.givenPassConsole = options.showSearch ? &std::cout : nullptr;
  if (isatty(STDERR_FILENO) == 1 && !options.showSearch && options.passProgress) settings.progress = showProgress;
  passes::ScheduledSearch search = passes::runScheduledSearch(list, report.data, settings);

  const passes::SearchPassResult& given = search.passes.front().result;
  if (!given.filesOpened) {
    throw input::InputError(files.longOutput.string(), 0, "the output files cannot be written");
  }
  // A full disk or a file size limit: the search ended there, and its files
  // are not the whole run.
  for (const auto& [error, file] : {std::pair{given.longOutputWriteError, files.longOutput},
                                    std::pair{given.condensedWriteError, files.condensed}}) {
    if (error != 0) {
      throw input::InputError(file.string(), 0,
                              "cannot be written: " + (error > 0 ? std::generic_category().message(error) : "the write failed"));
    }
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
  const verdict::AdviceContext advice = adviceContextOf(report, search, settings);
  report.verdict = std::move(search.verdict);
  report.verdict.confidence.advice =
      verdict::adviceFor(report.verdict.confidence, report.data, report.verdict.candidates, advice);
  if (options.spaceGroups) {
    report.extinctionShown = options.spaceGroupCandidate - 1;
    report.extinctions = spacegroups::extinctionsOfCandidates(report.data, report.verdict, settings.verdict.fit.finalWindow);
  }
  return report;
}

}  // namespace kavri::app
