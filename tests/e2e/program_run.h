// Runs the built program as a user would and reads back what it wrote.
#pragma once

#include <string>
#include <vector>

namespace kavri::e2e {

struct ProgramRun {
  int exitStatus = -1;
  std::string console;
  std::string longOutput;
  std::string condensed;
};

// Runs the program in a fresh directory on a copy of dataFile, answering the
// three prompts on standard input (or passing the names as arguments when
// asArguments is set). The run is killed after timeoutSeconds.
ProgramRun runProgram(const std::string& dataFile, bool asArguments = false, int timeoutSeconds = 300);

// The same on a data set given as text.
ProgramRun runProgramOnText(const std::string& dataText, bool asArguments = false,
                            int timeoutSeconds = 300);

// Runs the program with the given standard input and arguments in a fresh
// directory that holds the given files; returns what it printed and left.
struct RawRun {
  int exitStatus = -1;
  std::string console;
  std::string directory;
};
RawRun runRaw(const std::string& standardInput, const std::string& arguments, int timeoutSeconds = 60);
// The same in a folder of the caller's (made with freshDirectory, say).
RawRun runRawIn(const std::string& directory, const std::string& standardInput, const std::string& arguments,
                int timeoutSeconds = 60);
// A new empty folder under the temporary directory.
std::string freshDirectory();

std::string readFile(const std::string& path);
std::string dataPath(const std::string& name);

// A cell as reported: the refined cell block of an accepted solution, or a reduced cell.
struct ReportedCell {
  float a = 0, b = 0, c = 0, alpha = 0, beta = 0, gamma = 0;
};

// Refined cells that the condensed output announces as solutions (the block
// followed by the note on common factors).
std::vector<ReportedCell> acceptedSolutions(const std::string& condensed);

// Cells written after the heading " *** Conventional cell  (Metric symmetry) *** ".
std::vector<ReportedCell> conventionalCells(const std::string& condensed);

// Cells written after the heading " *** Reduced cell *** ".
std::vector<ReportedCell> reducedCells(const std::string& condensed);

struct TrueCell {
  std::string name, system, lattice;
  ReportedCell conventional;
  ReportedCell reducedPrimitive;
};
std::vector<TrueCell> trueCells();

// Whether two cells describe the same lattice metric: edges sorted and
// compared within max(0.05 %, tolerance Å), and volumes within 0.5 %.
bool sameEdges(const ReportedCell& found, const ReportedCell& expected, float tolerance);
float cellVolume(const ReportedCell& cell);

}  // namespace kavri::e2e
