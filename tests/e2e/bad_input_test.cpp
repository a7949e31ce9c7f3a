// Bad input through the real program: every case ends through the normal end
// of the run with a clear message, never a crash, a hang or a cut-off line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {
namespace fs = std::filesystem;

constexpr int caseTimeoutSeconds = 60;
constexpr int keptInputTimeoutSeconds = 120;
constexpr int exitFinished = 0;
constexpr int exitError = 1;

// Twelve lines of a cubic F pattern as sin²θ.
const char* const cubicLines =
    "0.012795 100\n0.034116 70\n0.046913 43\n0.068214 12\n0.081012 17\n0.102358 22\n"
    "0.115144 11\n0.136455 6\n0.149247 9\n0.170550 7\n0.183377 3\n0.204704 1\n";

// KAVRI4 mode at a small volume, without monoclinic tests: a search of seconds.
const char* const quickCards = "SELECT=0, VOL=200, ";

std::string dataSet(const std::string& lines, const std::string& cards) {
  return "Bad input case\n" + lines + "\n" + quickCards + cards + "\nEND*\n";
}

std::string withCards(const std::string& cards) { return dataSet(cubicLines, cards); }

std::string countingLines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "0.0" + std::to_string(10000 + i) + "\n";
  return lines;
}

// Bytes of every value, the same on every run.
std::string garbage(int size) {
  std::string bytes;
  unsigned state = 12345u;
  for (int i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>((state >> 16) & 0xffu));
  }
  return bytes;
}

struct BadInput {
  const char* name;
  std::string data;
  const char* consoleText;    // must appear on the console ("" for none)
  const char* condensedText;  // must appear in the condensed output file ("" for none)
  int exitStatus;
  const char* longText = "";  // must appear in the long output file ("" for none)
};

bool endsWithCompleteLine(const std::string& text) { return text.empty() || text.back() == '\n'; }

const char* const cardError = " **ERROR** Program control card invalid.";
const char* const cardErrorOnConsole = "**ERROR** Program control card invalid.";
const char* const unreadable = "Error during internal read.";

std::vector<BadInput> badInputs() {
  return {
      {"EmptyFile", "", "End of file on the input data file before the title line",
       "End of file on the input data file before the title line", exitError,
       "End of file on the input data file before the title line"},
      {"TitleOnly", "Just a title\n", "End of file on the input data file before END*",
       "End of file on the input data file before END*", exitError, "End of file on the input data file before END*"},
      {"NoEndCard", std::string("T\n") + cubicLines + "\nSELECT=0,\n", "before END*", "before END*", exitError,
       "before END*"},
      {"BinaryGarbage", garbage(3000), "before END*", "", exitError},
      {"FirstFieldOutOfRange", dataSet(std::string("1e400 5\n") + cubicLines, ""), unreadable, "", exitFinished},
      {"FirstFieldNan", dataSet(std::string("nan\n") + cubicLines, ""), unreadable, "", exitFinished},
      {"FirstFieldInf", dataSet(std::string("inf 3\n") + cubicLines, ""), unreadable, "", exitFinished},
      {"FirstFieldDoubleMinus", dataSet(std::string("--5\n") + cubicLines, ""), unreadable, "", exitFinished},
      {"FirstFieldHex", dataSet(std::string("0x10\n") + cubicLines, ""), unreadable, "", exitFinished},
      {"HundredAndOneLines", dataSet(countingLines(101), ""), "Only the first 100 observed lines are used", "",
       exitFinished},
      {"FiveHundredLines", dataSet(countingLines(500), ""), "Only the first 100 observed lines are used", "",
       exitFinished},
      {"LinesDescending",
       dataSet("0.204704\n0.183377\n0.170550\n0.149247\n0.136455\n0.115144\n0.102358\n0.081012\n", ""),
       "Stop - Program terminated.", "", exitFinished},
      {"TwoIdenticalLines", dataSet(std::string("0.012795 100\n") + cubicLines, ""),
       "Stop - Program terminated.", "", exitFinished},
      {"AllLinesAboveTestLimit", dataSet("0.40\n0.45\n0.52\n0.61\n", ""),
       "No test line has sine square theta up to 0.327.", " Number of lines with SQ less than 0.327 not equal to",
       exitError},
      {"LineAboveSineSquareOne", dataSet(std::string(cubicLines) + "1306\n", ""),
       "Sine square theta of an observed line above 1: check CHOICE and WAVE.", "", exitError},
      {"DistanceBelowHalfTheWavelength", "T\n3.1355\n1.9201\n0.5\n\nCHOICE=4, SELECT=0, VOL=200,\nEND*\n",
       "Sine square theta of an observed line above 1", "", exitError},
      {"SingleLine", dataSet("0.012795 100\n", ""), "Stop - Program terminated.", " Number of test lines=    1",
       exitFinished},
      {"DistanceOfZeroEndsTheLines", "T\n3.1355\n1.9201\n0.0\nCHOICE=4, SELECT=0, VOL=200,\nEND*\n",
       "Stop - Program terminated.", " Number of test lines=    2", exitFinished},
      {"WaveZero", withCards("WAVE=0,"), "WAVE must be above 0.", "WAVE must be above 0.", exitError},
      {"WaveNegative", withCards("WAVE=-1.5,"), "WAVE must be above 0.", "", exitError},
      {"CemZero", withCards("CEM=0,"), "CEM must be above 0.", "", exitError},
      {"VolZero", dataSet(cubicLines, "").replace(dataSet(cubicLines, "").find("VOL=200"), 7, "VOL=0"),
       "VOL must not be 0.", "", exitError},
      {"UseZero", withCards("USE=0,"), "USE must be above 0.", "", exitError},
      {"UseNegative", withCards("USE=-5,"), "USE must be above 0.", "", exitError},
      {"UseOne", withCards("USE=1,"), "Stop - Program terminated.", " Number of test lines=    1", exitFinished},
      {"UseAboveTable", withCards("USE=21,"), "USE must not be above 20.", "", exitError},
      {"UseAboveLines", withCards("USE=15,"), "USE must not exceed the number of observed lines in use.", "",
       exitError},
      {"IqAboveUse", withCards("USE=5, IQ=11,"), "Stop - Program terminated.",
       " Number of test lines=    5 IQ required=   11", exitFinished},
      {"SelectBeyondLines", dataSet(cubicLines, "OMIT=1,").replace(dataSet(cubicLines, "").find("SELECT=0"), 8,
                                                                   "SELECT=25"),
       "SELECT=   25 is not the number of an observed line", "", exitError},
      {"MonoclinicAngle180", withCards("MONO=180,"), "Stop - Program terminated.", "", exitFinished},
      {"MonoclinicAngleNegative", withCards("MONO=-1,"), "Stop - Program terminated.", "", exitFinished},
      {"DensityWithoutMolarWeight", withCards("DENS=2.5,"), "Density not used: MOLW must be above 0.", "",
       exitFinished},
      {"MolarWeightEnormous", withCards("DENS=2.5, MOLW=999999999.0,"), "Stop - Program terminated.",
       "Molar weight=**********", exitFinished},
      {"IntegerBeyond32Bits", withCards("MERIT=2147483648,"), cardErrorOnConsole, cardError, exitError},
      {"IntegerFarBeyond32Bits", withCards("KH=99999999999,"), cardErrorOnConsole, cardError, exitError},
      {"RealBeyondIntegerSlot", withCards("NIX=9999999999.0,"), cardErrorOnConsole, cardError, exitError},
      {"CubicIndexLimitTooLarge", withCards("KH=100000, KK=100000, KL=100000, KS=300000,"),
       "KH must not be above 100.", "KH must not be above 100.", exitError},
      {"TetragonalIndexLimitTooLarge", withCards("THL=101,"), "THL must not be above 100.", "", exitError},
      {"OrthorhombicIndexLimitTooLarge", withCards("OK2=26,"), "OK2 must not be above 25.", "", exitError},
      {"MonoclinicIndexLimitTooLarge", withCards("ML4=10,"), "ML4 must not be above 9.", "", exitError},
      {"LargestIndexLimitsAccepted", withCards("KH=100, KK=100, KL=100, KS=3, OH1=25, OK1=25, OL1=25, OS1=3, MH4=9, MK4=9, ML4=9,"), "Stop - Program terminated.", "",
       exitFinished},
      {"SumLimitAtIntMax", withCards("KS=2147483647, OS1=2147483647,"), "Stop - Program terminated.", "",
       exitFinished},
      {"TolerancesFarBeyondOne", withCards("SSQTL=999999999999.0, D1=999999999.0, D2=-99999999.0,"),
       "Stop - Program terminated.", "", exitFinished},
      {"ToleranceFarBelowZero", withCards("D1=-99999999.0,"), "Stop - Program terminated.", "", exitFinished},
      // Six test lines and no cards: the advice of the orthorhombic branch
      // asks for a reread that the monoclinic stage never clears.
      {"FewTestLinesInTheDefaultMode", "T\n0.0003046\n0.0048659\n0.0259392\n0.2886910\n0.4045913\n0.5087262\n\nEND*\n",
       "This search repeated the one before it: no further reading.", "Number of plausible solutions =", exitFinished,
       "This search repeated the one before it: no further reading."},
      {"ContinueWithoutAKeyboard", withCards("CONTINUE=1,"), "This search repeated the one before it",
       "This search repeated the one before it", exitFinished, "This search repeated the one before it"},
      // The card fills its 80 columns; the WAVE=0.0 after them is not read.
      {"CardTextBeyondColumnEighty",
       std::string("T\n") + cubicLines + "\nSELECT=0, VOL=200," + std::string(62, ' ') + "WAVE=0.0,\nEND*\n",
       "Input line   15: text beyond column 80 ignored: WAVE=0.0,",
       "Input line   15: text beyond column 80 ignored: WAVE=0.0,", exitFinished,
       "Input line   15: text beyond column 80 ignored: WAVE=0.0,"},
      {"TwoThetaOf190Degrees", "T\n12.99\n21.29\n190.0\n\nCHOICE=3, SELECT=0, VOL=200,\nEND*\n",
       "Observed line   3: 2-theta of 190 degrees is not between 0 and 180.",
       "Observed line   3: 2-theta of 190 degrees is not between 0 and 180.", exitError,
       "Observed line   3: 2-theta of 190 degrees is not between 0 and 180."},
      {"TwoThetaOf1e38Degrees", "T\n12.99\n1e38\n\nCHOICE=3, SELECT=0, VOL=200,\nEND*\n",
       "Observed line   2: 2-theta of 1e+38 degrees", "Observed line   2: 2-theta of 1e+38 degrees", exitError,
       "Observed line   2: 2-theta of 1e+38 degrees"},
      {"ThetaOf95Degrees", "T\n6.5\n10.6\n95\n\nCHOICE=2, SELECT=0, VOL=200,\nEND*\n",
       "Observed line   3: theta of 95 degrees is not between 0 and  90.",
       "Observed line   3: theta of 95 degrees is not between 0 and  90.", exitError,
       "Observed line   3: theta of 95 degrees is not between 0 and  90."},
      {"LinesOutOfOrderAreWarnedOf", dataSet("0.012795\n0.046913\n0.034116\n0.068214\n0.081012\n0.102358\n", ""),
       "WARNING...Observed line   3 lies below the line before it:",
       "WARNING...Observed line   3 lies below the line before it:", exitFinished,
       "WARNING...Observed line   3 lies below the line before it:"},
      // On this data set the run ends before the orthorhombic stage, which
      // used to be the first to look at SELECT; two of the twelve lines go as
      // higher orders.
      {"SelectNinetyNine", dataSet(cubicLines, "").replace(dataSet(cubicLines, "").find("SELECT=0"), 8, "SELECT=99"),
       "SELECT=   99 is not the number of an observed line (1 to 10).",
       "SELECT=   99 is not the number of an observed line (1 to 10).", exitError,
       "SELECT=   99 is not the number of an observed line (1 to 10)."},
      {"SelectMinusTwo", dataSet(cubicLines, "").replace(dataSet(cubicLines, "").find("SELECT=0"), 8, "SELECT=-2"),
       "SELECT=   -2 is not the number of an observed line", "SELECT=   -2 is not the number of an observed line",
       exitError, "SELECT=   -2 is not the number of an observed line"},
      {"SelectLargestInteger",
       dataSet(cubicLines, "").replace(dataSet(cubicLines, "").find("SELECT=0"), 8, "SELECT=2147483647"),
       "SELECT=***** is not the number of an observed line", "SELECT=***** is not the number of an observed line",
       exitError, "SELECT=***** is not the number of an observed line"},
      {"CardOfTenThousandCharacters",
       std::string("T\n") + cubicLines + "\n" + std::string(10000, 'A') + "\nEND*\n", cardErrorOnConsole, cardError, exitError},
  };
}

void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

class BadInputRun : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputRun, EndsNormallyWithItsMessage) {
  const BadInput& input = GetParam();
  const ProgramRun run = runProgramOnText(input.data, false, caseTimeoutSeconds);
  EXPECT_EQ(run.exitStatus, input.exitStatus) << run.console;
  EXPECT_NE(run.console.find(input.consoleText), std::string::npos) << run.console;
  EXPECT_NE(run.condensed.find(input.condensedText), std::string::npos) << run.condensed;
  EXPECT_NE(run.longOutput.find(input.longText), std::string::npos) << run.longOutput;
  const std::string stop = "Stop - Program terminated.\n";
  ASSERT_GE(run.console.size(), stop.size());
  EXPECT_EQ(run.console.substr(run.console.size() - stop.size()), stop) << run.console;
  EXPECT_TRUE(endsWithCompleteLine(run.longOutput));
  EXPECT_TRUE(endsWithCompleteLine(run.condensed));
  // A sanitizer build reports undefined behaviour on the console.
  EXPECT_EQ(run.console.find("runtime error"), std::string::npos) << run.console;
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputRun, testing::ValuesIn(badInputs()),
                         [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

// Windows line endings and a missing final newline read exactly as plain lines.
TEST(BadInputEndings, CarriageReturnsAndNoFinalNewlineReadAsPlainLines) {
  const std::string plain = withCards("");
  std::string windows;
  for (char c : plain) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  windows.pop_back();  // "\n"
  windows.pop_back();  // "\r"
  const ProgramRun expected = runProgramOnText(plain, false, caseTimeoutSeconds);
  const ProgramRun run = runProgramOnText(windows, false, caseTimeoutSeconds);
  ASSERT_EQ(expected.exitStatus, exitFinished) << expected.console;
  EXPECT_EQ(run.exitStatus, exitFinished) << run.console;
  EXPECT_EQ(run.condensed, expected.condensed);
  EXPECT_EQ(run.longOutput, expected.longOutput);
}

// Inputs that once crashed, hung or overflowed (from the fuzz runs among
// others): each must now end through the normal end of the run.
TEST(BadInputFiles, EveryKeptInputEndsNormally) {
  const fs::path folder = fs::path(KAVRI_TEST_DATA) / "bad-input";
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const ProgramRun run = runProgram(entry.path().string(), false, keptInputTimeoutSeconds);
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(run.exitStatus == exitFinished || run.exitStatus == exitError) << name << "\n" << run.console;
    EXPECT_NE(run.console.find("Stop - Program terminated."), std::string::npos) << name;
    EXPECT_EQ(run.console.find("runtime error"), std::string::npos) << name << "\n" << run.console;
    EXPECT_TRUE(endsWithCompleteLine(run.longOutput)) << name;
    EXPECT_TRUE(endsWithCompleteLine(run.condensed)) << name;
  }
  EXPECT_GT(files, 0);
}

TEST(BadInputFiles, MissingInputFileEndsWithTheOpenError) {
  const RawRun run = runRaw("", "no-such-file.dat run.long run.short", caseTimeoutSeconds);
  EXPECT_EQ(run.exitStatus, exitError);
  EXPECT_NE(run.console.find("OPEN ERROR ON KAVRI INPUT DATA FILE"), std::string::npos) << run.console;
  EXPECT_NE(run.console.find("Stop - Program terminated."), std::string::npos);
}

TEST(BadInputFiles, UnreadableInputFileEndsWithTheOpenError) {
  // A directory opens as no data file.
  const RawRun run = runRaw("", ". run.long run.short", caseTimeoutSeconds);
  EXPECT_EQ(run.exitStatus, exitError);
  EXPECT_NE(run.console.find("OPEN ERROR ON KAVRI INPUT DATA FILE"), std::string::npos) << run.console;
}

TEST(BadInputFiles, OutputInMissingDirectoryEndsWithTheOpenError) {
  const RawRun run = runRaw("", "stdin.txt no-such-dir/run.long run.short", caseTimeoutSeconds);
  EXPECT_EQ(run.exitStatus, exitError);
  EXPECT_NE(run.console.find("OPEN ERROR ON PRINTER OUTPUT FILE"), std::string::npos) << run.console;
  const RawRun condensed = runRaw("", "stdin.txt run.long no-such-dir/run.short", caseTimeoutSeconds);
  EXPECT_EQ(condensed.exitStatus, exitError);
  EXPECT_NE(condensed.console.find("OPEN ERROR ON CONDENSED OUTPUT FILE"), std::string::npos)
      << condensed.console;
}

}  // namespace
}  // namespace kavri::e2e
