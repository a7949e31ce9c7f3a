// A measured scan as lines of text, as the reader program kavri-read-scan hands it to the kavri program.
#include "scan/scan_wire.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "input/input_file.h"

namespace kavri::scan {
namespace {

// Writes a MeasuredScan as keyed lines of text and rebuilds it from them. The text opens with this
// header, carries one field per line, then a "points" count followed by that many rows, and closes
// with "end". wireTextOf and scanOfWireText must agree on the keys, because the reader refuses one
// it does not know. The header is compared whole, so a change to this string makes the two sides
// refuse each other. The path is not sent; the receiving side supplies it.
constexpr const char* wireHeader = "kavri-scan 1";

// 17 significant digits bring a double back unchanged: 0.1 is written as 0.10000000000000001.
std::string exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Text fields keep one line each: a line end in a title becomes a blank.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// An unset value writes no line, so the reader leaves it unset instead of getting 0.
void putNumber(std::ostringstream& out, const char* key, const std::optional<double>& value) {
  if (value) out << key << ' ' << exact(*value) << '\n';
}

// The whole text must be a number: "1.5x" and an empty value fail, while "nan" and "inf" pass, so
// finiteness is not checked here.
bool numberOf(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

}  // namespace

std::string wireTextOf(const MeasuredScan& scan) {
  std::ostringstream out;
  out << wireHeader << '\n' << "format " << oneLine(scan.format) << '\n' << "title " << oneLine(scan.title) << '\n';
  out << "poisson " << (scan.countsArePoissonian ? 1 : 0) << '\n';
  const ScanRadiation& r = scan.radiation;
  putNumber(out, "alpha1", r.alpha1);
  putNumber(out, "alpha2", r.alpha2);
  putNumber(out, "ratio21", r.ratio21);
  putNumber(out, "beta", r.beta);
  if (!r.anode.empty()) out << "anode " << oneLine(r.anode) << '\n';
  if (r.alpha2Stripped) out << "stripped " << (*r.alpha2Stripped ? 1 : 0) << '\n';
  if (!r.source.empty()) out << "source " << oneLine(r.source) << '\n';
  for (const std::string& note : scan.notes) out << "note " << oneLine(note) << '\n';
  out << "points " << scan.twoTheta.size() << '\n';
  // Sigma goes out only when it matches the angles in length; otherwise each row carries "-" in
  // its place.
  const bool withSigma = scan.sigma.size() == scan.twoTheta.size();
  for (std::size_t i = 0; i < scan.twoTheta.size(); ++i) {
    // A missing count is written as 0, keeping three fields in the row.
    out << exact(scan.twoTheta[i]) << ' ' << exact(i < scan.counts.size() ? scan.counts[i] : 0.0) << ' '
        << (withSigma ? exact(scan.sigma[i]) : std::string("-")) << '\n';
  }
  out << "end\n";
  return out.str();
}

MeasuredScan scanOfWireText(const std::string& path, const std::string& text) {
  const auto broken = [&]() { return input::InputError(path, 0, "the scan reader's answer is incomplete"); };
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != wireHeader) throw broken();
  MeasuredScan scan;
  scan.sourceFile = path;
  bool withSigma = false;
  while (std::getline(in, line)) {
    // Split at the first blank only, so "title Si standard" gives the value "Si standard" with its
    // inner blank. A line without a blank is all key with an empty value.
    const std::size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank);
    const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    double number = 0.0;
    if (key == "format") {
      scan.format = value;
    } else if (key == "title") {
      scan.title = value;
    } else if (key == "poisson") {
      // Anything but "1" reads as false.
      scan.countsArePoissonian = value == "1";
    } else if (key == "alpha1" || key == "alpha2" || key == "ratio21" || key == "beta") {
      if (!numberOf(value, number)) throw broken();
      (key == "alpha1" ? scan.radiation.alpha1 : key == "alpha2" ? scan.radiation.alpha2
                                           : key == "ratio21" ? scan.radiation.ratio21
                                                              : scan.radiation.beta) = number;
    } else if (key == "anode") {
      scan.radiation.anode = value;
    } else if (key == "stripped") {
      scan.radiation.alpha2Stripped = value == "1";
    } else if (key == "source") {
      scan.radiation.source = value;
    } else if (key == "note") {
      scan.notes.push_back(value);
    } else if (key == "points") {
      double count = 0.0;
      if (!numberOf(value, count) || count < 0.0) throw broken();
      for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        double x = 0.0, y = 0.0;
        std::string sigma;
        // Fewer rows than announced is an error; with "points 3" and two rows, the "end" line is
        // read as the third and fails the field test below.
        if (!std::getline(in, line)) throw broken();
        std::istringstream row(line);
        std::string first, second;
        if (!(row >> first >> second >> sigma) || !numberOf(first, x) || !numberOf(second, y)) throw broken();
        scan.twoTheta.push_back(x);
        scan.counts.push_back(y);
        if (sigma != "-") {
          if (!numberOf(sigma, number)) throw broken();
          scan.sigma.push_back(number);
          withSigma = true;
        }
      }
    } else if (key == "end") {
      // Sigma comes for all points or for none: three rows with one "-" leave two values against
      // three angles and are refused.
      if (withSigma && scan.sigma.size() != scan.twoTheta.size()) throw broken();
      return scan;
    } else {
      throw broken();
    }
  }
  // The text ran out before "end", so it was cut short, even if the rows seem complete.
  throw broken();
}

}  // namespace kavri::scan
