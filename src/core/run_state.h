// Decisions carried across the stages of a search and across readings.
#pragma once

#include "core/crystal_system.h"

namespace kavri {

// Codes of the end-of-search analysis.
enum EndOfSearchCode : int {
  evaluateNextCandidate = 1,
  searchAgain = 2,
  searchFinished = 3,
};

struct RunState {
  float adaptiveLimit = 0.0f;
  float adaptiveSum = 0.0f;
  int adaptiveCount = 0;
  int mode90 = 0;
  int solutionReported = 0;
  int lineSetPosition = 0;
  int indexSetPosition = 0;
  int deletedLines = 0;
  int monoclinicRepeat = 0;  // 0 none, 1 pending, 2 requested, 3 running
  int volumeLevel = 0;       // 0 and 1 use searchVolume, 2 fullVolume
  float searchVolume = 0.0f;
  float fullVolume = 0.0f;
  float detScale = 0.0f;  // WAVE⁶/64: the form's determinant is detScale/V²
  int meritOverrideOn = 0;
  int meritOverride = 0;
  int nixOverrideOn = 0;
  int nixOverride = 0;
  int nixGiven = 0;
  int mode97 = 0;
  int adviceCount = 0;  // -10 marks the widened second pass
  int ksThsReset = 0;   // 1: next reading sets KS=0; 2: KS=0 and THS=0
  int plausibleCount = 0;
  int mode97Solutions = 0;
  int finishAfterSearch = 0;
  int crystalSystem = cubic;
  int tricStage = 1;  // 1 normal, 2 triclinic asked, 3 general triclinic running, 5/6 too few lines
  int evaluationState = 0;
  int shortMode = 0;
  int monoclinicPass = 0;
  int solutions020 = 0;
  int solutionsZone = 0;
  int solutionsGeneral = 0;
  int solutionsTriclinic = 0;
};

}  // namespace kavri
