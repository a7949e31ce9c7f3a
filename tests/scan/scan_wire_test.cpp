// A scan through the text the reader program hands to kavri: the same points, e.s.d.s and header, to the last digit.
#include <gtest/gtest.h>

#include <string>

#include "input/input_file.h"
#include "scan/scan_wire.h"

namespace kavri::scan {
namespace {

MeasuredScan sampleScan() {
  MeasuredScan scan;
  scan.format = "bruker_raw";
  scan.title = "LaB6\nline two";
  scan.twoTheta = {10.0, 10.02, 10.04000000000000001};
  scan.counts = {101.0, 1.0 / 3.0, 0.0};
  scan.countsArePoissonian = false;
  scan.radiation.alpha1 = 1.5405929;
  scan.radiation.alpha2 = 1.5444274;
  scan.radiation.ratio21 = 0.5;
  scan.radiation.anode = "Cu";
  scan.radiation.alpha2Stripped = false;
  scan.radiation.source = "the RAW header";
  scan.notes = {"a note"};
  return scan;
}

TEST(ScanWire, RoundTripKeepsEveryValue) {
  const MeasuredScan in = sampleScan();
  const MeasuredScan out = scanOfWireText("x.raw", wireTextOf(in));
  EXPECT_EQ(out.sourceFile, "x.raw");
  EXPECT_EQ(out.format, in.format);
  EXPECT_EQ(out.title, "LaB6 line two");
  EXPECT_EQ(out.twoTheta, in.twoTheta);
  EXPECT_EQ(out.counts, in.counts);
  EXPECT_TRUE(out.sigma.empty());
  EXPECT_FALSE(out.countsArePoissonian);
  EXPECT_EQ(out.radiation.alpha1, in.radiation.alpha1);
  EXPECT_EQ(out.radiation.alpha2, in.radiation.alpha2);
  EXPECT_EQ(out.radiation.ratio21, in.radiation.ratio21);
  EXPECT_FALSE(out.radiation.beta.has_value());
  EXPECT_EQ(out.radiation.anode, "Cu");
  EXPECT_EQ(out.radiation.alpha2Stripped, std::optional<bool>(false));
  EXPECT_EQ(out.radiation.source, in.radiation.source);
  EXPECT_EQ(out.notes, in.notes);
}

TEST(ScanWire, KeepsTheEsdColumn) {
  MeasuredScan in = sampleScan();
  in.sigma = {10.0, 0.5, 1e-300};
  EXPECT_EQ(scanOfWireText("x", wireTextOf(in)).sigma, in.sigma);
}

// A reader that died part way leaves text that is not whole: refused, never half a scan.
TEST(ScanWire, ATruncatedAnswerIsRefused) {
  const std::string text = wireTextOf(sampleScan());
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, text.find("points"), text.size() - 5, text.size() - 4}) {
    EXPECT_THROW(scanOfWireText("x", text.substr(0, cut)), input::InputError) << cut;
  }
}

}  // namespace
}  // namespace kavri::scan
