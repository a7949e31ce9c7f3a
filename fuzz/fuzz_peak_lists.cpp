// Fuzzes `kavri index` on one file: every peak-list format, told apart as for
// a file, with options; a list that is read goes on through the search on it,
// the verdict and every writer (JSON, SVG, HTML, the CSV and JSON lines of a
// batch summary and its page).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/index_run.h"
#include "app/indexed_file.h"
#include "input/input_file.h"
#include "input/peak_list_file.h"
#include "output/json_result.h"
#include "output/summary_files.h"
#include "plot/html_report.h"
#include "plot/summary_html.h"
#include "plot/svg_plot.h"

namespace {

// The first byte picks the file name (and so whether the .csv extension
// counts) and the options, so that each reader and each step is reached.
kavri::input::ReadOptions optionsOf(std::uint8_t choice) {
  kavri::input::ReadOptions options;
  if (choice & 0x04) options.unit = static_cast<kavri::input::GivenUnit>((choice >> 4) % 6);
  if (choice & 0x08) options.wavelength = 0.7093171;
  if (choice & 0x40) options.zero = 0.05;
  if (choice & 0x80) options.cards = {{"MERIT", "5", 0}, {"VOL", "500.", 0}};
  if ((choice & 0x30) == 0x30) options.block = 2;
  return options;
}

// The search kept small, so that a run takes milliseconds: one thread, the
// search on the data as given only, small cells and no monoclinic or
// triclinic tests (the card values beat the file's). The whole search is the
// whole_run target's.
kavri::app::IndexOptions searchOptionsOf(const kavri::input::ReadOptions& reading) {
  kavri::app::IndexOptions options;
  options.reading = reading;
  options.threads = 1;
  options.singlePass = true;
  options.passProgress = false;
  options.reading.cards.push_back({"VOL", "400.", 0});
  options.reading.cards.push_back({"MONO", "0", 0});
  options.reading.cards.push_back({"TRIC", "-1", 0});
  return options;
}

// The search writes its long and condensed files; one folder for the process.
kavri::app::OutputFiles scratchFiles() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavri-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  kavri::app::OutputFiles files;
  files.directory = folder;
  files.name = "peaks";
  files.longOutput = folder / "peaks.long";
  files.condensed = folder / "peaks.short";
  files.json = folder / "peaks.json";
  files.svg = folder / "peaks.svg";
  files.html = folder / "peaks.html";
  return files;
}

// With KAVRI_FUZZ_KNOWN_UTF8 set, the JSON library's refusal of text that is
// not UTF-8 (a known fault of the JSON writers, until they replace such
// bytes) is let pass, so that a run explores beyond it instead of finding it
// again and again. Unset, it aborts like any other uncaught exception.
bool knownUtf8Fault(const std::exception& error) {
  static const bool known = std::getenv("KAVRI_FUZZ_KNOWN_UTF8") != nullptr;
  return known && std::string_view(error.what()).find("UTF-8") != std::string_view::npos;
}

template <typename Writer>
std::size_t jsonWritten(Writer writer) {
  try {
    return writer().size();
  } catch (const std::exception& error) {
    if (!knownUtf8Fault(error)) throw;
    return 1;
  }
}

void indexAndWrite(const kavri::input::PeakList& list, const kavri::input::ReadOptions& reading) {
  kavri::app::IndexedFile indexed;
  indexed.files = scratchFiles();
  const kavri::passes::SearchPassFiles searchFiles{indexed.files.longOutput.string(), indexed.files.condensed.string()};
  indexed.report = kavri::app::indexPeakList(list, searchOptionsOf(reading), indexed.files, searchFiles);
  std::size_t written = kavri::plot::svgDocumentOf(indexed.report).size();
  written += kavri::plot::htmlReportOf(indexed.report).size();
  const std::vector<kavri::output::FileSummary> rows = {kavri::app::summaryOf(indexed)};
  written += kavri::output::summaryCsvOf(rows).size();
  written += kavri::plot::summaryHtmlOf(rows, indexed.files.directory).size();
  written += jsonWritten([&] { return kavri::output::jsonResultOf(indexed.report); });
  written += jsonWritten([&] { return kavri::output::summaryJsonLinesOf(rows); });
  if (written == 0) std::abort();  // every writer gives at least its frame
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const names[] = {"peaks.txt", "peaks.csv", "peaks.pkslst", "peaks.dat"};
  const std::string name = names[data[0] & 0x03];
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 1; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  const kavri::input::ReadOptions reading = optionsOf(data[0]);
  try {
    indexAndWrite(kavri::input::readPeakListFrom(name, lines, reading), reading);
  } catch (const kavri::input::InputError&) {
    // A refused file is a normal outcome (and so is a search file that
    // cannot be written, which does not happen in the scratch folder).
  }
  return 0;
}
