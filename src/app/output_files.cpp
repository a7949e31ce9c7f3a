// The files `kavri index` writes for one input: where they go, and writing them so that they appear complete or not at all.
#include "app/output_files.h"

#include <optional>
#include <stdexcept>

#include "export/cif_export.h"
#include "input/input_file.h"
#include "output/json_result.h"
#include "output/peak_list_csv.h"
#include "plot/html_report.h"
#include "plot/svg_plot.h"

namespace kavri::app {
namespace {

namespace fs = std::filesystem;

// Takes one input name and the options to a set of output paths, and that set through temporaries
// to its final names. The calls build on each other: outputFilesFor, prepareOutput for the folder,
// stageOutput, then writeResultFiles to fill and commit. An empty cif or peakList path means no
// such file, and the later steps pass over it. A staging::WriteError leaves here as
// input::InputError.
input::InputError inputErrorOf(const staging::WriteError& error) {
  return input::InputError(error.file().string(), 0, error.reason());
}

}  // namespace

OutputFiles outputFilesFor(const std::string& input, const IndexOptions& options) {
  OutputFiles files;
  const fs::path path(input);
  files.directory = options.outputDirectory ? fs::path(*options.outputDirectory) : path.parent_path();
  // A bare name such as scan.txt has an empty parent path, which prepareOutput would refuse as no
  // directory.
  if (files.directory.empty()) files.directory = ".";
  files.name = options.resultName ? *options.resultName : path.stem().string();
  // Suffixes are appended, not swapped for an extension, so inner dots survive: data/a.1.txt gives
  // data/a.1.long.
  files.longOutput = files.directory / (files.name + ".long");
  files.condensed = files.directory / (files.name + ".short");
  files.json = files.directory / (files.name + ".json");
  files.svg = files.directory / (files.name + ".svg");
  files.html = files.directory / (files.name + ".html");
  if (options.exportCif) files.cif = files.directory / (files.name + ".cif");
  files.cifCandidate = options.exportCandidate;
  files.peakList = files.directory / (files.name + ".peaks.csv");
  return files;
}

std::vector<fs::path> outputPathsOf(const OutputFiles& files) {
  std::vector<fs::path> paths = {files.longOutput, files.condensed, files.json, files.svg, files.html};
  if (!files.cif.empty()) paths.push_back(files.cif);
  if (!files.peakList.empty()) paths.push_back(files.peakList);
  return paths;
}

void prepareOutput(const std::string& input, const OutputFiles& files) {
  std::error_code error;
  fs::create_directories(files.directory, error);
  if (error || !fs::is_directory(files.directory)) {
    throw input::InputError(files.directory.string(), 0, "cannot create the output folder");
  }
  for (const fs::path& out : outputPathsOf(files)) {
    // equivalent compares the files themselves, so a link to the input is caught as well as an
    // equal name, such as input run.short against the condensed output.
    if (fs::exists(out, error) && fs::equivalent(out, input, error)) {
      throw input::InputError(out.string(), 0, "an output file would overwrite the input file");
    }
  }
}

StagedOutput stageOutput(const OutputFiles& files) {
  try {
    // The initialisers are positional and must follow the member order of StagedOutput.
    StagedOutput staged{staging::StagedFile(files.longOutput), staging::StagedFile(files.condensed),
                        staging::StagedFile(files.json), staging::StagedFile(files.svg),
                        staging::StagedFile(files.html), std::nullopt, std::nullopt, files.cifCandidate};
    if (!files.cif.empty()) staged.cif.emplace(files.cif);
    if (!files.peakList.empty()) staged.peakList.emplace(files.peakList);
    return staged;
  } catch (const staging::WriteError& error) {
    throw inputErrorOf(error);
  }
}

void writeResultFiles(const output::IndexReport& report, StagedOutput& staged) {
  const std::string json = output::jsonResultOf(report);
  std::string cif;
  // The CIF is made from the JSON text before anything is written or removed, so a rank without a
  // candidate leaves the earlier results in place.
  if (staged.cif) {
    try {
      cif = exporting::cifOfCandidate(json, staged.cifCandidate);
    } catch (const std::invalid_argument& noCandidate) {
      throw input::InputError(staged.cif->target().string(), 0, std::string("not written: ") + noCandidate.what());
    }
  }
  try {
    staged.json.write(json);
    staged.svg.write(plot::svgDocumentOf(report));
    staged.html.write(plot::htmlReportOf(report));
    if (staged.cif) staged.cif->write(cif);
    if (staged.peakList && report.scan) staged.peakList->write(output::peakListCsvOf(*report.scan));
    std::vector<staging::StagedFile*> results = {&staged.json, &staged.svg, &staged.html};
    for (std::optional<staging::StagedFile>* extra : {&staged.cif, &staged.peakList}) {
      if (*extra) results.push_back(&**extra);
    }
    // The new contents are written by now, so a failed write has left the old results standing.
    // The old JSON is the first to go.
    for (const staging::StagedFile* old : results) staging::removeOldResult(old->target());
    std::vector<staging::StagedFile*> inOrder = {&staged.longOutput, &staged.condensed, &staged.svg, &staged.html};
    for (std::optional<staging::StagedFile>* extra : {&staged.cif, &staged.peakList}) {
      if (*extra) inOrder.push_back(&**extra);
    }
    // With both extras the commit order is .long, .short, .svg, .html, .cif, .peaks.csv, .json. A
    // commit that fails on the way leaves no JSON beside a mixed set.
    inOrder.push_back(&staged.json);
    for (staging::StagedFile* file : inOrder) file->commit();
  } catch (const staging::WriteError& error) {
    throw inputErrorOf(error);
  }
}

// Making, writing and committing the file share one try block, so runPeaksCommand has a single
// exception type to catch.
void writePeakListFile(const scan::ScanAnalysis& analysis, const fs::path& path) {
  try {
    staging::StagedFile file(path);
    file.write(output::peakListCsvOf(analysis));
    file.commit();
  } catch (const staging::WriteError& error) {
    throw inputErrorOf(error);
  }
}

}  // namespace kavri::app
