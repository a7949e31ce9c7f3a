// Fuzzes the peak-list readers of `kavri index`: every format, told apart as for a file, with options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/input_file.h"
#include "input/peak_list_file.h"

namespace {

// The first byte picks the file name (and so whether the .csv extension
// counts) and the options, so that each reader and each step is reached.
kavri::input::ReadOptions optionsOf(std::uint8_t choice) {
  kavri::input::ReadOptions options;
  if (choice & 0x04) options.unit = static_cast<kavri::input::GivenUnit>((choice >> 4) % 6);
  if (choice & 0x08) options.wavelength = 0.7093171;
  if (choice & 0x40) options.zero = 0.05;
  if (choice & 0x80) options.cards = {{"MERIT", "5", 0}, {"VOL", "500.", 0}};
  if ((choice & 0x30) == 0x30) options.block = 2;
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const names[] = {"peaks.txt", "peaks.csv", "peaks.pkslst", "peaks.dat"};
  const std::string name = names[data[0] & 0x03];
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 1; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  try {
    kavri::input::readPeakListFrom(name, lines, optionsOf(data[0]));
  } catch (const kavri::input::InputError&) {
    // A refused file is a normal outcome.
  }
  return 0;
}
