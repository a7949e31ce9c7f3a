// Tetragonal and hexagonal solutions carry the KS/THS advice and are followed by a reread with MERIT raised.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

TEST(UniaxialRuns, AdviceAndRereadFollowTheSolution) {
  for (const char* pattern : {"p04", "p05", "p06", "p07", "p08"}) {
    const ProgramRun run = runProgram(dataPath(std::string("patterns/") + pattern + ".dat"));
    ASSERT_EQ(run.exitStatus, 0) << pattern;
    EXPECT_NE(run.condensed.find("\n Set KS=0 and THS=0 to check the solution.... \n and run KAVRI once more. \n"),
              std::string::npos)
        << pattern;
    const std::size_t first = run.condensed.find(" Figure of merit required=   10\n");
    ASSERT_NE(first, std::string::npos) << pattern;
    EXPECT_NE(run.condensed.find(" Figure of merit required=", first + 1), std::string::npos)
        << pattern << ": no second reading with MERIT raised";
  }
}

}  // namespace
}  // namespace kavri::e2e
