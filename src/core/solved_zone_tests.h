// What the triclinic dominant zone test keeps of each test it has run.
#pragma once

#include <cstdint>
#include <vector>

#include "core/quadratic_form.h"

namespace kavri {

// One step of a test with an effect, in the order the test made it: a form
// whose cell passed every check that does not depend on the adaptive volume
// limit, or the console line " INDEX RETURNED AS ZERO".
struct ZoneTestStep {
  QuadraticForm form;
  float volume = 0.0f;
  std::int8_t indexedLines = -1;  // the form's count for the key's IQ once counted
  bool indexReturnedAsZero = false;
};

// steps[first] onwards in the memory. The key holds everything the steps and
// counts depend on (test lines, tolerances, wavelength, largest edge, VOL,
// IQ), floats by their bits.
struct SolvedZoneTest {
  std::vector<std::int32_t> key;
  long long first = 0;
  long long count = 0;
};

// Every later reading of an unchanged data set runs the same test again;
// from the second time on the kept steps are screened instead. The
// capacities bound the memory; a test beyond them is run every time.
// The steps of all tests lie one after another in one block, reserved at
// its full size on first use, so that it never moves.
struct SolvedZoneTests {
  static constexpr int maxTests = 8;
  static constexpr long long maxSteps = 1LL << 18;  // over all tests
  std::vector<SolvedZoneTest> tests;
  std::vector<ZoneTestStep> steps;
};

}  // namespace kavri
