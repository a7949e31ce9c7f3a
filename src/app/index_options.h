// The command line of `kavri index`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input/read_options.h"

namespace kavri::app {

struct IndexOptions {
  std::vector<std::string> inputs;
  std::optional<std::string> outputDirectory;  // default: each input's folder
  input::ReadOptions reading;                  // unit, wavelength, zero, block, search settings
  bool refineZero = true;                      // for angle data
  bool showSearch = false;                     // the search's console lines too
  int jobs = 1;                                // files indexed at the same time
  bool help = false;
};

struct ParsedOptions {
  IndexOptions options;
  std::string error;  // empty when the command line is sound
};

ParsedOptions parseIndexOptions(const std::vector<std::string>& arguments);

// The text of `kavri index --help`.
std::string indexUsage();

}  // namespace kavri::app
