// Fuzzes the control-card reader on arbitrary card text.
#include <cstddef>
#include <cstdint>

#include "fuzz_context.h"
#include "report/run_ended.h"
#include "run/control_cards.h"

// Both slot arrays start zeroed with one element more than their kind has keywords. A RunEnded
// from the reader counts as a normal outcome; other exceptions escape.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kavri::fuzz::FuzzRun run(data, size);
  int intSlots[kavri::integerKeywordCount + 1] = {};
  float realSlots[kavri::keywordCount - kavri::integerKeywordCount + 1] = {};
  try {
    kavri::readControlCards(run.report, intSlots, realSlots);
  } catch (const kavri::RunEnded&) {
  }
  return 0;
}
