// Fuzzes a whole run. Each reading of the data set is bounded by a scripted
// interrupt (the keyboard poll answers "i" after a number of polls within one
// reading), and the run as a whole must end by itself: a run that reads the
// data set more often than the loop allows is a finding, since without the
// script it would never end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_context.h"
#include "report/run_ended.h"
#include "run/data_set_reader.h"
#include "run/run_loop.h"

namespace {
constexpr int pollsPerReading = 60;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kavri::fuzz::FuzzRun run(data, size);
  int polls = 0;
  int readings = 0;
  run.report.setKeyboardPoll([&polls] { return ++polls > pollsPerReading ? 'i' : 0; });
  kavri::RunOperations operations = kavri::programOperations();
  operations.readDataSet = [&](kavri::Context& ctx) {
    if (++readings > kavri::maxReadings) {
      std::fprintf(stderr, "the data set was read %d times: the rereads do not end\n", readings);
      std::abort();
    }
    polls = 0;
    kavri::readDataSet(ctx);
  };
  kavri::clearRunStateAtStart(run.ctx->state);
  try {
    kavri::runLoop(*run.ctx, operations);
  } catch (const kavri::RunEnded&) {
  }
  run.report.setKeyboardPoll(nullptr);
  return 0;
}
