// The hand-off from a scan to the indexing search: the peak search, then its Kα1 positions and areas as a peak list.
#include "scan/scan_peak_list.h"

#include "input/input_file.h"
#include "input/peak_list_assembly.h"
#include "scan/kbeta_lines.h"
#include "scan/shoulder_peaks.h"

#include <cstdio>
#include <filesystem>

namespace kavri::scan {

// Runs the peak search on a scan and turns its result into the peak list for indexing. analyseScan
// resolves the radiation, searches, and keeps scan, radiation and peaks together; peakListOfScan
// then filters those peaks and passes the rest on at Kα1. Weak peaks, Kβ lines and unresolved
// shoulders are left out with a note but stay in the analysis. Faults surface as input::InputError
// naming the scan's file, so sourceFile must be set beforehand.
bool isIndexedPeak(const peaks::FoundPeak& peak) { return peak.flag != peaks::PeakFlag::Weak; }

const char* flagName(peaks::PeakFlag flag) {
  switch (flag) {
    // Sound peaks, and any flag without a case of its own, give the empty string.
    case peaks::PeakFlag::Weak:
      return "weak";
    case peaks::PeakFlag::Unresolved:
      return "unresolved";
    case peaks::PeakFlag::PoorFit:
      return "poor fit";
    default:
      return "";
  }
}

ScanAnalysis analyseScan(MeasuredScan scan, const RadiationChoice& choice) {
  ScanAnalysis analysis;
  analysis.radiation = resolveRadiation(scan.radiation, choice);
  peaks::Scan points;
  points.twoTheta = scan.twoTheta;
  points.counts = scan.counts;
  points.sigma = scan.sigma;
  points.countsArePoissonian = scan.countsArePoissonian;
  // Alpha2 is 0 here when the scan is taken to hold no Kα2.
  const peaks::Radiation radiation{analysis.radiation.alpha1, analysis.radiation.alpha2, analysis.radiation.ratio21};
  try {
    analysis.search = peaks::findPeaks(points, radiation);
  } catch (const peaks::ScanError& error) {
    // Turned into the error type used for input faults, with the file's name added.
    throw input::InputError(scan.sourceFile, 0, error.what());
  }
  // Moved last, because the catch above still needs scan.sourceFile.
  analysis.scan = std::move(scan);
  return analysis;
}

input::PeakList peakListOfScan(const ScanAnalysis& analysis, const input::ReadOptions& options) {
  const std::string& path = analysis.scan.sourceFile;
  input::PeaksAsRead read;
  read.format = analysis.scan.format;
  // A scan without a title is shown under its file name, without the directory.
  read.title = analysis.scan.title.empty() ? std::filesystem::path(path).filename().string() : analysis.scan.title;
  read.unit = input::GivenUnit::twoTheta;
  read.unitSource = "the scan's 2θ axis";
  int number = 0, weak = 0;
  const std::vector<peaks::FoundPeak>& found = analysis.search.peaks;
  // Both parent lists run parallel to found: the entry for a peak is the index of the peak it
  // belongs to, or negative for none. They are worked out on the full list, weak peaks included.
  const std::vector<int> kBeta = kBetaParents(found, analysis.radiation.alpha1, analysis.radiation.beta);
  const std::vector<int> shoulder = shoulderParents(found);
  std::vector<std::string> leftOutNotes;
  for (const peaks::FoundPeak& peak : found) {
    // Raised before any peak is skipped, so the number stays the peak's place in the full list. If
    // peak 2 is weak, peaks 1 and 3 keep the numbers 1 and 3; number - 1 is the index into found
    // and the parent lists.
    ++number;
    // Tested first, so a weak peak that also has a parent is only counted and gets no note of its
    // own.
    if (!isIndexedPeak(peak)) {
      ++weak;
      continue;
    }
    if (const int parent = kBeta[static_cast<std::size_t>(number - 1)]; parent >= 0) {
      char text[200];
      std::snprintf(text, sizeof text, "the peak at %.3f° left out of the search: the Kβ line (%.4g Å) of the peak at %.3f°",
                    peak.twoTheta, analysis.radiation.beta, found[static_cast<std::size_t>(parent)].twoTheta);
      leftOutNotes.push_back(text);
      continue;
    }
    // Reached only by peaks without a Kβ parent, so one peak never gets two notes.
    if (const int parent = shoulder[static_cast<std::size_t>(number - 1)]; parent >= 0) {
      char text[200];
      std::snprintf(text, sizeof text,
                    "the peak at %.3f° left out of the search: an unresolved shoulder of the peak at %.3f° "
                    "(%.1f %% of its area)",
                    peak.twoTheta, found[static_cast<std::size_t>(parent)].twoTheta,
                    100.0 * peak.area / found[static_cast<std::size_t>(parent)].area);
      leftOutNotes.push_back(text);
      continue;
    }
    // sourceLine numbers the peak in the peak search's list (NAME.peaks.csv).
    read.peaks.push_back({peak.twoTheta, peak.area, number});
  }
  // Notes go in the order of the work: reading, radiation, peak search, then what was left out.
  read.notes = analysis.scan.notes;
  read.notes.insert(read.notes.end(), analysis.radiation.notes.begin(), analysis.radiation.notes.end());
  read.notes.insert(read.notes.end(), analysis.search.notes.begin(), analysis.search.notes.end());
  read.notes.insert(read.notes.end(), leftOutNotes.begin(), leftOutNotes.end());
  if (weak > 0) {
    read.notes.push_back(std::to_string(weak) + (weak == 1 ? " weak peak" : " weak peaks") +
                         " below the significance threshold left out of the search (listed in the peak list)");
  }
  if (read.peaks.empty()) {
    throw input::InputError(path, 0, analysis.search.peaks.empty() ? "the peak search found no peak in the scan"
                                                                   : "the peak search found only weak peaks in the scan");
  }
  // The option is noted and then dropped, not treated as an error.
  if (options.unit && *options.unit != input::GivenUnit::twoTheta) {
    read.notes.push_back("--unit is for peak lists: a scan's axis is read as 2θ");
  }
  // The caller's options are kept except for unit and wavelength. The wavelength must be the
  // resolved Kα1, since the peak positions are Kα1 angles; a --wave given as a doublet mean would
  // not fit them.
  input::ReadOptions atAlpha1 = options;
  atAlpha1.unit.reset();
  atAlpha1.wavelength = analysis.radiation.alpha1;
  input::PeakList list = input::assemblePeakList(path, std::move(read), atAlpha1);
  list.sourceFile = path;
  return list;
}

}  // namespace kavri::scan
