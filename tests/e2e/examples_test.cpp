// Every bundled example, run as a user would, finds the true cell its README gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

struct ExampleCase {
  std::string file;
  std::string system;
  ReportedCell cell;
};

// The rows "| file | compound | system | lattice | a b c alpha beta gamma |".
std::vector<ExampleCase> examplesFromReadme() {
  std::vector<ExampleCase> cases;
  std::istringstream readme(readFile(std::string(KAVRI_EXAMPLES) + "/README.md"));
  std::string line;
  while (std::getline(readme, line)) {
    if (line.rfind("| ", 0) != 0 || line.find(".dat") == std::string::npos) continue;
    std::vector<std::string> cells;
    std::istringstream row(line.substr(1));
    std::string cell;
    while (std::getline(row, cell, '|')) cells.push_back(cell);
    if (cells.size() < 5) continue;
    ExampleCase example;
    std::istringstream(cells[0]) >> example.file;
    std::istringstream(cells[2]) >> example.system;
    std::istringstream values(cells[4]);
    ReportedCell& c = example.cell;
    values >> c.a >> c.b >> c.c >> c.alpha >> c.beta >> c.gamma;
    cases.push_back(example);
  }
  return cases;
}

TEST(Examples, EveryExampleFindsItsTrueCell) {
  const std::vector<ExampleCase> cases = examplesFromReadme();
  ASSERT_EQ(cases.size(), 6u) << "one example per crystal system";
  for (const ExampleCase& example : cases) {
    const ProgramRun run = runProgram(std::string(KAVRI_EXAMPLES) + "/" + example.file, true);
    EXPECT_EQ(run.exitStatus, 0) << example.file;
    bool found = false;
    for (const ReportedCell& cell : acceptedSolutions(run.condensed)) {
      found = found || sameEdges(cell, example.cell, 0.003f);
    }
    if (example.system == "monoclinic" || example.system == "triclinic") {
      // A low-symmetry cell may come out in another setting: its conventional
      // cell by metric symmetry has the same edges and volume.
      for (const ReportedCell& cell : conventionalCells(run.condensed)) {
        found = found || sameEdges(cell, example.cell, 0.02f);
      }
    }
    EXPECT_TRUE(found) << example.file << ": the true cell is not among the solutions";
  }
}

}  // namespace
}  // namespace kavri::e2e
