// Fuzzes a whole run. The search is bounded by a scripted interrupt: the
// keyboard poll answers "i" after a few polls, so every input ends quickly
// through the normal end of the run.
#include <cstddef>
#include <cstdint>

#include "fuzz_context.h"
#include "report/run_ended.h"
#include "run/run_loop.h"

namespace {
constexpr int pollsBeforeInterrupt = 30;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kavri::fuzz::FuzzRun run(data, size);
  int polls = 0;
  run.report.setKeyboardPoll([&polls] { return ++polls > pollsBeforeInterrupt ? 'i' : 0; });
  kavri::clearRunStateAtStart(run.ctx->state);
  try {
    kavri::runLoop(*run.ctx);
  } catch (const kavri::RunEnded&) {
  }
  run.report.setKeyboardPoll(nullptr);
  return 0;
}
