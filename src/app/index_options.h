// The command line of `kavri index`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input/read_options.h"

namespace kavri::app {

// Whether an input is a scan or a peak list: told by its content unless
// --scan or --peaks says.
enum class InputKind { byContent, scan, peakList };

struct IndexOptions {
  std::vector<std::string> inputs;
  std::optional<std::string> outputDirectory;  // default: each input's folder
  input::ReadOptions reading;                  // unit, wavelength, zero, block, search settings
  InputKind kind = InputKind::byContent;       // --scan, --peaks
  bool noAlpha2 = false;                       // --no-ka2: a scan without Kα2 (monochromated, stripped)
  bool refineZero = true;                      // for angle data
  bool keepKAlpha2 = false;                    // --keep-ka2: no line set aside as a Kα2 companion
  bool showSearch = false;                     // the search's console lines too
  bool asBatch = false;                        // the search alone, as `kavri IN LONG COND` runs it
  bool singlePass = false;                     // no search beyond the one on the data as given
  int threads = 0;                             // search passes side by side per file; 0: one per core
  int jobs = 1;                                // files indexed at the same time
  bool spaceGroups = true;                     // rank the extinction classes of the candidates
  int spaceGroupCandidate = 1;                 // the candidate whose classes are shown (--space-groups N)
  bool exportCif = false;                      // --export cif: DIR/NAME.cif of one candidate
  int exportCandidate = 1;                     // --cell N: the candidate exported, from 1 (the best)
  bool passProgress = true;                    // "search passes 3 of 14" on a terminal (off in a batch)
  std::optional<std::string> resultName;       // --name: NAME of the result files (one input)
  bool requireCell = false;                    // --require-cell: exit status 3 when no convincing cell
  bool help = false;
};

struct ParsedOptions {
  IndexOptions options;
  std::string error;  // empty when the command line is sound
};

ParsedOptions parseIndexOptions(const std::vector<std::string>& arguments);

// The input that stands for standard input.
inline constexpr const char* standardInputArgument = "-";

// The text of `kavri index --help`.
std::string indexUsage();

}  // namespace kavri::app
