// Runs the built program as a user would and reads back what it wrote.
#include "e2e/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kavri::e2e {
namespace fs = std::filesystem;

// Starts the built binary through the shell, collects its exit status, console and output files,
// and turns the condensed output into cells that tests can compare. Input files are written and
// closed before the command starts, and results are read once it has ended. runRawIn and runRaw
// leave the directory for the caller, while runProgramOnText deletes its own after reading. The
// cell readers depend on fixed headings and line distances in the output, so a change of its
// layout must be followed here. A file that cannot be opened reads as empty text.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string dataPath(const std::string& name) { return std::string(KAVRI_TEST_DATA) + "/" + name; }

std::string freshDirectory() {
  // mkdtemp overwrites the six X's in place, so it needs a writable string and not a constant.
  std::string pattern = (fs::temp_directory_path() / "kavri-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return fs::temp_directory_path().string();
  return pattern;
}

namespace {

// Follows the shell's convention of 128 plus the signal number: a run killed at its time limit by
// signal 9 gives 137, whether the shell reports it or dies of it. -1 means that no command could
// be started.
int decodeStatus(int status) {
  if (status == -1) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

RawRun runRawIn(const std::string& directory, const std::string& standardInput, const std::string& arguments,
                int timeoutSeconds) {
  RawRun run;
  run.directory = directory;
  { std::ofstream(run.directory + "/stdin.txt", std::ios::binary) << standardInput; }
  // The arguments stay unquoted so that the shell splits them and honours quotes inside them. The
  // file names after the redirections are relative to the directory entered by cd.
  const std::string command = "cd '" + run.directory + "' && timeout -s KILL " +
                              std::to_string(timeoutSeconds) + " '" + KAVRI_BINARY + "' " + arguments +
                              " < stdin.txt > console.txt 2>&1";
  run.exitStatus = decodeStatus(std::system(command.c_str()));
  run.console = readFile(run.directory + "/console.txt");
  return run;
}

// The fresh directory is not removed; the caller finds it in the result's directory field.
RawRun runRaw(const std::string& standardInput, const std::string& arguments, int timeoutSeconds) {
  return runRawIn(freshDirectory(), standardInput, arguments, timeoutSeconds);
}

ProgramRun runProgramOnText(const std::string& dataText, bool asArguments, int timeoutSeconds) {
  const std::string directory = freshDirectory();
  { std::ofstream(directory + "/data.dat", std::ios::binary) << dataText; }
  // The order is that of the program's prompts and arguments alike: data, long output, condensed
  // output.
  const std::string names = "data.dat\nrun.long\nrun.short\n";
  const std::string command =
      "cd '" + directory + "' && timeout -s KILL " + std::to_string(timeoutSeconds) + " '" + KAVRI_BINARY +
      "'" + (asArguments ? " data.dat run.long run.short < /dev/null" : " < names.txt") + " > console.txt 2>&1";
  { std::ofstream(directory + "/names.txt") << names; }
  ProgramRun run;
  run.exitStatus = decodeStatus(std::system(command.c_str()));
  run.console = readFile(directory + "/console.txt");
  run.longOutput = readFile(directory + "/run.long");
  run.condensed = readFile(directory + "/run.short");
  // With an error code, a failed clean-up does not throw and lose the results already read.
  std::error_code ignored;
  fs::remove_all(directory, ignored);
  return run;
}

ProgramRun runProgram(const std::string& dataFile, bool asArguments, int timeoutSeconds) {
  return runProgramOnText(readFile(dataFile), asArguments, timeoutSeconds);
}

namespace {

// Blank lines are kept, since the readers below count lines from a heading. A final newline adds
// no empty line: "a\n\nb\n" gives three.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// "   A =  4.156920  0.000100 A  alpha = 90.000000  0.000000 deg"
bool parseRefinedRow(const std::string& line, const char* edge, const char* angle, float& e, float& a) {
  // A blank in a scanf pattern matches any run of blanks, so column widths do not matter. %*f
  // skips the edge's error without counting it, hence 2 for a full match; the sample row gives
  // 4.156920 and 90.
  const std::string pattern = std::string(" ") + edge + " =%f %*f A " + angle + " =%f";
  return std::sscanf(line.c_str(), pattern.c_str(), &e, &a) == 2;
}

}  // namespace

// A refined cell counts only once the common-factor line follows it. Each new A row replaces the
// block before it, so of two refinements in a row only the second is kept, and clearing haveBlock
// stops one block from being added twice.
std::vector<ReportedCell> acceptedSolutions(const std::string& condensed) {
  const std::vector<std::string> lines = splitLines(condensed);
  std::vector<ReportedCell> cells;
  bool haveBlock = false;
  ReportedCell current;
  for (size_t i = 0; i < lines.size(); ++i) {
    float e, a;
    if (parseRefinedRow(lines[i], " A", " alpha", e, a) && i + 2 < lines.size()) {
      current = {};
      current.a = e;
      current.alpha = a;
      haveBlock = parseRefinedRow(lines[i + 1], " B", "  beta", current.b, current.beta) &&
                  parseRefinedRow(lines[i + 2], " C", " gamma", current.c, current.gamma);
    } else if (haveBlock && lines[i].find(" Any common factor in the quadratic forms ? ?") != std::string::npos) {
      cells.push_back(current);
      haveBlock = false;
    }
  }
  return cells;
}

std::vector<ReportedCell> conventionalCells(const std::string& condensed) {
  const std::vector<std::string> lines = splitLines(condensed);
  std::vector<ReportedCell> cells;
  // The heading is at i and the angles at i + 3, so the bound keeps all four lines inside the
  // text. A block counts only if all six numbers are read.
  for (size_t i = 0; i + 3 < lines.size(); ++i) {
    if (lines[i].find("*** Conventional cell  (Metric symmetry) ***") == std::string::npos) continue;
    // The lattice label line comes first, then the edges and the angles.
    ReportedCell cell;
    if (std::sscanf(lines[i + 2].c_str(), " A=%f B=%f C=%f", &cell.a, &cell.b, &cell.c) == 3 &&
        std::sscanf(lines[i + 3].c_str(), " ALFA=%f BETA=%f GAMMA=%f", &cell.alpha, &cell.beta, &cell.gamma) == 3) {
      cells.push_back(cell);
    }
  }
  return cells;
}

std::vector<ReportedCell> reducedCells(const std::string& condensed) {
  const std::vector<std::string> lines = splitLines(condensed);
  std::vector<ReportedCell> cells;
  // No label line here: edges and angles follow the heading directly, one line earlier than for
  // the conventional cell.
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i].find("*** Reduced cell ***") == std::string::npos) continue;
    ReportedCell cell;
    if (std::sscanf(lines[i + 1].c_str(), " A=%f B=%f C=%f", &cell.a, &cell.b, &cell.c) == 3 &&
        std::sscanf(lines[i + 2].c_str(), " ALFA=%f BETA=%f GAMMA=%f", &cell.alpha, &cell.beta, &cell.gamma) == 3) {
      cells.push_back(cell);
    }
  }
  return cells;
}

std::vector<TrueCell> trueCells() {
  std::vector<TrueCell> cells;
  for (const std::string& line : splitLines(readFile(dataPath("patterns/true_cells.txt")))) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    TrueCell t;
    ReportedCell& c = t.conventional;
    ReportedCell& r = t.reducedPrimitive;
    in >> t.name >> t.system >> t.lattice >> c.a >> c.b >> c.c >> c.alpha >> c.beta >> c.gamma >> r.a >> r.b >>
        r.c >> r.alpha >> r.beta >> r.gamma;
    cells.push_back(t);
  }
  return cells;
}

// The general triclinic formula: with gamma 120 and the other angles 90 the root is 0.75, so the
// volume is 0.866 abc. The clamp gives 0 instead of NaN for angles that no cell can have.
float cellVolume(const ReportedCell& cell) {
  const float rad = 0.0174532925f;
  const float ca = std::cos(cell.alpha * rad), cb = std::cos(cell.beta * rad), cg = std::cos(cell.gamma * rad);
  const float root = 1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg;
  return cell.a * cell.b * cell.c * std::sqrt(std::max(root, 0.0f));
}

// Edges are sorted, so the naming of the axes does not matter. Each may differ by the tolerance or
// 0.05 % of its length, whichever is larger: at 20 the relative part is 0.01. Angles are compared
// only through the volume, within 0.5 %, so beta 80 and 100 with the others at 90 count as equal.
bool sameEdges(const ReportedCell& found, const ReportedCell& expected, float tolerance) {
  float f[3] = {found.a, found.b, found.c};
  float e[3] = {expected.a, expected.b, expected.c};
  std::sort(f, f + 3);
  std::sort(e, e + 3);
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(f[i] - e[i]) > std::max(tolerance, 0.0005f * e[i])) return false;
  }
  const float v = cellVolume(expected);
  return std::fabs(cellVolume(found) - v) <= 0.005f * v;
}

}  // namespace kavri::e2e
