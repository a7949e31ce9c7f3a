// The files `kavri index` writes for one input: where they go and writing the result files.
#include "app/output_files.h"

#include <fstream>
#include <stdexcept>

#include "export/cif_export.h"
#include "input/input_file.h"
#include "output/json_result.h"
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
  if (options.exportCif) files.cif = files.directory / (files.name + ".cif");
  files.cifCandidate = options.exportCandidate;
  return files;
}

void prepareOutput(const std::string& input, const OutputFiles& files) {
  std::error_code error;
  fs::create_directories(files.directory, error);
  if (error || !fs::is_directory(files.directory)) {
    throw input::InputError(files.directory.string(), 0, "cannot create the output folder");
  }
  for (const fs::path& out : {files.longOutput, files.condensed, files.json, files.svg, files.html, files.cif}) {
    if (out.empty()) continue;
    if (fs::exists(out, error) && fs::equivalent(out, input, error)) {
      throw input::InputError(out.string(), 0, "an output file would overwrite the input file");
    }
  }
}

void writeResultFiles(const output::IndexReport& report, const OutputFiles& files) {
  const std::string json = output::jsonResultOf(report);
  writeText(files.json, json);
  writeText(files.svg, plot::svgDocumentOf(report));
  writeText(files.html, plot::htmlReportOf(report));
  if (!files.cif.empty()) {
    try {
      writeText(files.cif, exporting::cifOfCandidate(json, files.cifCandidate));
    } catch (const std::invalid_argument& noCandidate) {
      throw input::InputError(files.cif.string(), 0, std::string("not written: ") + noCandidate.what());
    }
  }
}

}  // namespace kavri::app
