// `kavri index` as a library call: the same reading, search, verdict and JSON, for programs that embed kavri.
#include "api/index_call.h"

#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/index_options.h"
#include "app/indexed_file.h"
#include "input/input_file.h"
#include "input/peak_list_file.h"
#include "lab/kalpha2_companions.h"
#include "output/console_table.h"
#include "output/json_result.h"
#include "plot/svg_plot.h"

namespace kavri::api {
namespace {

namespace fs = std::filesystem;

// A folder of the call's own for the search's files, removed when the call ends.
class PrivateFolder {
 public:
  // mkdtemp writes the real name over the XXXXXX in the buffer it is given, so the pattern is a
  // writable local string and names the new folder afterwards. When this constructor throws, no
  // destructor runs, so the removal below only meets a folder that this object made.
  PrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "kavri-call-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw input::InputError(pattern, 0, "a temporary folder cannot be made");
    path_ = pattern;
  }
  ~PrivateFolder() {
    // The error_code form keeps a failed removal from throwing out of the destructor, which would
    // end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the first object still uses it.
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The command line's own parser does the checking, with the input as an ordinary argument. A name
// "-" becomes "./-", so it is read as a file and not as standard input.
app::IndexOptions optionsFrom(const std::vector<std::string>& options, const std::string& input) {
  // The input first, and never to be taken for an option.
  std::vector<std::string> arguments = {input.rfind('-', 0) == 0 ? "./" + input : input};
  arguments.insert(arguments.end(), options.begin(), options.end());
  app::ParsedOptions parsed = app::parseIndexOptions(arguments);
  if (!parsed.error.empty()) throw UsageError(parsed.error);
  // With help set, parseIndexOptions returns before the checks that follow its loop, so such a
  // result must not go on to a search.
  if (parsed.options.help) throw UsageError("--help is not an option of a call");
  if (parsed.options.showSearch) throw UsageError("--show-search shows the search on a console: not in a call");
  parsed.options.passProgress = false;
  return parsed.options;
}

// The options come by value because the folder is set here: the outputDirectory parameter, or the
// private folder without it, replaces whatever --out had put there.
IndexCallResult indexInput(const app::IndexInput& input, app::IndexOptions options,
                          const std::optional<std::string>& outputDirectory) {
  // Stays empty when the caller names a folder. Otherwise it lives until this function is left, so
  // the files last as long as the work on them and go even when a step throws.
  std::optional<PrivateFolder> folder;
  if (outputDirectory) {
    options.outputDirectory = *outputDirectory;
  } else {
    folder.emplace();
    options.outputDirectory = folder->path();
  }
  const app::IndexedFile indexed = app::indexPeakListFile(input, options);
  IndexCallResult result;
  std::ostringstream console;
  app::writeReadingSummary(console, input);
  console << "\n";
  output::writeCandidateTable(console, indexed.report);
  output::writeBestCell(console, indexed.report);
  result.console = console.str();
  result.svg = plot::svgDocumentOf(indexed.report);
  result.json = output::jsonResultOf(indexed.report);
  if (outputDirectory) {
    result.outputDirectory = indexed.files.directory.string();
  } else {
    // The files went with the private folder: say so rather than name them.
    nlohmann::json j = nlohmann::json::parse(result.json);
    j["files"] = nullptr;
    result.json = j.dump(1) + "\n";
  }
  return result;
}

}  // namespace

IndexCallResult indexFile(const std::string& path, const std::vector<std::string>& options,
                          const std::optional<std::string>& outputDirectory) {
  // The options are parsed first, so a wrong one is reported before the file is read.
  const app::IndexOptions parsed = optionsFrom(options, path);
  return indexInput(app::readInputFile(path, parsed), parsed, outputDirectory);
}

IndexCallResult indexLines(const std::string& name, const std::vector<std::string>& lines,
                           const std::vector<std::string>& options,
                           const std::optional<std::string>& outputDirectory) {
  const app::IndexOptions parsed = optionsFrom(options, name);
  app::IndexInput input;
  input.list = input::readPeakListFrom(name, lines, parsed.reading);
  // As readInputFile does for a peak-list file.
  if (!parsed.keepKAlpha2 && !parsed.asBatch) lab::setAsideKAlpha2Companions(input.list);
  return indexInput(input, parsed, outputDirectory);
}

std::string readFileAsJson(const std::string& path, const std::vector<std::string>& options) {
  const app::IndexOptions parsed = optionsFrom(options, path);
  const input::PeakList list = app::readInputFile(path, parsed).list;
  nlohmann::json peaks = nlohmann::json::array();
  for (const input::ObservedPeak& peak : list.peaks) {
    nlohmann::json p = {{"position", peak.position}, {"line", peak.sourceLine}};
    // A peak without an intensity gets null, which keeps it apart from a measured 0.
    p["intensity"] = peak.intensity ? nlohmann::json(*peak.intensity) : nlohmann::json(nullptr);
    peaks.push_back(std::move(p));
  }
  const nlohmann::json j = {{"input", list.sourceFile},       {"format", list.format},
                            {"title", list.title},            {"unit", input::unitName(list.unit)},
                            {"wavelength", list.wavelength},  {"peaks", std::move(peaks)},
                            {"notes", list.notes}};
  // Text taken from a file may hold bytes that are not UTF-8. The replace handler writes U+FFFD
  // for them, where the default one would throw.
  return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace kavri::api
