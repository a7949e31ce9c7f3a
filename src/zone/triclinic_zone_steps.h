// The steps of the triclinic dominant zone test that have an effect: screened
// as the test makes them, kept, and screened again when the same test comes back.
#pragma once

#include <cstdint>
#include <vector>

#include "core/context.h"
#include "search/triclinic_line_table.h"

namespace kavri {

// What phase 2 screens its forms with, and the test being kept (if any).
struct TriclinicZoneScreening {
  const TriclinicLineTable& lines;
  SolvedZoneTest* record = nullptr;
};

// A complete form of phase 2: its cell checked and, when it passes, the form
// screened against the adaptive volume limit, the density window and IQ,
// counted, listed and stored.
void screenZoneTrial(Context& ctx, TriclinicZoneScreening& screening, const QuadraticForm& form);

// The console line for a zone with too few lines outside it.
void reportIndexReturnedAsZero(Context& ctx, TriclinicZoneScreening& screening);

// The kept test with this key, or nullptr.
SolvedZoneTest* findSolvedZoneTest(SolvedZoneTests& memory, const std::vector<std::int32_t>& key);

// Starts recording a test with this key; false when the memory holds no more tests.
bool startRecordingZoneTest(SolvedZoneTests& memory, SolvedZoneTest& test);

// Keeps a completely recorded test, or drops what was recorded of one given up.
void finishRecordingZoneTest(SolvedZoneTests& memory, SolvedZoneTest* record, SolvedZoneTest&& test);

// The steps of a test run before, screened again in their order.
void screenSolvedZoneTest(Context& ctx, const TriclinicLineTable& lines, const SolvedZoneTest& test);

}  // namespace kavri
