// The reduced cell, its reduced form and the conventional cell of a solution.
#include "reduce/reduce_cell.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kavri {
namespace {

// These tests push cells through reduceCell and check both the report text and the cell it leaves
// behind. The helper reduce() runs one cell with string streams as the outputs and hands back the
// two texts with the changed cell, and lineAfter() picks single lines out of such a text. A table
// covers the reduced form and conventional cell of many lattices, one test pins a whole report to
// the letter, and the last one takes a cell for which the search gives up.
struct ReductionRun {
  CellParameters cell;
  std::string longOutput;
  std::string condensed;
};

// The edges and angles go in through run.cell, which reduceCell also uses for its result: on
// return it holds the conventional cell, so 5, 6, 7 with right angles comes back as 6, 7, 5.
ReductionRun reduce(float a, float b, float c, float alpha, float beta, float gamma) {
  std::istringstream keyboard;
  std::ostringstream console, longOutput, condensed;
  ReductionRun run;
  {
    // The string streams are declared outside this block, so they outlive the ReportStreams object
    // that writes to them. Their text is copied only after closeAll() and the end of the block.
    ReportStreams streams(keyboard, console);
    streams.attachLongOutput(longOutput);
    streams.attachCondensed(condensed);
    run.cell = {a, b, c, alpha, beta, gamma, 0.0f};
    reduceCell(streams, run.cell);
    streams.closeAll();
  }
  run.longOutput = longOutput.str();
  run.condensed = condensed.str();
  return run;
}

// The text of the first line that starts with the given prefix, or "".
std::string lineAfter(const std::string& text, const std::string& prefix, int offset = 0) {
  // With an offset the result is the line that many places below the match, which is how the tests
  // reach lines that have no unique start, such as the "A=" line that occurs once for each cell. A
  // match too close to the end of the text is passed over and the search goes on.
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Asking rfind to start at position 0 lets it match only at the start of the line, so a prefix
    // found further along does not count.
    if (lines[i].rfind(prefix, 0) == 0 && i + offset < lines.size()) return lines[i + offset];
  }
  return "";
}

TEST(ReduceCell, EdgeCasesGiveFormLatticeAndCells) {
  struct Case {
    const char* name;
    float cell[6];
    // A null pointer here switches off the check of the angles line too, so a case gives both
    // texts or neither.
    const char* reducedEdges;   // the A= line of the reduced cell (nullptr: not checked)
    const char* reducedAngles;
    int form;
    const char* label;
    // The order is a, b, c, alpha, beta, gamma, the same as in the input cell.
    float conventional[6];
  };
  // Expected values can be worked out by hand. The primitive edge 3.905125 is half the diagonal of
  // a 5 by 6 face, sqrt(2.5² + 3²), and its angle of 79.6111 is reported as 180 - 79.6111 =
  // 100.3889. The face-centred cube has the edge 4 * sqrt(2) = 5.656854. The form 43 cell found in
  // another setting keeps b = 9.968 and the same a * c * sin(beta), about 16.41, so both settings
  // have one volume.
  const Case cases[] = {
      {"orthorhombic 5,6,7 is already reduced",
       {5, 6, 7, 90, 90, 90},
       "      A=  5.00000 B=  6.00000 C=  7.00000",
       "      ALFA= 90.0000 BETA= 90.0000 GAMMA= 90.0000",
       32,
       "      Orthorhombic P",
       {6, 7, 5, 90, 90, 90}},
      {"axes given long to short are sorted",
       {7, 6, 5, 90, 90, 90},
       "      A=  5.00000 B=  6.00000 C=  7.00000",
       "      ALFA= 90.0000 BETA= 90.0000 GAMMA= 90.0000",
       32,
       "      Orthorhombic P",
       {6, 7, 5, 90, 90, 90}},
      {"cosine below 0.0001 prints as 90",
       {5, 6, 7, 90.004f, 90, 90},
       "      A=  5.00000 B=  6.00000 C=  7.00000",
       "      ALFA= 90.0000 BETA= 90.0000 GAMMA= 90.0000",
       32,
       "      Orthorhombic P",
       {6, 7, 5, 90, 90, 90}},
      {"monoclinic keeps beta",
       {5, 6, 7, 90, 95, 90},
       "      A=  5.00000 B=  6.00000 C=  7.00000",
       // The two angle constants multiply to 1.0000013, so 95 comes back as 95.0001.
       "      ALFA= 90.0000 BETA= 95.0001 GAMMA= 90.0000",
       33,
       "      Monoclinic P",
       {7, 6, 5, 90, 95, 90}},
      {"rhombohedral 60 degrees is face-centred cubic",
       {4, 4, 4, 60, 60, 60},
       "      A=  4.00000 B=  4.00000 C=  4.00000",
       "      ALFA= 60.0000 BETA= 60.0000 GAMMA= 60.0000",
       1,
       "      Cubic F",
       {5.656854f, 5.656854f, 5.656854f, 90, 90, 90}},
      {"plain triclinic",
       {5, 6, 7, 100, 105, 110},
       "      A=  5.00000 B=  6.00000 C=  7.00000",
       "      ALFA=100.0001 BETA=105.0001 GAMMA=110.0001",
       44,
       "      Triclinic P",
       {6, 7, 5, 105, 110, 100}},
      {"C-centred monoclinic given by its primitive cell",
       {3.905125f, 3.905125f, 7, 90, 90, 79.61114f},
       "      A=  3.90512 B=  3.90512 C=  7.00000",
       "      ALFA= 90.0000 BETA= 90.0000 GAMMA=100.3889",
       13,
       "      Orthorhombic C",
       {5, 6, 7, 90, 90, 90}},
      // Primitive cells of the bundled test patterns p05, p07, p11 and p13.
      {"body-centred tetragonal",
       {3.7842f, 3.7842f, 5.4582f, 110.2827f, 110.2827f, 90},
       nullptr, nullptr, 15, "      Tetragonal I",
       {3.7842f, 3.7842f, 9.5146f, 90, 90, 90}},
      {"rhombohedral in hexagonal axes",
       {4.757f, 4.757f, 5.12692f, 62.35939f, 62.35939f, 60},
       nullptr, nullptr, 9, "      Rhombohedral R",
       {4.757f, 4.757f, 12.9877f, 90, 90, 120}},
      {"C-centred orthorhombic",
       {5.27936f, 5.27936f, 13.122f, 90, 90, 112.71017f},
       nullptr, nullptr, 13, "      Orthorhombic C",
       {5.85f, 8.79f, 13.122f, 90, 90, 90}},
      {"C-centred monoclinic",
       {3.0371f, 5.7981f, 6.29297f, 103.41354f, 103.96381f, 90},
       nullptr, nullptr, 37, "      Monoclinic C",
       {12.214f, 3.0371f, 5.7981f, 90, 103.83f, 90}},
      // C-centred monoclinic cells whose reduced cells meet the two conditions of
      // form 43 (all products negative, 2|D+E+F| = A+B, |2D+F| = B).
      {"form 43: a 6.0, b 10.5, c 4.0, beta 126",
       {4.0f, 4.87712f, 6.04669f, 111.78906f, 106.95516f, 95.56890f},
       nullptr, nullptr, 43, "      Monoclinic C",
       {6.0f, 10.5f, 4.0f, 90, 126.0f, 90}},
      {"form 43: a 5.898, b 9.968, c 4.292, beta 139.6, found in another C setting",
       {3.82782f, 4.29200f, 5.71668f, 110.97370f, 108.37433f, 92.98832f},
       nullptr, nullptr, 43, "      Monoclinic C",
       {5.60004f, 9.968f, 3.82782f, 90, 130.0592f, 90}},
      {"form 43: a 4.741, b 7.766, c 3.334, beta 117.52",
       {3.33400f, 4.35725f, 4.54939f, 112.50287f, 103.93137f, 105.21307f},
       nullptr, nullptr, 43, "      Monoclinic C",
       {4.741f, 7.766f, 3.334f, 90, 117.52f, 90}},
  };
  for (const Case& c : cases) {
    const ReductionRun run = reduce(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
    SCOPED_TRACE(c.name);
    // A cell that reduces normally gives the same text on both outputs. They differ when the
    // search has to retry, because the space diagonal lines go to the long output alone.
    EXPECT_EQ(run.longOutput, run.condensed);
    if (c.reducedEdges != nullptr) {
      EXPECT_EQ(lineAfter(run.longOutput, "       *** Reduced cell", 1), c.reducedEdges);
      EXPECT_EQ(lineAfter(run.longOutput, "       *** Reduced cell", 2), c.reducedAngles);
    }
    char formLine[80];
    // The number is padded to three places, so form 1 must appear as "=  1" and form 32 as "= 32".
    std::snprintf(formLine, sizeof formLine, "      Reduced form number =%3d Int.TAB.1,Sect. 5.1",
                  c.form);
    EXPECT_EQ(lineAfter(run.longOutput, "      Reduced form"), formLine);
    EXPECT_EQ(lineAfter(run.longOutput, "       *** Conventional cell", 1), c.label);
    const float* e = c.conventional;
    // Edges and angles are compared as numbers with a small margin, since they pass through float
    // square roots and cosines. The angle margin of 0.005 also absorbs the 0.0001 degree drift
    // that the printed reduced angles show.
    EXPECT_NEAR(run.cell.a, e[0], 0.0005f);
    EXPECT_NEAR(run.cell.b, e[1], 0.0005f);
    EXPECT_NEAR(run.cell.c, e[2], 0.0005f);
    EXPECT_NEAR(run.cell.alpha, e[3], 0.005f);
    EXPECT_NEAR(run.cell.beta, e[4], 0.005f);
    EXPECT_NEAR(run.cell.gamma, e[5], 0.005f);
  }
}

TEST(ReduceCell, ReportOfAnOrthorhombicCell) {
  const ReductionRun run = reduce(5, 6, 7, 90, 90, 90);
  // The whole text is compared, so blank lines, trailing blanks and the order of the sections
  // count as well. All three volumes are 5 * 6 * 7 = 210, because a primitive lattice keeps its
  // volume when the axes are only renamed.
  const std::string expected =
      " The following unit cell reduction is ONLY valid if,\n"
      " and ONLY IF the unit cell found is PRIMITIVE.\n"
      " If the unit cell found is not primitive, you have to\n"
      " convert the cell to a primitive one and run a cell \n"
      " reduction program separately. \n"
      "\n"
      "       *** Input cell *** \n"
      "      A=  5.00000 B=  6.00000 C=  7.00000\n"
      "      ALFA= 90.000 BETA= 90.000 GAMMA= 90.000\n"
      "      TOLERANCE= .0500\n"
      "\n"
      "      Volume of input cell=    210.00 A3\n"
      "\n"
      "       *** Reduced cell *** \n"
      "      A=  5.00000 B=  6.00000 C=  7.00000\n"
      "      ALFA= 90.0000 BETA= 90.0000 GAMMA= 90.0000\n"
      "\n"
      "      Volume of the reduced cell=    210.00 A3\n"
      "\n"
      "      Reduced form number = 32 Int.TAB.1,Sect. 5.1\n"
      "\n"
      "       *** Conventional cell  (Metric symmetry) *** \n"
      "      Orthorhombic P\n"
      "      A=  6.00000 B=  7.00000 C=  5.00000\n"
      "      ALFA= 90.0000 BETA= 90.0000 GAMMA= 90.0000\n"
      "\n"
      "      Volume of the conventional cell=    210.00 A3\n";
  EXPECT_EQ(run.longOutput, expected);
  EXPECT_EQ(run.condensed, expected);
}

}  // namespace
}  // namespace kavri

namespace kavri {
namespace {

// b = 10a + (0,1,0) needs a basis change beyond the searched matrices, so the
// search gives up after its bounded retries instead of running on.
TEST(ReduceCell, UnreducibleCellWarnsAndStillReportsACell) {
  // With a = 1 the vector (10, 1, 0) has the length sqrt(101) = 10.049876 and makes an angle of
  // atan(1/10) = 5.710593 degrees with a, which gives the b and gamma used here.
  const ReductionRun run = reduce(1.0f, 10.049876f, 1.0f, 90.0f, 90.0f, 5.710593f);
  EXPECT_NE(run.longOutput.find("      .... WARNING Impossible data.....\n"), std::string::npos);
  EXPECT_NE(run.condensed.find("      .... WARNING Impossible data.....\n"), std::string::npos);
  EXPECT_NE(run.longOutput.find("  SPACE DIAGONAL TEST \n"), std::string::npos);
  EXPECT_EQ(run.condensed.find("SPACE DIAGONAL"), std::string::npos);
  // The warning does not end the report: the conventional cell section must still follow it.
  EXPECT_NE(run.longOutput.find("Volume of the conventional cell="), std::string::npos);
}

}  // namespace
}  // namespace kavri
