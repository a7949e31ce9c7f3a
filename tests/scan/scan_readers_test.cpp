// Every scan format kavri reads, from files the test writes: the points, the radiation, the format named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "input/input_file.h"
#include "scan/scan_file.h"
#include "scan_fixtures.h"

namespace kavri::scan {
namespace {

using testing::countAt;
using testing::stepsFrom;
using testing::writeFile;
using testing::zipOf;

// Writes one known pattern in many file formats and checks that the readers recover it. Each text
// builder below walks the shared axis and takes its counts from countAt, so both serve as the
// truth for every format in the table. formatCases pairs the bytes with what must be read back,
// and two tests loop over it: one writes each file and calls readScan, the other hands name and
// bytes straight to tellScanFromPeakList. The remaining tests cover peak lists, a falling axis, a
// header about stripped Kα2 and a measured RAW file. A change to the axis must be carried into the
// headers that spell out its start, step, end or point count.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// 2θ from 10° in steps of 0.02°, 1500 points.
const std::vector<double> axis = stepsFrom(10.0, 0.02, 1500);

// countAt returns whole numbers, so printing without decimals loses nothing; the first row is
// 10.000 and 220.
std::string xyText(const std::string& header, const char* separator) {
  std::string text = header;
  for (double x : axis) text += fixed(x, 3) + separator + fixed(countAt(x), 0) + "\n";
  return text;
}

// The bare number on the first line is the wavelength, not a data point. Dividing by 7 makes the
// counts fractional: 220 becomes 31.429 with an e.s.d. of 2.119, and the table expects the counts
// back at a scale of 1/7.
std::string xyeText() {
  std::string text = "1.1294\n";
  for (double x : axis) text += fixed(x, 3) + " " + fixed(countAt(x) / 7.0, 3) + " " + fixed(std::sqrt(countAt(x)) / 7.0, 3) + "\n";
  return text;
}

std::string replaced(std::string text) {
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

std::string decimalCommaText() {
  std::string text = "2Theta;Counts\n";
  // The semicolon separates the columns because the comma is now the decimal mark, as in
  // 10,000;220. Only the angle needs the swap, since the counts have no decimals.
  for (double x : axis) text += replaced(fixed(x, 3)) + ";" + fixed(countAt(x), 0) + "\n";
  return text;
}

// Pairs along the line, five to a line, old Macintosh line ends.
std::string pairsText() {
  std::string text;
  for (std::size_t i = 0; i < axis.size(); ++i) {
    text += "  " + fixed(axis[i], 3) + "  " + fixed(countAt(axis[i]), 0);
    // A break follows the fifth, tenth and each further fifth pair; 1500 divides by 5, so the last
    // line is closed as well.
    if (i % 5 == 4) text += "\r";
  }
  return text;
}

std::string gsasStdText() {
  std::string text = "PbSO4-like test scan, Cu Ka\nBANK 1 1500 150 CONST 1000.0 2.0 0 0 STD\n";
  for (std::size_t i = 0; i < axis.size(); ++i) {
    char field[16];
    // Two blanks and six digits make the fixed field of eight characters, ten to a line, which
    // gives the 150 lines announced.
    std::snprintf(field, sizeof field, "  %6.0f", countAt(axis[i]));
    text += field;
    if (i % 10 == 9) text += "\n";
  }
  return text;
}

std::string gsasEsdText() {
  std::string text = "test scan with e.s.d.s\nBANK 1 1500 300 CONST 1000.0 2.0 0 0 ESD\n";
  for (std::size_t i = 0; i < axis.size(); ++i) {
    char field[32];
    // Count and e.s.d. take eight characters each, so five pairs fill an 80-character line and
    // 1500 points need the 300 lines in the header. The first pair is 220.0 and 14.83.
    std::snprintf(field, sizeof field, "%8.1f%8.2f", countAt(axis[i]), std::sqrt(countAt(axis[i])));
    text += field;
    if (i % 5 == 4) text += "\n";
  }
  return text;
}

std::string gsasFxyeText() {
  std::string text = "test scan, free format\nBANK 1 1500 1500 CONST 1000.0 2.0 0 0 FXYE\n";
  // Each line carries its own angle, again in hundredths of a degree: 10.02° is written as
  // 1002.00.
  for (double x : axis) text += fixed(100.0 * x, 2) + " " + fixed(countAt(x), 1) + " " + fixed(std::sqrt(countAt(x)), 2) + "\n";
  return text;
}

std::string rasText() {
  std::string text = "*RAS_DATA_START\n*RAS_HEADER_START\n*HW_XG_TARGET_NAME \"Cu\"\n"
                     "*HW_XG_WAVE_LENGTH_ALPHA1 \"1.540593\"\n*HW_XG_WAVE_LENGTH_ALPHA2 \"1.544414\"\n"
                     "*RAS_HEADER_END\n*RAS_INT_START\n";
  // The third column is a factor the counts must be multiplied by. 220 is written as 110.0 with
  // 2.0000, and the table expects the full 220; a reader that ignored the factor would return
  // half. One decimal keeps the halves of odd counts exact.
  for (double x : axis) text += fixed(x, 4) + " " + fixed(countAt(x) / 2.0, 1) + " 2.0000\n";
  return text + "*RAS_INT_END\n*RAS_DATA_END\n";
}

std::string brmlBytes() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RawData><FixedInformation><Instrument><PrimaryTracks>"
                    "<TrackInfoData><MountedOptics><InfoData><Tube><TubeMaterial>Cu</TubeMaterial>"
                    "<WaveLengthAlpha1 Value=\"1.5406\" Unit=\"Å\"/><WaveLengthAlpha2 Value=\"1.54439\" Unit=\"Å\"/>"
                    "<WaveLengthRatio Value=\"0.5\"/></Tube></InfoData></MountedOptics></TrackInfoData>"
                    "</PrimaryTracks></Instrument></FixedInformation><DataRoutes><DataRoute><ScanInformation>"
                    "<ScanAxes><ScanAxisInfo AxisId=\"TwoTheta\" AxisName=\"TwoTheta\"><Start>10</Start>"
                    "<Increment>0.02</Increment></ScanAxisInfo></ScanAxes></ScanInformation>";
  // In each Datum the running number comes second, then 2θ, then half of it, then the count. The
  // first point ends in 10.0000,5.0000,220, so taking the wrong angle column would show at once.
  for (std::size_t i = 0; i < axis.size(); ++i) {
    xml += "<Datum>1," + std::to_string(i + 1) + "," + fixed(axis[i], 4) + "," + fixed(axis[i] / 2, 4) + "," +
           fixed(countAt(axis[i]), 0) + "</Datum>";
  }
  xml += "</DataRoute></DataRoutes></RawData>";
  return zipOf({{"Experiment0/DataContainer.xml", "<DataContainer/>"}, {"Experiment0/RawData0.xml", xml}});
}

// The points and the radiation sit in separate members of the archive, so the expected wavelengths
// and anode can only be found by reading both.
std::string rasxBytes() {
  std::string profile;
  for (double x : axis) profile += fixed(x, 4) + "\t" + fixed(countAt(x), 0) + "\t1\n";
  const std::string conditions = "<?xml version=\"1.0\"?><MeasurementConditions><GeneralInformation>"
                                 "<TargetName>Cu</TargetName><WavelengthKalpha1>1.540593</WavelengthKalpha1>"
                                 "<WavelengthKalpha2>1.544414</WavelengthKalpha2></GeneralInformation></MeasurementConditions>";
  return zipOf({{"Data0/Profile0.txt", profile}, {"Data0/MesurementConditions0.xml", conditions}});
}

std::string xrdmlText() {
  std::string counts;
  for (double x : axis) counts += fixed(countAt(x), 0) + " ";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xrdMeasurements xmlns=\"http://www.xrdml.com/XRDMeasurement/1.5\" "
         "status=\"Completed\"><xrdMeasurement measurementType=\"Scan\" status=\"Completed\">"
         "<usedWavelength intended=\"K-Alpha 1\"><kAlpha1 unit=\"Angstrom\">1.5405980</kAlpha1>"
         "<kAlpha2 unit=\"Angstrom\">1.5444260</kAlpha2><kBeta unit=\"Angstrom\">1.3922500</kBeta>"
         "<ratioKAlpha2KAlpha1 unit=\"none\">0.5000</ratioKAlpha2KAlpha1></usedWavelength>"
         "<incidentBeamPath><xRayTube><anodeMaterial>Cu</anodeMaterial></xRayTube></incidentBeamPath>"
         "<scan appendNumber=\"0\" mode=\"Continuous\" scanAxis=\"Gonio\" status=\"Completed\"><dataPoints>"
         "<positions axis=\"2Theta\" unit=\"deg\"><startPosition>10.0</startPosition><endPosition>39.98</endPosition></positions>"
         "<commonCountingTime unit=\"seconds\">1.0</commonCountingTime><intensities unit=\"counts\">" +
         counts + "</intensities></dataPoints></scan></xrdMeasurement></xrdMeasurements>\n";
}

// The counts stand alone, one to a line; every angle follows from the start of 10 and the step of
// 0.02 in the header.
std::string uxdText() {
  std::string text = "; a Bruker UXD scan\n_FILEVERSION=1\n_WL1=1.540600\n_WL2=1.544390\n_WLRATIO=0.500000\n"
                     "_ANODE='Cu'\n_DRIVE='COUPLED'\n_STEPTIME=1.0\n_STEPSIZE=0.020000\n_STEPMODE='C'\n"
                     "_START=10.000000\n_2THETA=10.000000\n_COUNTS\n";
  for (double x : axis) text += fixed(countAt(x), 0) + "\n";
  return text;
}

// The header values have no keys and are known only by their line: start, end, step, anode and
// wavelength follow the first line in that order.
std::string cpiText() {
  std::string text = "SIETRONICS XRD SCAN\n10.00\n39.98\n0.02\nCu\n1.54056\n1/1/2000\n1.0\nTEST\nSCANDATA\n";
  for (double x : axis) text += fixed(countAt(x), 0) + "\n";
  return text;
}

// UTF-16LE with its byte-order mark, as Notepad saves "Unicode".
std::string utf16Of(const std::string& ascii) {
  std::string bytes = "\xff\xfe";
  for (char c : ascii) {
    bytes.push_back(c);
    // The zero is the high byte, after the low one, which is right only for ASCII input. It is
    // pushed as a character because appending the literal "\0" would add nothing.
    bytes.push_back('\0');
  }
  return bytes;
}

struct FormatCase {
  const char* name;     // the file written
  std::string bytes;
  const char* format;
  double countScale;    // counts as read / countAt
  bool sigma;
  double alpha1, alpha2;  // 0: none in the file
  const char* anode;
};

// The table is built anew at each call. The last entry repeats the xrdml text under a name without
// an extension, so there the format can be told only from the content. The ras entry expects no
// sigma although its rows have three columns, because the third is not an e.s.d.
std::vector<FormatCase> formatCases() {
  return {
      {"plain.xy", xyText("# wavelength = 1.54056\n2theta intensity\n", " "), "xy-columns", 1.0, false, 1.54056, 0, ""},
      {"tabs.xy", xyText("", "\t"), "xy-columns", 1.0, false, 0, 0, ""},
      {"dash.xye", xyeText(), "xye-columns", 1.0 / 7.0, true, 1.1294, 0, ""},
      {"comma.csv", decimalCommaText(), "xy-columns", 1.0, false, 0, 0, ""},
      {"pairs.prn", pairsText(), "pairs-along-lines", 1.0, false, 0, 0, ""},
      {"std.gsa", gsasStdText(), "gsas-raw", 1.0, false, 0, 0, ""},
      {"esd.gsa", gsasEsdText(), "gsas-raw", 1.0, true, 0, 0, ""},
      {"free.fxye", gsasFxyeText(), "gsas-raw", 1.0, true, 0, 0, ""},
      {"scan.ras", rasText(), "rigaku-ras", 1.0, false, 1.540593, 1.544414, "Cu"},
      {"scan.brml", brmlBytes(), "bruker-brml", 1.0, false, 1.5406, 1.54439, "Cu"},
      {"scan.rasx", rasxBytes(), "rigaku-rasx", 1.0, false, 1.540593, 1.544414, "Cu"},
      {"scan.xrdml", xrdmlText(), "xrdml", 1.0, false, 1.540598, 1.544426, "Cu"},
      {"unicode.xy", utf16Of(xyText("", " ")), "xy-columns", 1.0, false, 0, 0, ""},
      {"scan.uxd", uxdText(), "uxd", 1.0, false, 1.5406, 1.54439, "Cu"},
      {"scan.cpi", cpiText(), "cpi", 1.0, false, 1.54056, 0, "Cu"},
      {"no-extension", xrdmlText(), "xrdml", 1.0, false, 1.540598, 1.544426, "Cu"},
  };
}

TEST(ScanReaders, EachFormatGivesItsPointsCountsAndRadiation) {
  for (const FormatCase& c : formatCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = writeFile(c.name, c.bytes);
    const MeasuredScan scan = readScan(path);
    EXPECT_EQ(scan.format, c.format);
    // The sizes must agree before the loop below indexes both vectors. A failed assertion leaves
    // the whole test, so the formats after it are not tried.
    ASSERT_EQ(scan.twoTheta.size(), axis.size());
    // Both ends and one point on the flank of the peak at 20°. Index 501 is 20.02° with 4714
    // counts, while the next point has 3446, so a shift by one point cannot pass.
    for (std::size_t i : {std::size_t{0}, std::size_t{501}, axis.size() - 1}) {
      EXPECT_NEAR(scan.twoTheta[i], axis[i], 1e-4);
      // The allowance is 0.1 % of the count plus 0.01, which covers the decimals lost in writing.
      EXPECT_NEAR(scan.counts[i], countAt(axis[i]) * c.countScale, 0.01 + 1e-3 * countAt(axis[i]) * c.countScale);
    }
    EXPECT_EQ(!scan.sigma.empty(), c.sigma);
    // A zero in the table stands for an absent value: the optional must then be empty, not hold 0.
    EXPECT_EQ(scan.radiation.alpha1.has_value(), c.alpha1 > 0);
    if (c.alpha1 > 0) {
      EXPECT_NEAR(*scan.radiation.alpha1, c.alpha1, 1e-6);
    }
    EXPECT_EQ(scan.radiation.alpha2.has_value(), c.alpha2 > 0);
    if (c.alpha2 > 0) {
      EXPECT_NEAR(*scan.radiation.alpha2, c.alpha2, 1e-6);
    }
    EXPECT_EQ(scan.radiation.anode, c.anode);
  }
}

TEST(ScanReaders, EachFormatIsToldAScanByItsContent) {
  for (const FormatCase& c : formatCases()) {
    SCOPED_TRACE(c.name);
    // Nothing is written to disk here; the decision has to come from the name and the bytes alone,
    // and must give a reason.
    const ScanOrPeakList kind = tellScanFromPeakList(c.name, c.bytes);
    EXPECT_TRUE(kind.isScan);
    EXPECT_FALSE(kind.reason.empty());
  }
}

TEST(ScanReaders, PeakListsAreNotScans) {
  // Short lists with uneven gaps between the angles, in three column styles; a header line or a
  // familiar separator must not make them scans.
  const std::string peakLists[] = {
      "# rutile\n2theta I\n27.446 100\n36.085 45\n39.187 7\n41.225 21\n44.041 7\n54.321 60\n56.621 18\n",
      "27.446,100\n36.085,45\n39.187,7\n",
      "Pos. [°2Th.]\tHeight [cts]\n27.4460\t1000\n36.0850\t450\n",
  };
  for (const std::string& text : peakLists) {
    EXPECT_FALSE(tellScanFromPeakList("peaks.txt", text).isScan) << text;
  }
  // Many lines on irregular steps are a long peak list, not a scan.
  std::string many;
  // The sine term varies the step between about 0.34 and 1.46 without ever turning the angle back:
  // the first three angles are 10.000, 11.267 and 11.705. Length alone must therefore not count as
  // a sign of a scan.
  for (int i = 0; i < 150; ++i) many += fixed(10.0 + 0.9 * i + 0.37 * std::sin(i * 1.7), 3) + " 10\n";
  EXPECT_FALSE(tellScanFromPeakList("many.txt", many).isScan);
}

TEST(ScanReaders, ScanWrittenFromHighToLowAngleIsTurnedRound) {
  std::string text;
  // The same rows as a plain file, last angle first. The reader must return them rising and say so
  // in its first note.
  for (auto x = axis.rbegin(); x != axis.rend(); ++x) text += fixed(*x, 3) + " " + fixed(countAt(*x), 0) + "\n";
  const MeasuredScan scan = readScan(writeFile("falling.xy", text));
  EXPECT_DOUBLE_EQ(scan.twoTheta.front(), 10.0);
  ASSERT_FALSE(scan.notes.empty());
  EXPECT_NE(scan.notes.front().find("high to low"), std::string::npos);
}

TEST(ScanReaders, AHeaderThatSaysKAlpha2WasStrippedIsTaken) {
  const MeasuredScan scan = readScan(writeFile("stripped.xy", xyText("# Cu, Ka2 stripped (Rachinger)\n", " ")));
  ASSERT_TRUE(scan.radiation.alpha2Stripped.has_value());
  EXPECT_TRUE(*scan.radiation.alpha2Stripped);
  const MeasuredScan plain = readScan(writeFile("plain-header.xy", xyText("# Cu Ka1 and Ka2\n", " ")));
  // A header that only mentions Kα2 leaves the flag unset rather than false, so "not stated" stays
  // distinct from "not stripped".
  EXPECT_FALSE(plain.radiation.alpha2Stripped.has_value());
}

TEST(ScanReaders, BrukerRawOfTheMeasuredScan) {
  const MeasuredScan scan = readScan(std::string(KAVRI_TEST_DATA) + "/scans/LaB6_Jan2018.raw");
  // The expected values belong to this data file and not to the shared axis, hence 3040 points.
  EXPECT_EQ(scan.format, "bruker_raw");
  EXPECT_EQ(scan.twoTheta.size(), 3040u);
  EXPECT_NEAR(scan.twoTheta.front(), 10.0, 1e-9);
  // All three must be present before two of them are dereferenced below; for beta only its
  // presence is checked.
  ASSERT_TRUE(scan.radiation.alpha1 && scan.radiation.alpha2 && scan.radiation.beta);
  EXPECT_NEAR(*scan.radiation.alpha1, 1.5406, 1e-6);
  EXPECT_NEAR(*scan.radiation.alpha2, 1.54439, 1e-6);
  EXPECT_EQ(scan.radiation.anode, "Cu");
}

}  // namespace
}  // namespace kavri::scan
