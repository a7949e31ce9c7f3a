// The solutions a run has announced, kept in order for a caller that runs the search in-process.
#pragma once

#include "core/quadratic_form.h"

namespace kavri {

struct AnnouncedSolution {
  int reading = 0;        // the reading of the data set that found it, from 1
  int crystalSystem = 0;  // CrystalSystem of the form
  QuadraticForm form;     // the refined form
  CellParameters cell;    // the refined cell, Å and degrees
  int mTest = 0;          // the figure of merit of the listing
  int unindexedInTest = 0;
};

// Nothing in the search reads the log; it only records. A run that announces
// more solutions than the table holds keeps the first ones and counts the rest.
struct SolutionLog {
  static constexpr int capacity = 64;
  int readings = 0;
  int count = 0;
  int passedOver = 0;
  AnnouncedSolution entries[capacity];

  void add(const AnnouncedSolution& solution) {
    if (count < capacity) {
      entries[count++] = solution;
    } else {
      ++passedOver;
    }
  }
};

}  // namespace kavri
