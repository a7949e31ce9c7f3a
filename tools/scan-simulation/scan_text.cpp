// Writing and reading the text scans and truth files of the simulation.
#include "scan-simulation/scan_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kavri::simulation {

namespace {

// Stores scans and truth tables as plain text and reads them back. The two scan writers share one
// column writer and differ only in the sigma column. The scan reader works out the layout from the
// content: a BANK line hands the rest of the stream to the fixed-width GSAS reader, and otherwise
// the number of values on a line decides between columns and repeated pairs. Files that cannot be
// opened raise an error that names the path.
std::ofstream openForWriting(const std::string& path) {
  std::ofstream out(path);
  if (!out) throw std::runtime_error(path + ": cannot be written");
  return out;
}

// The loop runs over twoTheta, so counts must be at least as long, and sigma too when withSigma is
// set.
void writeColumns(const std::string& path, const peaks::Scan& scan, bool withSigma) {
  auto out = openForWriting(path);
  char text[96];
  for (std::size_t i = 0; i < scan.twoTheta.size(); ++i) {
    // Whole counts without decimals keep the files small; other values keep three.
    const double count = scan.counts[i];
    // 1234 is written as "1234" and 12.3456 as "12.346".
    const int countDecimals = count == std::round(count) ? 0 : 3;
    if (withSigma)
      std::snprintf(text, sizeof text, "%.4f %.*f %.3f\n", scan.twoTheta[i], countDecimals, count, scan.sigma[i]);
    else
      std::snprintf(text, sizeof text, "%.4f %.*f\n", scan.twoTheta[i], countDecimals, count);
    out << text;
  }
}

// readTruth compares against these words, so a change here must be made there too; a word it does
// not know becomes Line.
const char* kindName(LineKind kind) {
  switch (kind) {
    case LineKind::Weak:
      return "weak";
    case LineKind::Overlap:
      return "overlap";
    default:
      return "line";
  }
}

// The stream must stand just behind bankLine, and the caller has checked that the line starts with
// "BANK", which substr(4) cuts off. Sigma stays empty.
peaks::Scan readGsasStd(std::istream& in, const std::string& bankLine, const std::string& path) {
  std::istringstream bank(bankLine.substr(4));
  int number, points, records;
  std::string binning;
  double start, step;
  if (!(bank >> number >> points >> records >> binning >> start >> step) || binning != "CONST")
    throw std::runtime_error(path + ": the BANK line is not a constant-step bank");
  peaks::Scan scan;
  std::string text;
  while (static_cast<int>(scan.counts.size()) < points && std::getline(in, text)) {
    // Behind a full row, a carriage return would form a field of its own that is not blank, and
    // std::stod would throw on it.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Fields are cut by position because neighbouring numbers may touch without a space.
    for (std::size_t at = 0; at < text.size(); at += 8) {
      const std::string field = text.substr(at, 8);
      if (field.find_first_not_of(' ') == std::string::npos) continue;
      scan.counts.push_back(std::stod(field));
      // The size before the push is the point's index: start 1000 and step 2 give 10.00°, then
      // 10.02°.
      scan.twoTheta.push_back((start + step * (scan.twoTheta.size())) / 100);
      if (static_cast<int>(scan.counts.size()) == points) break;
    }
  }
  return scan;
}

}  // namespace

void writeXy(const std::string& path, const peaks::Scan& scan) { writeColumns(path, scan, false); }
void writeXye(const std::string& path, const peaks::Scan& scan) { writeColumns(path, scan, true); }

void writeTruth(const std::string& path, const std::vector<TrueLine>& lines, const peaks::Radiation& radiation) {
  auto out = openForWriting(path);
  char text[160];
  std::snprintf(text, sizeof text, "# Kα1 %.7f Å, Kα2 %.7f Å, ratio %.3f; height and area of the Kα1 line\n",
                radiation.lambda1, radiation.lambda2, radiation.ratio21);
  out << text << "two_theta_ka1,area,height,fwhm,kind\n";
  for (const auto& line : lines) {
    std::snprintf(text, sizeof text, "%.5f,%.3f,%.2f,%.5f,%s\n", line.twoTheta, line.area, line.height, line.fwhm,
                  kindName(line.kind));
    out << text;
  }
}

std::vector<TrueLine> readTruth(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  std::vector<TrueLine> lines;
  std::string text;
  while (std::getline(in, text)) {
    // Skips the '#' line and the column names that writeTruth puts first.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])))) continue;
    TrueLine line{};
    char kind[16] = {};
    // %15s leaves room for the closing zero in kind and stops at white space, so a carriage return
    // does not get into the word.
    if (std::sscanf(text.c_str(), "%lf,%lf,%lf,%lf,%15s", &line.twoTheta, &line.area, &line.height, &line.fwhm, kind) !=
        5)
      throw std::runtime_error(path + ": a truth row is not 'two_theta,area,height,fwhm,kind'");
    line.kind = std::string(kind) == "weak"      ? LineKind::Weak
                : std::string(kind) == "overlap" ? LineKind::Overlap
                                                 : LineKind::Line;
    lines.push_back(line);
  }
  return lines;
}

peaks::Scan readTextScan(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  peaks::Scan scan;
  std::string text;
  bool pairs = false;
  while (std::getline(in, text)) {
    // Must come before the test for letters, which would skip this line as a comment.
    if (text.rfind("BANK", 0) == 0) return readGsasStd(in, text, path);
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    const char c = text[first];
    if (c == '#' || c == '!' || std::isalpha(static_cast<unsigned char>(c))) continue;
    std::istringstream fields(text);
    std::vector<double> values;
    for (double value; fields >> value;) values.push_back(value);
    // Stays set for the rest of the file, so a short last line with a single pair is still read as
    // pairs. "10.00 120 10.02 118" gives two points, and an odd value at the end of a line is
    // ignored.
    if (values.size() > 3) pairs = true;
    if (pairs) {
      for (std::size_t k = 0; k + 1 < values.size(); k += 2) {
        scan.twoTheta.push_back(values[k]);
        scan.counts.push_back(values[k + 1]);
      }
    } else if (values.size() >= 2) {
      scan.twoTheta.push_back(values[0]);
      scan.counts.push_back(values[1]);
      if (values.size() == 3) scan.sigma.push_back(values[2]);
    }
  }
  // Sigma is matched to the points by index, so a column that only some lines had is dropped
  // whole.
  if (scan.sigma.size() != scan.counts.size()) scan.sigma.clear();
  if (scan.counts.empty()) throw std::runtime_error(path + ": no scan points");
  return scan;
}

}  // namespace kavri::simulation
