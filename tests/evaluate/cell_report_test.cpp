// The refined and the unrefined cell blocks, column for column.
#include "evaluate/cell_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kavri {
namespace {

// Writes cell blocks through ReportStreams into a string stream and compares the whole text, so
// any shift of a column or change in rounding fails.
struct CellReportFixture {
  std::istringstream keyboard;
  std::ostringstream console, longOutput;
  // Built from references to the two streams above, which must therefore be declared first.
  ReportStreams streams{keyboard, console};

  CellReportFixture() { streams.attachLongOutput(longOutput); }
};

TEST(CellReport, RefinedBlockGivesEachParameterWithItsDeviation) {
  CellReportFixture f;
  RefinedCell refined;
  // The order is a, b, c, the three angles, then the volume.
  refined.cell = {5.123456f, 6.5f, 7.25f, 90.0f, 101.25f, 90.0f, 236.75f};
  // A deviation below one prints without its leading zero: 0.000812 becomes .000812.
  refined.deviations = {0.000812f, 0.001f, 0.0021f, 0.0f, 0.0125f, 0.0f};
  refined.fit.singleIndexedCount = 9;
  writeRefinedCellBlock(f.streams, Channel::longOutput, refined, 20);
  EXPECT_EQ(f.longOutput.str(),
            "   Number of single indexed lines =    9\n"
            "   Total number of lines =   20\n"
            "   A =  5.123456   .000812 A  alpha = 90.000000   .000000 deg\n"
            "   B =  6.500000   .001000 A   beta =101.250000   .012500 deg\n"
            "   C =  7.250000   .002100 A  gamma = 90.000000   .000000 deg\n"
            "   Unit cell volume =    236.75 A**3\n");
}

TEST(CellReport, UnrefinedCellHasValuesAlone) {
  CellReportFixture f;
  // Three decimals remain here, so 7.70299 prints as 7.703.
  const CellParameters cell{7.70299f, 7.70299f, 7.70299f, 90.0f, 90.0f, 90.0f, 457.07f};
  writeUnrefinedCell(f.streams, Channel::longOutput, cell);
  EXPECT_EQ(f.longOutput.str(),
            " Not refined unit cell \n"
            "  A=  7.703  B=  7.703  C=  7.703\n"
            " AL= 90.000 BE= 90.000 GA= 90.000  Cell volume= 457.07 A**3\n");
}

}  // namespace
}  // namespace kavri
