// The command line of `kavri index`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavri::app {

struct IndexOptions {
  std::vector<std::string> inputs;
  std::optional<std::string> outputDirectory;  // default: each input's folder
  bool refineZero = true;                      // for angle data
  bool showSearch = false;                     // the search's console lines too
  bool asBatch = false;                        // the search alone, as `kavri IN LONG COND` runs it
  bool singlePass = false;                     // no search beyond the one on the data as given
  int threads = 0;                             // 0: one per core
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
