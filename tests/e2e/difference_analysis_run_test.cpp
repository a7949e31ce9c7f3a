// A KAVRI4 run whose monoclinic stage finds no solution ends with the difference analysis.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

TEST(DifferenceAnalysisRun, FollowsAnUnsuccessfulMonoclinicStageInKavri4Mode) {
  // Kyanite is triclinic: with KAVRI4 cards and MONO given, the monoclinic
  // stage is the last one and accepts nothing.
  std::string data = readFile(dataPath("patterns/p14.dat"));
  const std::size_t end = data.rfind("END*");
  data = data.substr(0, end) + "SELECT=0, MONO=120,\n" + data.substr(end);
  const ProgramRun run = runProgramOnText(data);
  ASSERT_EQ(run.exitStatus, 0) << run.console;

  const std::size_t heading = run.longOutput.find("\n PROGRAM FOR DIFFERENCE ANALYSIS\n");
  ASSERT_NE(heading, std::string::npos);
  const std::string analysis = run.longOutput.substr(heading);
  EXPECT_NE(analysis.find("\n Number of sine square(Theta) used=   19\n"), std::string::npos);
  EXPECT_NE(analysis.find("\n  Delta=X/16 if this is less than    .00040 otherwise Delta=    .00040\n"),
            std::string::npos);
  EXPECT_NE(analysis.find("\n   Nr mult. Diff.Table\n"), std::string::npos);
  // One row per difference in use, numbered from 1, each with its multiplicity.
  const std::regex row(R"re(\n +([0-9]+) +[0-9]+ +\.[0-9]{6})re");
  int rows = 0;
  for (auto it = std::sregex_iterator(analysis.begin(), analysis.end(), row); it != std::sregex_iterator(); ++it) {
    ++rows;
    EXPECT_EQ(std::stoi((*it)[1]), rows);
  }
  EXPECT_EQ(rows, 20);
  EXPECT_NE(analysis.find("\n  No solution accepted.....THINK! \n"), std::string::npos);
}

}  // namespace
}  // namespace kavri::e2e
