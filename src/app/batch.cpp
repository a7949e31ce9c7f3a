// Many input files through `kavri index`: indexed side by side, with a progress bar and the summary files.
#include "app/batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/indexed_file.h"
#include "app/output_files.h"
#include "app/progress_bar.h"
#include "input/input_file.h"
#include "output/summary_files.h"
#include "output/value_format.h"
#include "plot/summary_html.h"
#include "run/keyboard_poll.h"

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
  if (row.status != "indexed") text += "  " + row.status;
  return text;
}

bool completed(const output::FileSummary& row) {
  return row.status == "indexed" || row.status == "no candidate" || row.status == "interrupted";
}

class Batch {
 public:
  explicit Batch(const IndexOptions& options)
      : options_(options), rows_(options.inputs.size()), bar_(std::cerr, STDERR_FILENO, options.inputs.size()) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      rows_[i].input = options.inputs[i];
      rows_[i].status = "not run";
      rows_[i].message = "the batch was interrupted before it started";
    }
  }

  std::vector<output::FileSummary> run() {
    const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(options_.jobs), rows_.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < workers; ++i) threads.emplace_back([this] { work(); });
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
      std::string notes;
      output::FileSummary row = indexOne(options_.inputs[i], notes);
      finished(row, notes);
      rows_[i] = std::move(row);
    }
  }

  output::FileSummary indexOne(const std::string& input, std::string& notes) const {
    output::FileSummary row;
    row.input = input;
    try {
      const IndexInput read = readInputFile(input, options_);
      for (const std::string& note : read.list.notes) notes += "  note: " + note + "\n";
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

  void finished(const output::FileSummary& row, const std::string& notes) {
    std::lock_guard<std::mutex> lock(console_);
    --running_;
    ++done_;
    bar_.clear();
    std::cout << resultLine(row) << "\n" << notes << std::flush;
    bar_.show(done_, running_);
  }

  const IndexOptions& options_;
  std::vector<output::FileSummary> rows_;  // in the order of the inputs
  std::atomic<std::size_t> next_{0};
  std::mutex console_;
  ProgressBar bar_;
  std::size_t done_ = 0, running_ = 0;
};

bool writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

bool writeSummaryFiles(const std::vector<output::FileSummary>& rows, const fs::path& directory) {
  bool written = true;
  for (const auto& [name, text] : {std::pair{"summary.csv", output::summaryCsvOf(rows)},
                                   std::pair{"summary.jsonl", output::summaryJsonLinesOf(rows)}}) {
    if (writeText(directory / name, text)) continue;
    std::cerr << "kavri index: " << (directory / name).string() << ": cannot be written\n";
    written = false;
  }
  try {
    plot::writeSummaryHtml(rows, directory / "summary.html");
  } catch (const input::InputError& error) {
    std::cerr << "kavri index: " << error.what() << "\n";
    written = false;
  }
  return written;
}

// Each file's searches share the cores with the other files' (--threads
// unless given), and no file draws its own pass counter under the bar.
IndexOptions perFileOptions(const IndexOptions& options) {
  IndexOptions perFile = options;
  perFile.passProgress = false;
  if (perFile.threads == 0) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    perFile.threads = std::max(1, cores / std::min(options.jobs, static_cast<int>(options.inputs.size())));
  }
  return perFile;
}

std::string countsLine(const std::vector<output::FileSummary>& rows) {
  const char* statuses[] = {"indexed", "no candidate", "interrupted", "refused", "failed", "not run"};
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

}  // namespace

std::string outputNameClash(const IndexOptions& options) {
  std::vector<std::pair<fs::path, std::string>> seen;
  for (const std::string& input : options.inputs) {
    const OutputFiles files = outputFilesFor(input, options);
    std::error_code error;
    fs::path json = fs::weakly_canonical(fs::absolute(files.json), error);
    if (error) json = fs::absolute(files.json).lexically_normal();
    for (const auto& [other, otherInput] : seen) {
      if (other == json) {
        return input + " and " + otherInput + " would write the same files (" + files.json.string() +
               "); give them different names or folders";
      }
    }
    seen.emplace_back(json, input);
  }
  return {};
}

fs::path summaryDirectory(const IndexOptions& options) {
  if (options.outputDirectory) return *options.outputDirectory;
  const fs::path first = fs::path(options.inputs.front()).parent_path();
  for (const std::string& input : options.inputs) {
    if (fs::path(input).parent_path() != first) return ".";
  }
  return first.empty() ? fs::path(".") : first;
}

bool runBatch(const IndexOptions& options) {
  const fs::path directory = summaryDirectory(options);
  std::error_code error;
  fs::create_directories(directory, error);
  const IndexOptions perFile = perFileOptions(options);
  const std::vector<output::FileSummary> rows = Batch(perFile).run();
  const bool written = writeSummaryFiles(rows, directory);
  std::cout << "\n" << countsLine(rows) << "; summary in " << (directory / "summary.csv").string() << ", "
            << (directory / "summary.jsonl").string() << " and " << (directory / "summary.html").string() << "\n";
  return written && std::all_of(rows.begin(), rows.end(), completed);
}

}  // namespace kavri::app
