// The files `kavri index` writes for one input: where they go and writing the result files.
#include "app/output_files.h"

#include <fstream>

#include "input/input_file.h"
#include "output/json_result.h"
#include "output/peak_list_csv.h"
#include "plot/html_report.h"
#include "plot/svg_plot.h"

namespace kavri::app {
namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw input::InputError(path.string(), 0, "cannot be written");
}

}  // namespace

OutputFiles outputFilesFor(const std::string& input, const IndexOptions& options) {
  OutputFiles files;
  const fs::path path(input);
  files.directory = options.outputDirectory ? fs::path(*options.outputDirectory) : path.parent_path();
  if (files.directory.empty()) files.directory = ".";
  files.name = path.stem().string();
  files.longOutput = files.directory / (files.name + ".long");
  files.condensed = files.directory / (files.name + ".short");
  files.json = files.directory / (files.name + ".json");
  files.svg = files.directory / (files.name + ".svg");
  files.html = files.directory / (files.name + ".html");
  files.peakList = files.directory / (files.name + ".peaks.csv");
  return files;
}

void prepareOutput(const std::string& input, const OutputFiles& files) {
  std::error_code error;
  fs::create_directories(files.directory, error);
  if (error || !fs::is_directory(files.directory)) {
    throw input::InputError(files.directory.string(), 0, "cannot create the output folder");
  }
  for (const fs::path& out : {files.longOutput, files.condensed, files.json, files.svg, files.html, files.peakList}) {
    if (fs::exists(out, error) && fs::equivalent(out, input, error)) {
      throw input::InputError(out.string(), 0, "an output file would overwrite the input file");
    }
  }
}

void writeResultFiles(const output::IndexReport& report, const OutputFiles& files) {
  writeText(files.json, output::jsonResultOf(report));
  writeText(files.svg, plot::svgDocumentOf(report));
  writeText(files.html, plot::htmlReportOf(report));
  if (report.scan) writeText(files.peakList, output::peakListCsvOf(*report.scan));
}

void writePeakListFile(const scan::ScanAnalysis& analysis, const fs::path& path) {
  writeText(path, output::peakListCsvOf(analysis));
}

}  // namespace kavri::app
