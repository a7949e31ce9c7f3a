// The cubic patterns in both run modes: the refined edge, its listing and the advice.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

// Runs the three cubic patterns through the program twice, once with their cards unchanged and
// once with a SELECT card added. Both tests hand the finished run to expectCubicSolution, which
// checks what the two modes have in common, and then look in the condensed listing for the lines
// that belong to their own mode. The edges in the table are in angstroms.
struct CubicCase {
  std::string pattern;
  float a;
};

const CubicCase cubicCases[] = {{"p01", 5.43102f}, {"p02", 5.6402f}, {"p03", 4.15692f}};

// The same data set with the cards of the KAVRI4 mode: SELECT given.
std::string withKavri4Cards(const std::string& data) {
  // The last END* counts, so the same text earlier in the data does no harm. Data with no END* at
  // all makes the second substr throw std::out_of_range.
  const std::size_t end = data.rfind("END*");
  return data.substr(0, end) + "SELECT=0,\n" + data.substr(end);
}

// Needs a newline on both sides, so a match inside a longer line does not count, nor does the very
// first line of the text.
bool hasLine(const std::string& text, const std::string& line) {
  return text.find("\n" + line + "\n") != std::string::npos;
}

// A failed ASSERT here leaves only this helper; the calling test goes on with its own checks.
void expectCubicSolution(const ProgramRun& run, float trueEdge, const std::string& label) {
  ASSERT_EQ(run.exitStatus, 0) << label << run.console;
  bool found = false;
  for (const ReportedCell& cell : acceptedSolutions(run.condensed)) {
    // All three edges must agree in the same cell: for p01 each has to lie between 5.42902 and
    // 5.43302.
    found = found || (std::fabs(cell.a - trueEdge) < 0.002f && std::fabs(cell.b - trueEdge) < 0.002f &&
                      std::fabs(cell.c - trueEdge) < 0.002f);
  }
  EXPECT_TRUE(found) << label << ": no refined cubic cell within 0.002 A";
  EXPECT_NE(run.condensed.find("    H   K   L SST-OBS  SST-CALC   DELTA   2TH-OBS 2TH-CALC D-OBS"),
            std::string::npos) << label;
  // M and F over the test lines (20, or all lines when fewer).
  EXPECT_TRUE(std::regex_search(run.condensed, std::regex(R"re(\n M\( *[0-9]+\)= *[0-9]+  AV\.EPS\.= )re")))
      << label;
  EXPECT_TRUE(std::regex_search(run.condensed, std::regex(R"re(\n F *[0-9]+ = *[0-9]+\.\( )re"))) << label;
  EXPECT_TRUE(hasLine(run.condensed, " Set KS=0 to check the solution..... ")) << label;
  EXPECT_NE(run.console.find("***** YOU HAVE GOT AN INTERESTING RESULT !!! *****"), std::string::npos) << label;
}

TEST(CubicRuns, DefaultCardsFindTheEdgeAndRereadWithMeritRaised) {
  for (const CubicCase& c : cubicCases) {
    const ProgramRun run = runProgram(dataPath("patterns/" + c.pattern + ".dat"));
    expectCubicSolution(run, c.a, c.pattern + " default");
    EXPECT_TRUE(hasLine(run.condensed, "  KAVRI97 mode. ")) << c.pattern;
    // The second reading carries the raised MERIT in its echo.
    const std::size_t first = run.condensed.find(" Figure of merit required=   10");
    // Has to stop the test here: npos + 1 wraps to 0, and the next search would then start again
    // from the top of the listing.
    ASSERT_NE(first, std::string::npos) << c.pattern;
    EXPECT_NE(run.condensed.find(" Figure of merit required=", first + 1), std::string::npos) << c.pattern;
  }
}

TEST(CubicRuns, Kavri4CardsSearchOnceAtTheGivenVolume) {
  for (const CubicCase& c : cubicCases) {
    const ProgramRun run = runProgramOnText(withKavri4Cards(readFile(dataPath("patterns/" + c.pattern + ".dat"))));
    expectCubicSolution(run, c.a, c.pattern + " KAVRI4");
    EXPECT_TRUE(hasLine(run.condensed, "  You are running the program in KAVRI4 mode ")) << c.pattern;
    EXPECT_TRUE(hasLine(run.condensed, " ** CUBIC test ********************* Max. volume= 2000.")) << c.pattern;
    EXPECT_EQ(run.condensed.find("Max. volume= 1000."), std::string::npos) << c.pattern << ": one volume level only";
  }
}

}  // namespace
}  // namespace kavri::e2e
