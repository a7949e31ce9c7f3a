// The files `kavri index` writes for one input: where they go, and writing them so that they appear complete or not at all.
#include "app/output_files.h"

#include "input/input_file.h"
#include "output/json_result.h"
#include "plot/html_report.h"
#include "plot/svg_plot.h"

namespace kavri::app {
namespace {

namespace fs = std::filesystem;

input::InputError inputErrorOf(const staging::WriteError& error) {
  return input::InputError(error.file().string(), 0, error.reason());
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
  return files;
}

std::vector<fs::path> outputPathsOf(const OutputFiles& files) {
  return {files.longOutput, files.condensed, files.json, files.svg, files.html};
}

void prepareOutput(const std::string& input, const OutputFiles& files) {
  std::error_code error;
  fs::create_directories(files.directory, error);
  if (error || !fs::is_directory(files.directory)) {
    throw input::InputError(files.directory.string(), 0, "cannot create the output folder");
  }
  for (const fs::path& out : outputPathsOf(files)) {
    if (fs::exists(out, error) && fs::equivalent(out, input, error)) {
      throw input::InputError(out.string(), 0, "an output file would overwrite the input file");
    }
  }
}

StagedOutput stageOutput(const OutputFiles& files) {
  try {
    return StagedOutput{staging::StagedFile(files.longOutput), staging::StagedFile(files.condensed),
                        staging::StagedFile(files.json), staging::StagedFile(files.svg),
                        staging::StagedFile(files.html)};
  } catch (const staging::WriteError& error) {
    throw inputErrorOf(error);
  }
}

void writeResultFiles(const output::IndexReport& report, StagedOutput& staged) {
  try {
    staged.json.write(output::jsonResultOf(report));
    staged.svg.write(plot::svgDocumentOf(report));
    staged.html.write(plot::htmlReportOf(report));
    for (const staging::StagedFile* old : {&staged.json, &staged.svg, &staged.html}) {
      staging::removeOldResult(old->target());
    }
    for (staging::StagedFile* file : {&staged.longOutput, &staged.condensed, &staged.svg, &staged.html, &staged.json}) {
      file->commit();
    }
  } catch (const staging::WriteError& error) {
    throw inputErrorOf(error);
  }
}

}  // namespace kavri::app
