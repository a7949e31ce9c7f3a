// `kavri peaks SCAN`: the peak search alone, its peak list written for the user to check or edit.
#include "app/peaks_command.h"

#include <filesystem>
#include <iostream>

#include "app/output_files.h"
#include "input/input_file.h"
#include "input/wavelengths.h"
#include "output/peak_list_csv.h"
#include "scan/scan_file.h"
#include "scan/scan_peak_list.h"

namespace kavri::app {
namespace {

namespace fs = std::filesystem;

// Runs the peak search over the scans named on the command line, one after another, with one set
// of options for them all. parse fills PeaksOptions, and runPeaksCommand hands each input to
// findAndWrite, which analyses the scan, writes its CSV through writePeakListFile and prints the
// table. An input::InputError ends the work on its own scan only; the loop goes on to the next.
struct PeaksOptions {
  std::vector<std::string> inputs;
  std::optional<std::string> outputDirectory;
  scan::RadiationChoice radiation;
  bool help = false;
};

std::string usage() {
  return "Usage: kavri peaks SCAN... [--out DIR] [--wave W] [--no-ka2]\n"
         "\n"
         "Finds the peaks of each measured scan SCAN (any format `kavri index` reads as\n"
         "a scan) and writes DIR/NAME.peaks.csv: the Kα1 position and its e.s.d., the\n"
         "area, height and FWHM of each peak and its flag (weak, unresolved, poor fit),\n"
         "and prints the same table. `kavri index NAME.peaks.csv` indexes the list as\n"
         "any peak list (edit it first if you like).\n"
         "\n"
         "  -o, --out DIR    folder for the files (default: each SCAN's folder)\n"
         "  --wave W         wavelength in A or a name (CuKa1, CuKa, MoKa1, ...); beats the\n"
         "                   file's header\n"
         "  --no-ka2         the scan has no Kα2 (monochromated beam, Kα2 stripped)\n"
         "  -h, --help       this text\n";
}

// Returns an empty string on success, else the message to print. Reading stops at the first error,
// so -h counts only if it comes before it: "-h --bogus" prints the help with status 0, "--bogus
// -h" ends with status 2.
std::string parse(const std::vector<std::string>& arguments, PeaksOptions& o) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--no-ka2") {
      o.radiation.noAlpha2 = true;
    } else if (a == "--out" || a == "-o" || a == "--wave") {
      // The next argument is taken as the value whatever it looks like; a repeated option
      // overrides the earlier one.
      if (i + 1 == arguments.size()) return a + " needs a value";
      const std::string& value = arguments[++i];
      if (a == "--wave") {
        o.radiation.wave = input::wavelengthNamed(value);
        if (!o.radiation.wave) return "--wave takes a wavelength in Å (0.05 to 20) or a name, not '" + value + "'";
      } else {
        o.outputDirectory = value;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else {
      o.inputs.push_back(a);
    }
  }
  if (!o.help && o.inputs.empty()) return "no scan given";
  return {};
}

// The peaks of one scan written beside it (or in --out) and shown.
void findAndWrite(const std::string& input, const PeaksOptions& options) {
  // Analysis comes before the folder is made, so a scan refused here leaves nothing on disk.
  const scan::ScanAnalysis analysis = scan::analyseScan(scan::readScan(input), options.radiation);
  const fs::path source(input);
  fs::path directory = options.outputDirectory ? fs::path(*options.outputDirectory) : source.parent_path();
  if (directory.empty()) directory = ".";
  std::error_code error;
  fs::create_directories(directory, error);
  if (error || !fs::is_directory(directory)) throw input::InputError(directory.string(), 0, "cannot create the output folder");
  const fs::path out = directory / (source.stem().string() + ".peaks.csv");
  // The stem drops only the last extension (a.peaks.csv gives a.peaks.peaks.csv), so the new name
  // differs from the scan's own; this check catches a link that leads back to it.
  if (fs::exists(out, error) && fs::equivalent(out, source, error)) {
    throw input::InputError(out.string(), 0, "the peak list would overwrite the input file");
  }
  // Written before the report is printed, so a failed write shows no table.
  writePeakListFile(analysis, out);
  std::cout << "Read " << input << ": " << scan::scanFormatDescription(analysis.scan.format) << ", "
            << analysis.scan.twoTheta.size() << " points; " << analysis.search.peaks.size() << " peaks at Kα1 "
            << input::wavelengthLabel(analysis.radiation.alpha1) << "\n";
  for (const std::string& note : analysis.scan.notes) std::cout << "  note: " << note << "\n";
  for (const std::string& note : analysis.radiation.notes) std::cout << "  note: " << note << "\n";
  for (const std::string& note : analysis.search.notes) std::cout << "  note: " << note << "\n";
  std::cout << "\n";
  output::writePeakTable(std::cout, analysis);
  std::cout << "\nPeak list written to " << out.string() << "\n";
}

}  // namespace

int runPeaksCommand(const std::vector<std::string>& arguments) {
  PeaksOptions options;
  const std::string error = parse(arguments, options);
  // Tested before the error, since parse can return both.
  if (options.help) {
    std::cout << usage();
    return 0;
  }
  if (!error.empty()) {
    std::cerr << "kavri peaks: " << error << "\n" << usage();
    return 2;
  }
  int status = 0;
  for (const std::string& input : options.inputs) {
    try {
      findAndWrite(input, options);
    } catch (const input::InputError& refusal) {
      // Standard output is buffered; flushing it keeps the reports of earlier scans ahead of this
      // message when both streams go to one place.
      std::cout.flush();
      std::cerr << "kavri peaks: " << refusal.what() << "\n";
      // Stays 1 even if later scans succeed.
      status = 1;
    }
  }
  return status;
}

}  // namespace kavri::app
