// Bruker .brml files (DIFFRAC.SUITE): a zip archive whose Experiment0/RawData0.xml holds the scan as <Datum> rows.
#include "scanformats/bruker_brml_scan.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "input/input_file.h"
#include "scan/number_tokens.h"
#include "scanformats/xml_values.h"
#include "scanformats/zip_archive.h"

namespace kavri::scan {
namespace {

// Picks one RawData XML member of a zip, gathers its <Datum> rows into a table of equal width,
// finds which column is the 2θ axis, and copies that column and the last one into the scan.
// isBrukerBrml and readBrukerBrml share one name test, which ignores the folder, so they agree on
// what counts as a scan. The column search compares whole columns and therefore runs after all
// rows are read. The tube's radiation comes last, from the same document, and a file without it is
// still accepted.
bool isRawDataMember(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  return base.rfind("RawData", 0) == 0 && base.size() > 4 && base.substr(base.size() - 4) == ".xml";
}

// The column of the rows that holds 2θ: the one that starts at the axis's
// start and rises, else the third (time, point, 2θ, θ, count is the usual
// order), else the first that rises.
std::size_t twoThetaColumn(const std::vector<std::vector<double>>& rows, std::optional<double> start) {
  const std::size_t columns = rows.front().size() - 1;  // the last is the count
  auto rises = [&](std::size_t c) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
      // The negated > makes a NaN or a repeated value fail as well as a falling one. A table of a
      // single row rises in every column.
      if (!(rows[i][c] > rows[i - 1][c])) return false;
    }
    return true;
  };
  if (start) {
    for (std::size_t c = 0; c < columns; ++c) {
      // With a first row of 0.5, 1, 20, 10, 230 and a start of 20, columns 0 and 1 are passed over
      // and column 2 is taken if it rises. The start alone is not enough, since a fixed axis could
      // hold the same value.
      if (std::fabs(rows.front()[c] - *start) < 1e-3 && rises(c)) return c;
    }
  }
  if (columns > 2 && rises(2)) return 2;
  for (std::size_t c = 0; c < columns; ++c) {
    if (rises(c)) return c;
  }
  return columns;  // none: the caller refuses
}

std::optional<double> twoThetaStart(const pugi::xml_document& doc) {
  for (const pugi::xpath_node& node : doc.select_nodes("//*[local-name()='ScanAxisInfo']")) {
    const std::string axis = node.node().attribute("AxisId").value();
    const std::string name = node.node().attribute("AxisName").value();
    if (axis == "TwoTheta" || name == "TwoTheta" || axis == "2Theta") {
      const pugi::xml_node start = firstElementNamed(node.node(), "Start");
      const std::string text = valueOf(start);
      // An axis entry with no start value is passed over, so a later entry for the same axis can
      // still supply it.
      if (!text.empty()) return numberToken(text);
    }
  }
  return std::nullopt;
}

void readTube(const pugi::xml_document& doc, MeasuredScan& scan) {
  ScanRadiation& r = scan.radiation;
  r.alpha1 = positiveNumberOf(firstElementNamed(doc, "WaveLengthAlpha1"));
  r.alpha2 = positiveNumberOf(firstElementNamed(doc, "WaveLengthAlpha2"));
  r.ratio21 = positiveNumberOf(firstElementNamed(doc, "WaveLengthRatio"));
  const pugi::xml_node material = firstElementNamed(doc, "TubeMaterial");
  r.anode = valueOf(material);
  // The second wavelength or the ratio alone does not set the source.
  if (r.alpha1 || !r.anode.empty()) r.source = "the file's tube";
}

}  // namespace

bool isBrukerBrml(const std::vector<std::string>& memberNames) {
  return std::any_of(memberNames.begin(), memberNames.end(), isRawDataMember);
}

MeasuredScan readBrukerBrml(const std::string& path, const std::string& bytes,
                            const std::vector<std::string>& memberNames) {
  std::vector<std::string> members;
  std::copy_if(memberNames.begin(), memberNames.end(), std::back_inserter(members), isRawDataMember);
  if (members.empty()) throw input::InputError(path, 0, "a zip archive with no RawData member: no scan in it");
  // The order is that of text, not of numbers: within one folder RawData10.xml comes before
  // RawData2.xml, and RawData0.xml before both.
  std::sort(members.begin(), members.end());
  const std::string member = members.front();
  const std::string xml = zipMember(path, bytes, member);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    throw input::InputError(path, 0, member + ": not well-formed XML (" + std::string(parsed.description()) +
                                         " at byte " + std::to_string(parsed.offset) + ")");
  }
  MeasuredScan scan;
  scan.sourceFile = path;
  scan.format = "bruker-brml";
  std::vector<std::vector<double>> rows;
  for (const pugi::xpath_node& datum : doc.select_nodes("//*[local-name()='Datum']")) {
    const std::optional<std::vector<double>> row = numbersOfLine(datum.node().text().get());
    if (!row || row->size() < 2) {
      throw input::InputError(path, 0, member + ": <Datum> " + std::to_string(rows.size() + 1) +
                                           " is not a row of numbers");
    }
    // twoThetaColumn takes its column count from the first row and indexes every other row by it,
    // so a shorter row would be read past its end.
    if (!rows.empty() && row->size() != rows.front().size()) {
      throw input::InputError(path, 0, member + ": <Datum> " + std::to_string(rows.size() + 1) + " has " +
                                           std::to_string(row->size()) + " values, the first has " +
                                           std::to_string(rows.front().size()));
    }
    rows.push_back(*row);
  }
  if (rows.empty()) throw input::InputError(path, 0, member + ": no <Datum> rows: the file holds no scan data");
  const std::size_t column = twoThetaColumn(rows, twoThetaStart(doc));
  // Catches the "none" result: with five values a row, twoThetaColumn returns 4, the count's own
  // column, and 4 + 1 >= 5 refuses the file.
  if (column + 1 >= rows.front().size()) {
    throw input::InputError(path, 0, member + ": no column of the <Datum> rows rises as a 2θ axis does");
  }
  for (const std::vector<double>& row : rows) {
    scan.twoTheta.push_back(row[column]);
    scan.counts.push_back(row.back());
  }
  readTube(doc, scan);
  if (members.size() > 1) {
    scan.notes.push_back("the archive holds " + std::to_string(members.size()) + " scans; " + member + " is read");
  }
  return scan;
}

}  // namespace kavri::scan
