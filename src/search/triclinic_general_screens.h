// The trials of the general triclinic test's walk, screened and kept, and
// screened again when the same walk comes back (see core/general_test_screens.h).
#pragma once

#include <cstdint>

#include "core/context.h"

namespace kavri {

// The kept test of the current inputs (test < 0: none) and the first of its
// screens whose step the walk has not yet reached.
struct GeneralTestScreening {
  int test = -1;
  long long next = 0;
};

// Finds the kept test of the current inputs, or begins one when the walk is
// at its start and the memory has room.
GeneralTestScreening startGeneralTestScreening(Context& ctx);

// The cell checks of a trial, up to the adaptive volume limit.
struct StepCell {
  bool passes = false;
  float volume = 0.0f;
  std::int8_t* indexedLines = nullptr;  // where its count is kept; nullptr: nowhere
};

// The cell checks of the walk's trial `step` (the form): read from the kept
// test for a step it covers, else made, and kept when the test is being
// recorded up to this step.
StepCell cellOfStep(Context& ctx, GeneralTestScreening& screening, std::int32_t step,
                    const QuadraticForm& form);

}  // namespace kavri
