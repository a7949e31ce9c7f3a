// A run context over in-memory streams, for the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "core/context.h"
#include "report/report_streams.h"

namespace kavri::fuzz {

// Owns the streams and the context of one fuzzed run; the input data file
// holds the fuzzer's bytes, everything written is kept in memory.
struct FuzzRun {
  explicit FuzzRun(const std::uint8_t* data, std::size_t size);

  std::istringstream keyboard;
  std::ostringstream console;
  std::istringstream input;
  std::ostringstream longOutput;
  std::ostringstream condensed;
  ReportStreams report;
  std::unique_ptr<Context> ctx;
};

}  // namespace kavri::fuzz
