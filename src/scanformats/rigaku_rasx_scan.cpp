// Rigaku .rasx scans: a zip of Profile*.txt (the points) and the measurement conditions' XML.
#include "scanformats/rigaku_rasx_scan.h"

#include <algorithm>
#include <pugixml.hpp>

#include "input/input_file.h"
#include "scan/rigaku_scan.h"
#include "scan/scan_bytes.h"
#include "scanformats/xml_values.h"
#include "scanformats/zip_archive.h"

namespace kavri::scan {

// Reads the points from one Profile text member of a zip, line by line, then adds the radiation
// from a Conditions XML member if there is one. The points are required and a bad line refuses the
// file, while the conditions are optional. Where there are several members of a kind, the first by
// text order is used, and extra profiles are mentioned in a note.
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
  // A UTF-8 byte order mark would otherwise stick to the first number of the first line.
  if (text.rfind("\xef\xbb\xbf", 0) == 0) text.remove_prefix(3);
  const std::vector<std::string_view> lines = linesOf(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = trimmedRigakuText(lines[i]);
    if (line.empty()) continue;
    try {
      // The index counts blank lines too, so the number given matches the line in the member as an
      // editor shows it.
      takeRigakuPoint(path, static_cast<int>(i) + 1, line, scan);
    } catch (const input::InputError& error) {
      throw input::InputError(path, 0, profiles.front() + " line " + std::to_string(i + 1) + ": " + error.reason());
    }
  }
  if (scan.twoTheta.empty()) throw input::InputError(path, 0, profiles.front() + " holds no points");
  if (!conditions.empty()) {
    std::sort(conditions.begin(), conditions.end());
    const std::string xml = zipMember(path, bytes, conditions.front());
    pugi::xml_document doc;
    // Conditions that are not well-formed XML are passed over without an error: the scan keeps its
    // points and its radiation stays unset.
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
