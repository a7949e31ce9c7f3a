// Many input files through `kavri index`: indexed side by side, with a progress bar and the summary files.
#include "app/batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

#include "app/indexed_file.h"
#include "app/output_files.h"
#include "app/progress_bar.h"
#include "input/input_file.h"
#include "input/shown_text.h"
#include "output/summary_files.h"
#include "output/value_format.h"
#include "plot/summary_html.h"
#include "run/keyboard_poll.h"
#include "staging/staged_file.h"

namespace kavri::app {
namespace {

namespace fs = std::filesystem;

// The interrupt flag, read as a search reads it: through a poll without a terminal.
bool interruptArrived() {
  KeyboardPoll poll(-1);
  return poll.poll() == 'i';
}

std::string resultLine(const output::FileSummary& row) {
  std::string text = row.input + ": ";
  if (row.status == "refused" || row.status == "failed" || row.status == "not run") {
    return text + row.status + (row.message.empty() ? "" : ": " + row.message);
  }
  if (!row.best) return text + row.status;
  const verdict::Candidate& best = *row.best;
  const verdict::UnitCell& cell = best.fit.cell;
  text += std::string(verdict::symbolOf(best.lattice)) + " " + std::string(verdict::crystalSystemNameOf(best.lattice)) +
          "  " + output::fixed(cell.a, 5) + " " + output::fixed(cell.b, 5) + " " + output::fixed(cell.c, 5) + "  " +
          output::fixed(cell.alpha, 3) + " " + output::fixed(cell.beta, 3) + " " + output::fixed(cell.gamma, 3) +
          "  M(20) " + output::fixed(best.merit.M, 1) + "  (" + std::to_string(row.candidates) +
          (row.candidates == 1 ? " candidate)" : " candidates)");
  if (row.verdict) text += "  " + std::string(verdict::wordOf(row.verdict->word));
  if (row.status != "indexed") text += "  " + row.status;
  return text;
}

bool completed(const output::FileSummary& row) {
  return row.status == "indexed" || row.status == "no convincing cell" || row.status == "no candidate" ||
         row.status == "too few lines" || row.status == "interrupted";
}

class Batch {
 public:
  explicit Batch(const IndexOptions& options)
      : options_(options), rows_(options.inputs.size()), bar_(std::cerr, STDERR_FILENO, options.inputs.size()) {
    // Every row starts as "not run", so an input that no worker claims after an interrupt still
    // has a truthful summary row.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      rows_[i].input = options.inputs[i];
      rows_[i].status = "not run";
      rows_[i].message = "the batch was interrupted before it started";
    }
  }

  // Files that had a note shown for an earlier file.
  std::size_t filesWithNotesHeldBack() const { return filesWithNotesHeldBack_; }

  std::vector<output::FileSummary> run() {
    const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(options_.jobs), rows_.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < workers; ++i) threads.emplace_back([this] { work(); });
    // rows_ is read only after all workers have joined, which makes their writes visible here.
    for (std::thread& t : threads) t.join();
    std::lock_guard<std::mutex> lock(console_);
    bar_.clear();
    return rows_;
  }

 private:
  void work() {
    while (!interruptArrived()) {
      const std::size_t i = next_++;
      if (i >= rows_.size()) return;
      started();
      std::vector<std::string> notes;
      output::FileSummary row = indexOne(options_.inputs[i], notes);
      finished(row, notes);
      rows_[i] = std::move(row);
    }
  }

  output::FileSummary indexOne(const std::string& input, std::vector<std::string>& notes) const {
    output::FileSummary row;
    row.input = input;
    try {
      const IndexInput read = readInputFile(input, options_);
      notes = read.list.notes;
      try {
        return summaryOf(indexPeakListFile(read, options_));
      } catch (const input::InputError& error) {
        row.status = "failed";
        row.message = error.what();
      }
    } catch (const input::InputError& error) {
      row.status = "refused";
      row.message = error.what();
    } catch (const std::exception& error) {
      row.status = "failed";
      row.message = error.what();
    }
    return row;
  }

  void started() {
    std::lock_guard<std::mutex> lock(console_);
    ++running_;
    bar_.show(done_, running_);
  }

  // A note that an earlier file had already (the same wavelength taken for
  // every file of a folder, say) is not shown again.
  void finished(const output::FileSummary& row, const std::vector<std::string>& notes) {
    std::lock_guard<std::mutex> lock(console_);
    --running_;
    ++done_;
    bar_.clear();
    std::cout << input::shownText(resultLine(row)) << "\n";
    bool heldBack = false;
    for (const std::string& note : notes) {
      if (notesShown_.insert(note).second) {
        std::cout << "  note: " << note << "\n";
      } else {
        heldBack = true;
      }
    }
    if (heldBack) ++filesWithNotesHeldBack_;
    std::cout << std::flush;
    bar_.show(done_, running_);
  }

  const IndexOptions& options_;
  std::vector<output::FileSummary> rows_;  // in the order of the inputs
  std::atomic<std::size_t> next_{0};
  std::mutex console_;
  ProgressBar bar_;
  std::size_t done_ = 0, running_ = 0;
  std::set<std::string> notesShown_;
  std::size_t filesWithNotesHeldBack_ = 0;
};

// The names of the summary files in the folder of the summary.
std::vector<fs::path> summaryPathsIn(const fs::path& directory) {
  return {directory / "summary.csv", directory / "summary.jsonl", directory / "summary.html"};
}

// Each summary file under a temporary name first, then renamed into place:
// a link planted at its name is replaced, never followed.
bool writeSummaryFiles(const std::vector<output::FileSummary>& rows, const fs::path& directory) {
  const std::vector<fs::path> paths = summaryPathsIn(directory);
  const std::string texts[] = {output::summaryCsvOf(rows), output::summaryJsonLinesOf(rows),
                               plot::summaryHtmlOf(rows, directory)};
  bool written = true;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    try {
      staging::StagedFile file(paths[i]);
      file.write(texts[i]);
      file.commit();
    } catch (const staging::WriteError& error) {
      std::cerr << "kavri index: " << error.what() << "\n";
      written = false;
    }
  }
  return written;
}

// Each file's searches share the cores with the other files' (--threads
// unless given), and no file draws its own pass counter under the bar.
IndexOptions perFileOptions(const IndexOptions& options) {
  IndexOptions perFile = options;
  perFile.passProgress = false;
  if (perFile.threads == 0) {
    // hardware_concurrency may return 0 when the number is unknown, so at least one core is
    // assumed.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // With 16 cores, 4 jobs and 10 files each search gets 4 threads; with 4 cores and 8 jobs the
    // division gives 0, raised to 1. Jobs and inputs must both be nonzero.
    perFile.threads = std::max(1, cores / std::min(options.jobs, static_cast<int>(options.inputs.size())));
  }
  return perFile;
}

std::string countsLine(const std::vector<output::FileSummary>& rows) {
  const char* statuses[] = {"indexed", "no convincing cell", "no candidate", "too few lines",
                            "interrupted", "refused", "failed", "not run"};
  std::string text = std::to_string(rows.size()) + " files:";
  bool first = true;
  for (const char* status : statuses) {
    const auto count = std::count_if(rows.begin(), rows.end(), [&](const output::FileSummary& r) { return r.status == status; });
    if (count == 0) continue;
    text += (first ? " " : ", ") + std::to_string(count) + " " + status;
    first = false;
  }
  return text;
}

// An output of the batch, as the clash checks compare it.
struct WrittenFile {
  fs::path path;
  fs::path comparable;  // absolute, with the links of the existing folders resolved
  std::string input;    // whose file it is; empty for the summary
};

fs::path comparablePath(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path), error);
  return error ? fs::absolute(path).lexically_normal() : resolved;
}

std::string writerName(const WrittenFile& file) {
  return file.input.empty() ? "the batch summary" : "the results of " + file.input;
}

// Whether writing the output would replace the input: the same name, or
// the same file under another name (a hard or a symbolic link).
bool isSameFile(const WrittenFile& output, const std::string& input) {
  if (output.comparable == comparablePath(input)) return true;
  std::error_code error;
  return fs::exists(output.path, error) && fs::equivalent(output.path, input, error);
}

}  // namespace

std::string outputNameClash(const IndexOptions& options) {
  std::vector<WrittenFile> written;
  for (const std::string& input : options.inputs) {
    for (const fs::path& path : outputPathsOf(outputFilesFor(input, options))) {
      written.push_back({path, comparablePath(path), input});
    }
  }
  for (const fs::path& path : summaryPathsIn(summaryDirectory(options))) {
    written.push_back({path, comparablePath(path), ""});
  }
  // First the input that would be lost, then the outputs that would be.
  for (const WrittenFile& file : written) {
    for (const std::string& input : options.inputs) {
      if (!isSameFile(file, input)) continue;
      return writerName(file) + " would overwrite the input " + input + " (" + file.path.string() +
             "); give it another name or folder, or the output another folder (--out)";
    }
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (written[k].comparable != written[i].comparable) continue;
      return writerName(written[i]) + " and " + writerName(written[k]) + " would write the same file (" +
             written[i].path.string() + "); give them different names or folders";
    }
  }
  return {};
}

// Needs at least one input. Folders are compared as spelled: a/x.dat and a/y.dat give a, while
// a/x.dat and b/y.dat give the current folder.
fs::path summaryDirectory(const IndexOptions& options) {
  if (options.outputDirectory) return *options.outputDirectory;
  const fs::path first = fs::path(options.inputs.front()).parent_path();
  for (const std::string& input : options.inputs) {
    if (fs::path(input).parent_path() != first) return ".";
  }
  return first.empty() ? fs::path(".") : first;
}

BatchOutcome runBatch(const IndexOptions& options) {
  const fs::path directory = summaryDirectory(options);
  std::error_code error;
  fs::create_directories(directory, error);
  const IndexOptions perFile = perFileOptions(options);
  Batch batch(perFile);
  const std::vector<output::FileSummary> rows = batch.run();
  const bool written = writeSummaryFiles(rows, directory);
  if (const std::size_t held = batch.filesWithNotesHeldBack(); held > 0) {
    std::cout << "\n(each note is shown once: " << held << (held == 1 ? " file" : " files")
              << " had a note shown above for an earlier file too; each NAME.json lists all of its file's notes)\n";
  }
  std::cout << "\n" << countsLine(rows) << "; summary in " << (directory / "summary.csv").string() << ", "
            << (directory / "summary.jsonl").string() << " and " << (directory / "summary.html").string() << "\n";
  BatchOutcome outcome;
  outcome.everyFileCompleted = written && std::all_of(rows.begin(), rows.end(), completed);
  outcome.everyFileIndexed =
      std::all_of(rows.begin(), rows.end(), [](const output::FileSummary& row) { return row.status == "indexed"; });
  return outcome;
}

}  // namespace kavri::app
