// What the general triclinic test keeps of the trials of its walk.
#pragma once

#include <cstdint>
#include <vector>

namespace kavri {

// A trial of the walk whose cell passed the checks before the volume limit;
// step numbers the walk's trials from 1.
struct GeneralTestScreen {
  enum Edges : std::int8_t { unchecked, pass, fail };
  std::int32_t step = 0;
  float volume = 0.0f;
  Edges edges = unchecked;        // the edge checks after the volume limit, once made
  std::int8_t indexedLines = -1;  // its count for the key's IQ once counted
};

// screens[first] onwards in the memory, in the order of their steps: of the
// walk's steps 1 .. stepsCovered, every one whose cell passed the checks
// before the volume limit. The key holds everything the walk, the cells and
// the counts depend on, floats by their bits; not VOL.
struct ScreenedGeneralTest {
  std::vector<std::int32_t> key;
  long long first = 0;
  long long count = 0;
  std::int32_t stepsCovered = 0;
};

// Both volume levels and every later reading of an unchanged data set walk
// the same trials again; a step met before needs no cell, and once counted
// no count. The walk itself is made every time: it carries the state the
// test stops and resumes with. The capacities bound the memory; a test
// beyond them is screened anew every time. The screens of all tests lie one
// after another in one block, reserved at its full size on first use; only
// the last test can grow.
struct ScreenedGeneralTests {
  static constexpr int maxTests = 8;
  static constexpr long long maxScreens = 1LL << 20;  // over all tests
  std::vector<ScreenedGeneralTest> tests;
  std::vector<GeneralTestScreen> screens;
};

}  // namespace kavri
