// Output regression guard: a full default run on every bundled pattern writes
// exactly the reviewed reference files. An intended change of the reports
// updates them (tests/data/reference/regenerate.sh) in the same commit.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

class ReferenceOutput : public testing::TestWithParam<std::string> {};

// The first line where two texts differ, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::size_t line = 1, start = 0;
  for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    if (expected[i] != actual[i]) {
      const std::size_t endExpected = expected.find('\n', i);
      const std::size_t endActual = actual.find('\n', i);
      return "line " + std::to_string(line) + ":\n  expected: " + expected.substr(start, endExpected - start) +
             "\n  actual:   " + actual.substr(start, endActual - start);
    }
    if (expected[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  return "one output is a prefix of the other (lengths " + std::to_string(expected.size()) + " and " +
         std::to_string(actual.size()) + ")";
}

TEST_P(ReferenceOutput, BothOutputFilesAreUnchanged) {
  const ProgramRun run = runProgram(dataPath("patterns/" + GetParam() + ".dat"), true);
  ASSERT_EQ(run.exitStatus, 0) << run.console;
  const std::string longReference = readFile(dataPath("reference/" + GetParam() + ".long"));
  const std::string condensedReference = readFile(dataPath("reference/" + GetParam() + ".short"));
  ASSERT_FALSE(longReference.empty());
  EXPECT_TRUE(run.longOutput == longReference)
      << "long output of " << GetParam() << " changed at " << firstDifference(longReference, run.longOutput);
  EXPECT_TRUE(run.condensed == condensedReference)
      << "condensed output of " << GetParam() << " changed at " << firstDifference(condensedReference, run.condensed);
}

INSTANTIATE_TEST_SUITE_P(Patterns, ReferenceOutput,
                         testing::Values("p01", "p02", "p03", "p04", "p05", "p06", "p07", "p08", "p09",
                                         "p10", "p11", "p12", "p13", "p14", "p15"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace kavri::e2e
