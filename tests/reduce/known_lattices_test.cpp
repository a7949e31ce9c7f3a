// The reduced primitive cells of the bundled patterns classify to their known Bravais lattices.
#include "reduce/reduce_cell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kavri {
namespace {

struct KnownCell {
  std::string name, system, centring;
  float conventional[6];
  float reduced[6];
};

// true_cells.txt: name, system, lattice letter, the conventional cell, the reduced primitive cell.
std::vector<KnownCell> readKnownCells() {
  std::ifstream in(std::string(KAVRI_TEST_DATA) + "/patterns/true_cells.txt");
  std::vector<KnownCell> cells;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    KnownCell k;
    fields >> k.name >> k.system >> k.centring;
    for (float& v : k.conventional) fields >> v;
    for (float& v : k.reduced) fields >> v;
    if (fields) cells.push_back(k);
  }
  return cells;
}

std::string latticeLine(const KnownCell& k) {
  if (k.system == "hexagonal" && k.centring == "R") return "      Rhombohedral R";
  std::string system = k.system;
  system[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(system[0])));
  return "      " + system + " " + k.centring;
}

std::string lineAfterConventionalHeading(const std::string& text) {
  const std::string heading = "       *** Conventional cell  (Metric symmetry) *** \n";
  const size_t at = text.find(heading);
  if (at == std::string::npos) return "";
  const size_t start = at + heading.size();
  return text.substr(start, text.find('\n', start) - start);
}

TEST(KnownLattices, ReducedPrimitiveCellGivesTheLatticeAndConventionalEdges) {
  const std::vector<KnownCell> cells = readKnownCells();
  ASSERT_EQ(cells.size(), 15u);
  for (const KnownCell& k : cells) {
    SCOPED_TRACE(k.name);
    std::istringstream keyboard;
    std::ostringstream console, longOutput, condensed;
    CellParameters cell{k.reduced[0], k.reduced[1], k.reduced[2],
                        k.reduced[3], k.reduced[4], k.reduced[5], 0.0f};
    {
      ReportStreams streams(keyboard, console);
      streams.attachLongOutput(longOutput);
      streams.attachCondensed(condensed);
      reduceCell(streams, cell);
      streams.closeAll();
    }
    EXPECT_EQ(lineAfterConventionalHeading(longOutput.str()), latticeLine(k));
    // The axes may come in another order than in the table, the edges not.
    float found[3] = {cell.a, cell.b, cell.c};
    float known[3] = {k.conventional[0], k.conventional[1], k.conventional[2]};
    std::sort(found, found + 3);
    std::sort(known, known + 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(found[i], known[i], 0.001f) << "edge " << i;
  }
}

}  // namespace
}  // namespace kavri
