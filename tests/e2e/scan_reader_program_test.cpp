// The scan formats that need shared libraries reach kavri through its reader program: found beside it, or refused clearly without it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

struct Console {
  int status = -1;
  std::string text;
};

Console runIn(const fs::path& folder, const std::string& command) {
  const std::string full = "cd '" + folder.string() + "' && " + command + " > console.txt 2>&1";
  const int raw = std::system(full.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile((folder / "console.txt").string())};
}

// A Bruker RAW file, read by xylib in the reader program, indexes as any scan.
TEST(ScanReaderProgram, ABinaryScanIsReadThroughTheReader) {
  const fs::path folder = freshDirectory();
  fs::copy_file(dataPath("scans/LaB6_Jan2018.raw"), folder / "LaB6.raw");
  const Console run = runIn(folder, std::string("'") + KAVRI_BINARY + "' index LaB6.raw --out out");
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.text.find("a Bruker RAW scan"), std::string::npos) << run.text;
  EXPECT_TRUE(fs::exists(folder / "out" / "LaB6.json"));
  fs::remove_all(folder);
}

// kavri copied alone, without its reader: the RAW file is refused with the
// reason, a peak list and a text scan still index.
TEST(ScanReaderProgram, WithoutTheReaderSuchAFileIsRefusedByName) {
  const fs::path folder = freshDirectory();
  fs::copy_file(KAVRI_BINARY, folder / "kavri");
  fs::copy_file(dataPath("scans/LaB6_Jan2018.raw"), folder / "LaB6.raw");
  fs::copy_file(dataPath("scans/CPD-Y2O3.PRN"), folder / "yttria.prn");
  const Console raw = runIn(folder, "./kavri index LaB6.raw --out out");
  EXPECT_EQ(raw.status, 1) << raw.text;
  EXPECT_NE(raw.text.find("kavri index: LaB6.raw: this scan format is read by kavri-read-scan, which is not installed"),
            std::string::npos)
      << raw.text;
  const Console text = runIn(folder, "./kavri index yttria.prn --out out");
  EXPECT_EQ(text.status, 0) << text.text;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kavri::e2e
