// Reading the input data file into memory once, with bounds on its size and its lines.
#pragma once

#include <string>

namespace kavri {

// A data set is a few kilobytes; these bounds stop a wrong file (/dev/zero, a
// binary) long before it fills the memory.
constexpr std::size_t maxInputFileBytes = 1024 * 1024;
constexpr std::size_t maxInputLineLength = 16384;
// A pipe or a FIFO that delivers nothing for this long is taken as one without a writer.
constexpr int inputWaitSeconds = 5;

struct InputLoad {
  bool loaded = false;
  std::string text;
  std::string reason;  // why the file was refused: the file name and what is wrong
};

// Reads the whole file. Regular files, pipes and FIFOs are read to their end
// (a pipe as long as data keeps coming); a folder, an oversized file, a line
// beyond the bound or a pipe that stays silent is refused with its reason.
InputLoad loadInputDataFile(const std::string& name);

}  // namespace kavri
