// The peaks GSAS-II saves from its peak-fitting window (.pkslst): one bracketed list per peak.
#include "input/gsas2_saved_peaks.h"

#include "input/comment_lines.h"
#include "input/input_file.h"
#include "input/field_text.h"

namespace kavri::input {
namespace {

// Recognises and reads files in which each peak is a bracketed list of values, each followed by a
// True or False flag. readGsas2SavedPeaks hands every line that is neither blank nor a comment to
// peakOf, which splits it with itemsOf, checks its shape and only then takes the numbers through
// numberItem. The first line that does not fit ends the reading with an InputError, so no partial
// list is returned.
constexpr const char* fileMark = "#GSAS-II PWDR peaks list file";
constexpr double largestTwoTheta = 180.0;

// Empty items are kept: 'a,,b' gives three items and an empty text gives one. A doubled or
// trailing comma therefore reaches the checks in peakOf and is not passed over.
std::vector<std::string> itemsOf(std::string_view inside) {
  std::vector<std::string> items;
  std::size_t pos = 0;
  while (true) {
    const std::size_t comma = inside.find(',', pos);
    items.emplace_back(trimmed(inside.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos)));
    if (comma == std::string_view::npos) return items;
    pos = comma + 1;
  }
}

// `index` counts from 0 and must lie within `items`, which peakOf ensures by its count check; the
// message counts from 1.
double numberItem(const std::string& path, int line, const std::vector<std::string>& items, std::size_t index,
                  const char* what) {
  const std::optional<double> value = numberInField(items[index]);
  if (!value) {
    throw InputError(path, line, "expected a number as the " + std::string(what) + " (item " +
                                     std::to_string(index + 1) + "), found '" + items[index] + "'");
  }
  return *value;
}

ObservedPeak peakOf(const std::string& path, int line, std::string_view text) {
  // The text must not be empty, which the caller ensures by skipping blank lines. A lone '[' fails
  // here because it is also the last character, so the size less 2 below cannot fall under zero.
  if (text.front() != '[' || text.back() != ']') {
    throw InputError(path, line, "expected a peak as [position, flag, intensity, flag, ...], found '" +
                                     std::string(text) + "'");
  }
  const std::vector<std::string> items = itemsOf(text.substr(1, text.size() - 2));
  if (items.size() < 4 || items.size() % 2 != 0) {
    throw InputError(path, line, "expected pairs of a value and a True/False flag, at least position and "
                                 "intensity, found " + std::to_string(items.size()) + " items");
  }
  // Flags stand at the odd indexes. They are checked as part of the file's shape but not kept.
  for (std::size_t i = 1; i < items.size(); i += 2) {
    if (items[i] != "True" && items[i] != "False") {
      throw InputError(path, line, "expected True or False as item " + std::to_string(i + 1) + ", found '" +
                                       items[i] + "'");
    }
  }
  ObservedPeak peak;
  peak.sourceLine = line;
  peak.position = numberItem(path, line, items, 0, "position");
  peak.intensity = numberItem(path, line, items, 2, "intensity");
  if (peak.position <= 0.0) throw InputError(path, line, "expected a position above 0, found " + items[0]);
  // A value such as 12500 is stopped here, where the message can hint at time of flight, before
  // the general position check of the assembly.
  if (peak.position >= largestTwoTheta) {
    throw InputError(path, line, "the position " + items[0] +
                                     " is no 2θ in degrees: a time-of-flight peak file? kavri indexes angle data");
  }
  return peak;
}

}  // namespace

bool looksLikeGsas2SavedPeaks(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::string_view text = trimmed(line);
    // The mark starts with # itself, so it is looked for before comment lines are skipped.
    if (text.rfind(fileMark, 0) == 0) return true;
    if (text.empty() || isCommentLine(text)) continue;
    // The first line with content decides; later lines are not looked at.
    return text.front() == '[';
  }
  return false;
}

// Title and wavelength stay unset: readPeakListFrom fills in the file name, and decideWavelength
// takes the option or the default.
PeaksAsRead readGsas2SavedPeaks(const std::string& path, const std::vector<std::string>& lines) {
  PeaksAsRead read;
  read.format = "gsas2-pkslst";
  read.unit = GivenUnit::twoTheta;
  read.unitSource = "a GSAS-II peaks file";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = trimmed(lines[i]);
    if (text.empty() || isCommentLine(text)) continue;
    read.peaks.push_back(peakOf(path, static_cast<int>(i) + 1, text));
  }
  return read;
}

}  // namespace kavri::input
