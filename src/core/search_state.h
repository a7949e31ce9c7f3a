// Positions and working values of the trial search that outlast one call of the driver.
#pragma once

#include <cstdint>

#include "core/general_test_screens.h"
#include "core/kept_trials.h"
#include "core/solved_zone_tests.h"
#include "core/test_line_tables.h"
#include "core/trial_table.h"

namespace kavri {

// The general triclinic test stops mid-way (after a trial that indexes every
// test line) and resumes at its next line set, so its whole working set lives here.
struct TriclinicSearchState {
  float A11 = 0.0f;
  float lineValues[5] = {};
  float previousLineValues[5] = {};
  int indexNumbers[5] = {};  // triple numbers 1..12 assigned to base lines 2..6
  float matrix[6][6] = {};   // rows k², l², hk, hl, kl; after solving its inverse
  float savedMatrix[6][6] = {};
  float rightSide[6] = {};
  float savedRightSide[6] = {};
  float runningRightSide[6] = {};
  float solution[5] = {};  // A22, A33, A12, A13, A23 of the current line set
  std::int32_t step = 0;   // trials of the walk screened since the test began
};

// How many trial forms each stage handed to the indexed-line count, by crystal
// system code (slot 0 unused). Only the benchmark reads it; it never steers the
// search. 64-bit: these are run totals, not search arithmetic.
struct SearchStatistics {
  std::int64_t screened[7] = {};
};

struct SearchState {
  float determinantLimit = 0.0f;  // detScale / VOL²
  int baseSetPosition = 0;        // 0: the list of base-line sets has ended
  int baseLines[5] = {};          // observed line numbers of base lines 1..4 (slot 0 unused)
  float baseValues[5] = {};
  int triples[5][3] = {};  // (h, k, l) of base lines 1..4
  float X = 0.0f, Y = 0.0f, Z = 0.0f, U = 0.0f;  // the current trial coefficients
  int triclinicPhase = 1;
  int tricComplete = 0;
  TrialTable trials;
  int trialsFound = 0;
  int analysisStarted = 0;
  int stageSystem = 0;  // system of the stage whose trials are being evaluated
  int scaledSsqtl = 0;  // INT(SSQTL·100000 + 0.5), set on every entry
  float triclinicCountBound = 0.0f;  // sst(USE) + D1 + D2
  TriclinicSearchState triclinic;
  SearchStatistics statistics;  // kept over all readings of the run
  // Kept over all readings of the run.
  KeptTrialSets monoclinicSets;    // the monoclinic general test's base-line sets, the (020)-search
  KeptTrialSets orthorhombicSets;  // the base-line sets and the dominant zone part
  KeptTrialSets uniaxialSets;      // the pairs of base lines of the tetragonal and hexagonal tests
  SolvedZoneTests solvedZoneTests;
  ScreenedGeneralTests triclinicGeneralTests;
  TestLineTables lineTables;      // rebuilt when the test lines change
};

}  // namespace kavri
