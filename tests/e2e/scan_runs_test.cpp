// `kavri index` and `kavri peaks` on measured scans: the published cell from the instrument's file, the peak list, the picture, the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/program_run.h"
#include "support/json_schema_check.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

nlohmann::json truthOf(const std::string& scan) {
  return nlohmann::json::parse(readFile(dataPath("scans/truth.json")))[scan];
}

std::string copied(const std::string& folder, const std::string& scan) {
  fs::copy_file(dataPath("scans/" + scan), folder + "/" + scan);
  return scan;
}

std::string waveOption(const nlohmann::json& truth) {
  char text[64];
  std::snprintf(text, sizeof text, " --wave %.7g", truth["wavelength"].get<double>());
  return text;
}

ReportedCell cellOf(const nlohmann::json& cell) {
  return {cell["a"].get<float>(),     cell["b"].get<float>(),    cell["c"].get<float>(),
          cell["alpha"].get<float>(), cell["beta"].get<float>(), cell["gamma"].get<float>()};
}

// The candidate of the published lattice and cell (edges to 0.02 Å, volume to 0.5 %), or -1.
int rankOfTruth(const nlohmann::json& result, const nlohmann::json& truth) {
  const char centring = truth["lattice"].get<std::string>()[0];
  for (const nlohmann::json& c : result["candidates"]) {
    const std::string lattice = c["lattice"];
    if (c["system"] != truth["crystal_system"] || lattice.back() != centring) continue;
    if (sameEdges(cellOf(c["cell"]), cellOf(truth), 0.02f)) return c["rank"].get<int>();
  }
  return -1;
}

// Each measured scan gives its published cell first, past its own snare:
// LaB6 scanned to 70° (eight lines, which an orthorhombic cell of a third of
// the volume indexes as well), yttria (where a primitive cubic cell of half
// the volume leaves lines unindexed), lead sulphate (100 lines to 160°) and
// hydrochlorothiazide (a synchrotron scan whose monoclinic cell the search
// finds in another setting than the conventional one, refined with a zero
// and a displacement of opposite signs).
const char* const measuredScans[] = {"PBSO4.XRA", "CPD-Y2O3.PRN", "Tutorial_01.xye", "LaB6_Jan2018.raw"};

TEST(ScanRuns, EachMeasuredScanGivesItsPublishedCell) {
  const auto schema = testing::JsonSchemaCheck::fromFile(KAVRI_DOCS "/index-result.schema.json");
  for (const char* scan : measuredScans) {
    SCOPED_TRACE(scan);
    const std::string folder = freshDirectory();
    const nlohmann::json truth = truthOf(scan);
    const std::string name = fs::path(scan).stem().string();
    const RawRun run = runRawIn(folder, "", "index " + copied(folder, scan) + waveOption(truth) + " --out out", 600);
    ASSERT_EQ(run.exitStatus, 0) << run.console;
    EXPECT_NE(run.console.find("note: taken as a scan"), std::string::npos) << run.console;
    const nlohmann::json result = nlohmann::json::parse(readFile(folder + "/out/" + name + ".json"));
    EXPECT_TRUE(schema.errorsOf(result).empty());
    EXPECT_EQ(rankOfTruth(result, truth), 1) << result["candidates"][0].dump();
    ASSERT_TRUE(result.contains("peaks"));
    EXPECT_GE(result["peaks"].size(), 8u);
    EXPECT_TRUE(fs::exists(folder + "/out/" + name + ".peaks.csv"));
    const std::string svg = readFile(folder + "/out/" + name + ".svg");
    for (const char* part : {"measured scan", "background", "fitted profile", "measured − fitted"}) {
      EXPECT_NE(svg.find(part), std::string::npos) << part;
    }
    fs::remove_all(folder);
  }
}

// The true Kα1 positions and areas of a simulated scan as a CSV peak list.
std::string truePeakList(const std::string& scan) {
  std::istringstream in(readFile(dataPath("scans-simulated/" + scan + ".truth.csv")));
  std::string list = "2theta,area\n";
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("two_theta", 0) == 0) continue;
    const std::size_t second = line.find(',', line.find(',') + 1);
    list += line.substr(0, second) + "\n";
  }
  return list;
}

nlohmann::json bestOf(const std::string& folder, const std::string& arguments, const std::string& json) {
  const RawRun run = runRawIn(folder, "", arguments, 600);
  EXPECT_EQ(run.exitStatus, 0) << run.console;
  const nlohmann::json result = nlohmann::json::parse(readFile(folder + "/" + json));
  return result["candidates"].empty() ? nlohmann::json() : result["candidates"][0];
}

// Every simulated scan gives the best cell of its true lines (with the
// generator's extra weak and overlapping ones), as .xy (√counts) and as
// .xye (its e.s.d. column).
TEST(ScanRuns, SimulatedScanGivesTheBestCellOfItsTruePeakList) {
  const std::string folder = freshDirectory();
  for (const char* scan : {"p02", "p04", "p04-no-ka2", "p07", "p09", "p12"}) {
    SCOPED_TRACE(scan);
    const std::string name(scan);
    std::ofstream(folder + "/" + name + "-true.csv") << truePeakList(name);
    const nlohmann::json truth = bestOf(folder, "index " + name + "-true.csv --out out", "out/" + name + "-true.json");
    ASSERT_FALSE(truth.is_null());
    const std::string noKa2 = name.find("no-ka2") != std::string::npos ? " --no-ka2" : "";
    for (const char* extension : {".xy", ".xye"}) {
      SCOPED_TRACE(extension);
      fs::copy_file(dataPath("scans-simulated/" + name + extension), folder + "/" + name + extension,
                    fs::copy_options::overwrite_existing);
      const nlohmann::json best =
          bestOf(folder, "index " + name + extension + noKa2 + " --out out", "out/" + name + ".json");
      ASSERT_FALSE(best.is_null());
      EXPECT_EQ(best["lattice"], truth["lattice"]);
      EXPECT_TRUE(sameEdges(cellOf(best["cell"]), cellOf(truth["cell"]), 0.002f)) << best["cell"] << truth["cell"];
    }
  }
  fs::remove_all(folder);
}

TEST(ScanRuns, PeaksCommandWritesAPeakListThatIndexesAsTheScanDoes) {
  const std::string folder = freshDirectory();
  const RawRun peaks = runRawIn(folder, "", "peaks " + copied(folder, "CPD-Y2O3.PRN") + " --out out", 120);
  ASSERT_EQ(peaks.exitStatus, 0) << peaks.console;
  EXPECT_NE(peaks.console.find("Peak list written to out/CPD-Y2O3.peaks.csv"), std::string::npos) << peaks.console;
  EXPECT_FALSE(fs::exists(folder + "/out/CPD-Y2O3.json"));  // the peak list alone
  const std::string csv = readFile(folder + "/out/CPD-Y2O3.peaks.csv");
  EXPECT_NE(csv.find("2theta,esd,area,height,fwhm,flag\n"), std::string::npos);
  const RawRun scan = runRawIn(folder, "", "index CPD-Y2O3.PRN --out again", 600);
  const RawRun list = runRawIn(folder, "", "index out/CPD-Y2O3.peaks.csv --out again", 600);
  ASSERT_EQ(scan.exitStatus, 0) << scan.console;
  ASSERT_EQ(list.exitStatus, 0) << list.console;
  EXPECT_NE(list.console.find("a CSV table"), std::string::npos) << list.console;
  // The same peaks, so the same candidates in the same order.
  const nlohmann::json fromScan = nlohmann::json::parse(readFile(folder + "/again/CPD-Y2O3.json"));
  const nlohmann::json fromList = nlohmann::json::parse(readFile(folder + "/again/CPD-Y2O3.peaks.json"));
  ASSERT_FALSE(fromScan["candidates"].empty());
  ASSERT_EQ(fromScan["candidates"].size(), fromList["candidates"].size());
  for (std::size_t i = 0; i < fromScan["candidates"].size(); ++i) {
    EXPECT_TRUE(sameEdges(cellOf(fromScan["candidates"][i]["cell"]), cellOf(fromList["candidates"][i]["cell"]), 0.001f));
  }
  EXPECT_GE(rankOfTruth(fromList, truthOf("CPD-Y2O3.PRN")), 1);
  fs::remove_all(folder);
}

TEST(ScanRuns, MalformedAndMislabelledInputIsRefusedNamingTheFile) {
  const std::string folder = freshDirectory();
  const std::string raw = readFile(dataPath("scans/LaB6_Jan2018.raw"));
  std::ofstream(folder + "/half.raw", std::ios::binary) << raw.substr(0, raw.size() / 2);
  std::ofstream(folder + "/empty.xrdml") << "<?xml version=\"1.0\"?>\n<xrdMeasurements/>\n";
  fs::copy_file(dataPath("peak-lists/rutile-header.txt"), folder + "/rutile.txt");
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"index half.raw", 1, "kavri index: half.raw: not a readable bruker_raw file"},
      {"index empty.xrdml", 1, "kavri index: empty.xrdml:"},
      {"peaks half.raw", 1, "kavri peaks: half.raw: not a readable bruker_raw file"},
      {"index rutile.txt --scan", 1, "kavri index: rutile.txt: a scan of 10 points"},
      {"index rutile.txt --scan --peaks", 2, "--scan and --peaks exclude each other"},
      {"peaks", 2, "kavri peaks: no scan given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RawRun run = runRawIn(folder, "", c.arguments, 120);
    EXPECT_EQ(run.exitStatus, c.status);
    EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kavri::e2e
