// Rigaku scans: .ras text (*RAS_HEADER_START ... *RAS_INT_START) and .rasx (a zip of Profile*.txt and the conditions' XML).
#include "scan/rigaku_scan.h"

#include <algorithm>
#include <pugixml.hpp>

#include "input/input_file.h"
#include "scan/number_tokens.h"
#include "scan/scan_bytes.h"
#include "scan/xml_values.h"
#include "scan/zip_archive.h"

namespace kavri::scan {
namespace {

std::string_view trimmedText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\"");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\"");
  return text.substr(first, last - first + 1);
}

// `*KEY "value"`: the value without its quotes.
std::optional<std::string_view> headerValue(std::string_view line, std::string_view key) {
  if (line.rfind(key, 0) != 0 || line.size() == key.size() || (line[key.size()] != ' ' && line[key.size()] != '\t')) {
    return std::nullopt;
  }
  return trimmedText(line.substr(key.size()));
}

void takeHeaderLine(std::string_view line, ScanRadiation& r) {
  if (auto v = headerValue(line, "*HW_XG_WAVE_LENGTH_ALPHA1")) r.alpha1 = numberToken(*v);
  if (auto v = headerValue(line, "*HW_XG_WAVE_LENGTH_ALPHA2")) r.alpha2 = numberToken(*v);
  if (auto v = headerValue(line, "*HW_XG_TARGET_NAME")) r.anode = std::string(*v);
}

// Rows of 2θ, count and an optional attenuator factor.
void takePoint(const std::string& path, int lineNumber, std::string_view line, MeasuredScan& scan) {
  const std::optional<std::vector<double>> v = numbersOfLine(line);
  if (!v || v->size() < 2) throw input::InputError(path, lineNumber, "expected 2θ, the count and the attenuator's factor");
  scan.twoTheta.push_back((*v)[0]);
  scan.counts.push_back((*v)[1] * (v->size() >= 3 && (*v)[2] > 0.0 ? (*v)[2] : 1.0));
}

}  // namespace

bool looksLikeRigakuRas(std::string_view text) { return text.rfind("*RAS_DATA_START", 0) == 0; }

MeasuredScan readRigakuRas(const std::string& path, std::string_view text) {
  MeasuredScan scan;
  scan.sourceFile = path;
  scan.format = "rigaku-ras";
  const std::vector<std::string_view> lines = linesOf(text);
  bool inPoints = false, ended = false;
  for (std::size_t i = 0; i < lines.size() && !ended; ++i) {
    const std::string_view line = trimmedText(lines[i]);
    const int lineNumber = static_cast<int>(i) + 1;
    if (line.empty()) continue;
    if (line == "*RAS_INT_START") {
      inPoints = true;
    } else if (line == "*RAS_INT_END") {
      ended = scan.twoTheta.size() > 0;  // the first scan of the file only
      inPoints = false;
    } else if (line[0] == '*') {
      if (!inPoints) takeHeaderLine(line, scan.radiation);
    } else if (inPoints) {
      takePoint(path, lineNumber, line, scan);
    }
  }
  if (scan.twoTheta.empty()) throw input::InputError(path, 0, "no points between *RAS_INT_START and *RAS_INT_END");
  if (scan.radiation.alpha1 || !scan.radiation.anode.empty()) scan.radiation.source = "the RAS header";
  return scan;
}

bool isRigakuRasx(const std::vector<std::string>& memberNames) {
  return std::any_of(memberNames.begin(), memberNames.end(), [](const std::string& name) {
    return name.find("Profile") != std::string::npos && name.size() > 4 && name.substr(name.size() - 4) == ".txt";
  });
}

MeasuredScan readRigakuRasx(const std::string& path, const std::string& bytes,
                            const std::vector<std::string>& memberNames) {
  std::vector<std::string> profiles, conditions;
  for (const std::string& name : memberNames) {
    if (name.find("Profile") != std::string::npos && name.size() > 4 && name.substr(name.size() - 4) == ".txt") {
      profiles.push_back(name);
    }
    if (name.find("Conditions") != std::string::npos && name.size() > 4 && name.substr(name.size() - 4) == ".xml") {
      conditions.push_back(name);
    }
  }
  if (profiles.empty()) throw input::InputError(path, 0, "a zip archive with no Profile member: no scan in it");
  std::sort(profiles.begin(), profiles.end());
  MeasuredScan scan;
  scan.sourceFile = path;
  scan.format = "rigaku-rasx";
  const std::string profile = zipMember(path, bytes, profiles.front());
  std::string_view text = profile;
  if (text.rfind("\xef\xbb\xbf", 0) == 0) text.remove_prefix(3);
  const std::vector<std::string_view> lines = linesOf(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = trimmedText(lines[i]);
    if (line.empty()) continue;
    try {
      takePoint(path, static_cast<int>(i) + 1, line, scan);
    } catch (const input::InputError& error) {
      throw input::InputError(path, 0, profiles.front() + " line " + std::to_string(i + 1) + ": " + error.reason());
    }
  }
  if (scan.twoTheta.empty()) throw input::InputError(path, 0, profiles.front() + " holds no points");
  if (!conditions.empty()) {
    std::sort(conditions.begin(), conditions.end());
    const std::string xml = zipMember(path, bytes, conditions.front());
    pugi::xml_document doc;
    if (doc.load_buffer(xml.data(), xml.size())) {
      ScanRadiation& r = scan.radiation;
      r.alpha1 = positiveNumberOf(firstElementNamed(doc, "WavelengthKalpha1"));
      r.alpha2 = positiveNumberOf(firstElementNamed(doc, "WavelengthKalpha2"));
      r.anode = valueOf(firstElementNamed(doc, "TargetName"));
      if (r.alpha1 || !r.anode.empty()) r.source = "the file's measurement conditions";
    }
  }
  if (profiles.size() > 1) {
    scan.notes.push_back("the archive holds " + std::to_string(profiles.size()) + " scans; " + profiles.front() + " is read");
  }
  return scan;
}

}  // namespace kavri::scan
