// Fuzzes the reading of a whole data set: title, lines, cards, echo.
#include <cstddef>
#include <cstdint>

#include "fuzz_context.h"
#include "report/run_ended.h"
#include "run/data_set_reader.h"
#include "run/run_loop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kavri::fuzz::FuzzRun run(data, size);
  kavri::clearRunStateAtStart(run.ctx->state);
  try {
    kavri::readDataSet(*run.ctx);
  } catch (const kavri::RunEnded&) {
    // Refused data ends the run; that is a normal outcome here.
  }
  return 0;
}
