// Malformed, truncated and mislabelled scans: each refused with a message that names the file and what is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "input/input_file.h"
#include "scan/scan_file.h"
#include "scan_fixtures.h"

namespace kavri::scan {
namespace {

using testing::writeFile;
using testing::zipOf;

// Feeds readScan damaged or mislabelled files and checks the error it throws. The helpers make the
// bytes: fileBytes loads a real scan to cut short, columns writes two-column text with a chosen
// count per point, and scrambled with halfOf gives a broken archive. The test writes each entry of
// its table under the entry's name, then compares the error's file and looks for the expected
// words in its message.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The count comes from a plain function pointer, so a lambda passed here cannot capture anything.
std::string columns(int points, double step, double (*count)(int)) {
  std::string text;
  for (int i = 0; i < points; ++i) text += std::to_string(10.0 + step * i) + " " + std::to_string(count(i)) + "\n";
  return text;
}

// Text that does not compress, so that half an archive of it is half its member.
std::string scrambled(std::size_t size) {
  std::string text;
  unsigned state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    // The fixed seed gives the same text in every run, and unsigned arithmetic wraps without harm.
    // The letter is taken from the high bits because the low bits of such a generator repeat after
    // short cycles.
    state = state * 1103515245u + 12345u;
    text.push_back(static_cast<char>('a' + (state >> 16) % 26));
  }
  return text;
}

// A zip archive keeps its directory of members at the end, so the first half has lost it.
std::string halfOf(const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }

struct Refusal {
  const char* name;
  std::string bytes;
  const char* reason;  // a part of the message
};

TEST(ScanRefusals, EachFaultIsNamedWithTheFile) {
  const std::string raw = fileBytes(std::string(KAVRI_TEST_DATA) + "/scans/LaB6_Jan2018.raw");
  std::string nonMonotonic = columns(100, 0.02, [](int) { return 100.0; });
  // The 100 points before this one end at 11.98, so 10.5 steps back and is reported as point 101.
  nonMonotonic += "10.5 100\n";
  // Positions in messages count from 1: index 40 is point 41, at 10.0 + 0.02 * 40 = 10.8. The
  // binary entry passes its length of 12 because the bytes include a zero, where a plain literal
  // would end.
  const Refusal refusals[] = {
      {"half.raw", raw.substr(0, raw.size() / 2), "bruker_raw"},
      {"header-only.raw", raw.substr(0, 700), "bruker_raw"},
      {"empty.xrdml", "<?xml version=\"1.0\"?>\n<xrdMeasurements xmlns=\"http://www.xrdml.com/XRDMeasurement/1.5\">"
                      "<xrdMeasurement/></xrdMeasurements>\n", "xrdml"},
      {"other.xml", "<?xml version=\"1.0\"?>\n<library><book/></library>\n", "XML file"},
      {"no-scan.zip", zipOf({{"notes.txt", "nothing here"}}), "no scan in it"},
      {"no-data.brml", zipOf({{"Experiment0/RawData0.xml", "<RawData><DataRoutes/></RawData>"}}), "no <Datum>"},
      {"broken.brml", zipOf({{"Experiment0/RawData0.xml", "<RawData><Datum>1,2,3"}}), "not well-formed XML"},
      {"cut.brml", halfOf(zipOf({{"Experiment0/RawData0.xml", scrambled(20000)}})), "zip archive"},
      {"negative.xy", columns(100, 0.02, [](int i) { return i == 40 ? -5.0 : 100.0; }), "point 41 (2θ 10.8000): negative counts"},
      {"backwards.xy", nonMonotonic, "point 101 (2θ 10.5000): the 2θ axis is not increasing"},
      {"nan.xy", columns(100, 0.02, [](int) { return 100.0; }) + "12.1 nan\n", "expected numbers (2θ, counts)"},
      {"short.gsa", "title\nBANK 1 1000 100 CONST 1000 2 0 0 STD\n     100     100\n", "announces 1000 points"},
      {"tof.gsa", "title\nBANK 1 1000 100 RALF 1000 2 0 0 ALT\n", "time-of-flight"},
      {"few.xy", columns(5, 0.02, [](int) { return 1.0; }), "a scan of 5 points"},
      {"empty.xy", "", "empty"},
      {"binary.bin", std::string("\x01\x02\x00\x7f garbage", 12), "binary file"},
      {"no-points.ras", "*RAS_DATA_START\n*RAS_INT_START\n*RAS_INT_END\n", "no points"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const std::string path = writeFile(r.name, r.bytes);
    try {
      readScan(path);
      // Reached only if the reader accepted the file. An exception of another type is not caught
      // below and fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const input::InputError& error) {
      EXPECT_EQ(error.file(), path);
      EXPECT_NE(std::string(error.what()).find(r.reason), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace kavri::scan
