// Full default runs of the program on the bundled patterns: the true cell must be found.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

class BundledPattern : public testing::TestWithParam<std::string> {};

const TrueCell& truthFor(const std::string& name) {
  static const std::vector<TrueCell> cells = trueCells();
  for (const TrueCell& cell : cells) {
    if (cell.name == name) return cell;
  }
  throw std::runtime_error("no true cell for " + name);
}

bool isRightAngle(float angle) { return std::fabs(angle - 90.0f) < 0.001f; }

bool isTriclinicCell(const ReportedCell& cell) {
  const bool hexagonalGamma = std::fabs(cell.gamma - 120.0f) < 0.001f;
  return !isRightAngle(cell.alpha) || !(isRightAngle(cell.gamma) || hexagonalGamma);
}

bool isLowSymmetry(const TrueCell& truth) {
  return truth.system == "monoclinic" || truth.system == "triclinic";
}

TEST_P(BundledPattern, DefaultRunFindsTheTrueCell) {
  const TrueCell& truth = truthFor(GetParam());
  const ProgramRun run = runProgram(dataPath("patterns/" + GetParam() + ".dat"));
  ASSERT_EQ(run.exitStatus, 0) << run.console;

  // The refined cell of a solution carries the conventional edges when the
  // search found the conventional cell (centred cells included).
  bool found = false;
  for (const ReportedCell& cell : acceptedSolutions(run.condensed)) {
    found = found || sameEdges(cell, truth.conventional, 0.003f);
  }
  if (isLowSymmetry(truth)) {
    // Any primitive setting of the right lattice counts: compare the reduced cells.
    for (const ReportedCell& cell : reducedCells(run.condensed)) {
      found = found || sameEdges(cell, truth.reducedPrimitive, 0.02f);
    }
  }
  EXPECT_TRUE(found) << GetParam() << ": the true cell is not among the accepted solutions";

  // No triclinic cell is announced before the true cell of a pattern of
  // higher symmetry.
  if (truth.system != "triclinic") {
    for (const ReportedCell& cell : acceptedSolutions(run.condensed)) {
      if (sameEdges(cell, truth.conventional, 0.003f)) break;
      EXPECT_FALSE(isTriclinicCell(cell)) << GetParam() << ": a triclinic cell comes before the true cell";
    }
  }

  // The rereads with MERIT raised end either with the count of plausible
  // solutions or, when every reread finds a better figure, with the cycling stop.
  const bool counted = run.condensed.find(" Number of plausible solutions =") != std::string::npos;
  const bool cycling = run.condensed.find(" Probably on the limit...?...cycling.. ") != std::string::npos;
  EXPECT_TRUE(counted || cycling) << run.console;
  EXPECT_NE(run.console.find("Stop - Program terminated."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Patterns, BundledPattern,
                         testing::Values("p01", "p02", "p03", "p04", "p05", "p06", "p07", "p08", "p09",
                                         "p10", "p11", "p12", "p13", "p14", "p15"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace kavri::e2e
