// A run context over in-memory streams, for the fuzz targets.
#include "fuzz_context.h"

namespace kavri::fuzz {

FuzzRun::FuzzRun(const std::uint8_t* data, std::size_t size)
    : input(std::string(reinterpret_cast<const char*>(data), size)), report(keyboard, console) {
  report.attachInput(input);
  report.attachLongOutput(longOutput);
  report.attachCondensed(condensed);
  ctx = std::make_unique<Context>(report);
}

}  // namespace kavri::fuzz
