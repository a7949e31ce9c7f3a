// Bad input through the real program: every case ends through the normal end
// of the run with a clear message, never a crash, a hang or a cut-off line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {
namespace fs = std::filesystem;

// Runs the built program as a process of its own on faulty data sets, files and devices, then
// checks exit status, console and output files. Two tables, badInputs and badFiles, feed
// parameterized tests: the first hands a data set as text to runProgramOnText, the second runs a
// shell script in a fresh folder through runScript. The other tests stand alone because they
// compare two runs, walk a folder, limit the file size or try names that cannot be opened. Two
// checks recur: the console closes with the stop line, and output files end in a whole line.
constexpr int caseTimeoutSeconds = 60;
// Kept inputs are run as they are, without the quick cards that hold the table cases to a short
// search, and get twice the time.
constexpr int keptInputTimeoutSeconds = 120;
// A status of 0 does not mean faultless data: an unreadable first field, lines out of order or a
// density without molar weight still finish with it, after a message.
constexpr int exitFinished = 0;
constexpr int exitError = 1;

// Twelve lines of a cubic F pattern as sin²θ.
const char* const cubicLines =
    "0.012795 100\n0.034116 70\n0.046913 43\n0.068214 12\n0.081012 17\n0.102358 22\n"
    "0.115144 11\n0.136455 6\n0.149247 9\n0.170550 7\n0.183377 3\n0.204704 1\n";

// KAVRI4 mode at a small volume, without monoclinic tests: a search of seconds.
const char* const quickCards = "SELECT=0, VOL=200, ";

// The lines end with their own newline, so the one added here makes the blank line that closes the
// list of observed lines. The cards of a case follow quickCards on the same card and share its 80
// columns with those 19 characters.
std::string dataSet(const std::string& lines, const std::string& cards) {
  return "Bad input case\n" + lines + "\n" + quickCards + cards + "\nEND*\n";
}

// The twelve lines are good data, so whatever the run complains about comes from the cards.
std::string withCards(const std::string& cards) { return dataSet(cubicLines, cards); }

// Gives 0.010001, 0.010002 and so on, rising by 0.000001. Starting from 10001 keeps five digits
// after "0.0" for the counts used here, so the text order is also the order of size.
std::string countingLines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "0.0" + std::to_string(10000 + i) + "\n";
  return lines;
}

// Bytes of every value, the same on every run.
std::string garbage(int size) {
  std::string bytes;
  // The fixed start value makes the sequence repeatable, so a failing run can be had again.
  unsigned state = 12345u;
  for (int i = 0; i < size; ++i) {
    // Unsigned arithmetic wraps around by definition, which this generator relies on.
    state = state * 1103515245u + 12345u;
    // Takes bits 16 to 23, since the lowest bits of such a generator repeat after very few steps.
    bytes.push_back(static_cast<char>((state >> 16) & 0xffu));
  }
  return bytes;
}

// One row of the table. An empty text passes its check without a special case, because finding ""
// succeeds at position 0. longText stands last and has a default, so rows that do not check the
// long output leave it out.
struct BadInput {
  const char* name;
  std::string data;
  const char* consoleText;    // must appear on the console ("" for none)
  const char* condensedText;  // must appear in the condensed output file ("" for none)
  int exitStatus;
  const char* longText = "";  // must appear in the long output file ("" for none)
};

// An empty file counts as complete, since a run may end before it has written a line.
bool endsWithCompleteLine(const std::string& text) { return text.empty() || text.back() == '\n'; }

const char* const cardError = " **ERROR** Program control card invalid.";
// The same message as in the files but without the leading blank, which the console does not get.
const char* const cardErrorOnConsole = "**ERROR** Program control card invalid.";
// Expected for first fields such as 1e400, nan, inf, --5 and 0x10. These runs still finish with
// status 0.
const char* const unreadable = "Error during internal read.";

// Some rows need another VOL or SELECT than quickCards gives. They replace the text in place
// instead of adding a second setting behind it: 7 characters for VOL=200, 8 for SELECT=0. The
// position is looked up in a second data set built from the same lines. It also fits when the row
// has further cards, as with OMIT=1, because those come after quickCards. A change of quickCards
// has to keep both texts findable, or replace throws while the table is being built.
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

// gtest finds this by the type of its argument, so it has to stay in the namespace of BadInput.
// Without it a failure would show the raw bytes of the row.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

class BadInputRun : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputRun, EndsNormallyWithItsMessage) {
  const BadInput& input = GetParam();
  // The run is over when this returns; what follows looks only at the texts and the status it
  // brought back.
  const ProgramRun run = runProgramOnText(input.data, false, caseTimeoutSeconds);
  EXPECT_EQ(run.exitStatus, input.exitStatus) << run.console;
  EXPECT_NE(run.console.find(input.consoleText), std::string::npos) << run.console;
  EXPECT_NE(run.condensed.find(input.condensedText), std::string::npos) << run.condensed;
  EXPECT_NE(run.longOutput.find(input.longText), std::string::npos) << run.longOutput;
  const std::string stop = "Stop - Program terminated.\n";
  // Has to stop the test here: with a shorter console the subtraction below would wrap around and
  // substr would throw.
  ASSERT_GE(run.console.size(), stop.size());
  // Compares the very end of the console, so output after the stop line fails as well.
  EXPECT_EQ(run.console.substr(run.console.size() - stop.size()), stop) << run.console;
  EXPECT_TRUE(endsWithCompleteLine(run.longOutput));
  EXPECT_TRUE(endsWithCompleteLine(run.condensed));
  // A sanitizer build reports undefined behaviour on the console.
  EXPECT_EQ(run.console.find("runtime error"), std::string::npos) << run.console;
}

// The name of a row becomes part of the test name, so it must be unique in the table and made of
// letters and digits only, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Table, BadInputRun, testing::ValuesIn(badInputs()),
                         [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

// Windows line endings and a missing final newline read exactly as plain lines.
TEST(BadInputEndings, CarriageReturnsAndNoFinalNewlineReadAsPlainLines) {
  const std::string plain = withCards("");
  std::string windows;
  // Puts a carriage return before each newline. The data set ends with "END*\n", which becomes
  // "END*\r\n", and taking off two characters leaves a last line without an end.
  for (char c : plain) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  windows.pop_back();  // "\n"
  windows.pop_back();  // "\r"
  const ProgramRun expected = runProgramOnText(plain, false, caseTimeoutSeconds);
  const ProgramRun run = runProgramOnText(windows, false, caseTimeoutSeconds);
  // Two runs that failed in the same way would also agree, so the plain run must have finished
  // before the comparison means something.
  ASSERT_EQ(expected.exitStatus, exitFinished) << expected.console;
  EXPECT_EQ(run.exitStatus, exitFinished) << run.console;
  // The whole text is compared, so a carriage return carried into the output would show up too.
  EXPECT_EQ(run.condensed, expected.condensed);
  EXPECT_EQ(run.longOutput, expected.longOutput);
}

// Inputs that once crashed, hung or overflowed (from the fuzz runs among
// others): each must now end through the normal end of the run.
TEST(BadInputFiles, EveryKeptInputEndsNormally) {
  // KAVRI_TEST_DATA comes from the build. A missing folder makes the iterator throw, which fails
  // the test.
  const fs::path folder = fs::path(KAVRI_TEST_DATA) / "bad-input";
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // Subfolders are passed over, not searched.
    if (!entry.is_regular_file()) continue;
    ++files;
    const ProgramRun run = runProgram(entry.path().string(), false, keptInputTimeoutSeconds);
    const std::string name = entry.path().filename().string();
    // The files differ in what is wrong with them, so both normal endings are accepted; another
    // status, as after a crash, is not.
    EXPECT_TRUE(run.exitStatus == exitFinished || run.exitStatus == exitError) << name << "\n" << run.console;
    EXPECT_NE(run.console.find("Stop - Program terminated."), std::string::npos) << name;
    EXPECT_EQ(run.console.find("runtime error"), std::string::npos) << name << "\n" << run.console;
    EXPECT_TRUE(endsWithCompleteLine(run.longOutput)) << name;
    EXPECT_TRUE(endsWithCompleteLine(run.condensed)) << name;
  }
  // An empty folder would otherwise pass without having tested a single file.
  EXPECT_GT(files, 0);
}

// Faults of the files rather than of the data set: each case prepares a
// folder with a shell command and runs the program there with its own
// arguments and redirections. {kavri} stands for the program; data.dat is
// the cubic data set above.
struct BadFiles {
  const char* name;
  // Runs in the same script just before the command. The shell goes on if it fails, so a broken
  // setup shows only through the checks on the command.
  const char* setup;
  // Must contain {kavri}, and just once: the test replaces the first one it finds, and throws if
  // there is none.
  const char* command;
  // The status of the whole script, that is, of its last command, which is why some rows end with
  // an explicit exit or wait.
  int exitStatus;
  const char* consoleText;  // on the console ("" for none)
  const char* lastConsoleLine;  // the console's last line ("" when there is no console)
  // One text for every name in `files`. With an empty text the files still have to exist in whole
  // lines or be empty.
  const char* fileText;     // in each of the files of `files` ("" for none)
  std::vector<std::string> files;  // the output files that must hold fileText, complete
  // The setup writes these, and they show that the program gave up before it emptied an existing
  // file.
  std::vector<std::string> keptFiles;  // files that must still read "earlier output"
  // Must not exist afterwards, which shows that the run ended before it created its outputs.
  std::vector<std::string> absentFiles;
};

void PrintTo(const BadFiles& bad, std::ostream* out) { *out << bad.name; }

// Has no line end, so that it serves both as the last console line, where the test adds one, and
// as a text that must not turn up in an output file.
const char* const stopLine = "Stop - Program terminated.";

// Writes to /dev/full fail with "No space left on device". For the closed pipe, the sleep lets
// `true` end first, and the status goes through a file because a pipeline returns that of its last
// command. A process ended by SIGTERM is reported by wait as 128 + 15 = 143. The input limits are
// passed by /dev/zero, which has no end, and by a line of 20000 characters against 16384. In the
// dialog the name has 45 characters, and the absent file is its first 40, so a shortened name must
// not have been opened.
std::vector<BadFiles> badFiles() {
  return {
      {"LongOutputOnAFullDevice", "", "{kavri} data.dat /dev/full run.short", exitError,
       "Write error on the long output file /dev/full: No space left on device", stopLine,
       "Write error on the long output file /dev/full: No space left on device", {"run.short"}, {}, {}},
      {"CondensedOutputOnAFullDevice", "", "{kavri} data.dat run.long /dev/full", exitError,
       "Write error on the condensed output file /dev/full: No space left on device", stopLine,
       "Write error on the condensed output file /dev/full: No space left on device", {"run.long"}, {}, {}},
      {"ConsoleOnAFullDevice", "", "{kavri} data.dat run.long run.short > /dev/full", exitError, "", "",
       "Write error on the console: No space left on device", {"run.long", "run.short"}, {}, {}},
      // The reader of the console has gone before the program starts.
      {"ConsoleIntoAClosedPipe", "",
       "{ sleep 0.3; {kavri} data.dat run.long run.short; echo $? > status; } | true; exit $(cat status)", exitError,
       "", "", "Write error on the console: Broken pipe", {"run.long", "run.short"}, {}, {}},
      {"SameNameForBothOutputs", "", "{kavri} data.dat same.out same.out", exitError,
       "same.out: the same file as the long output file", stopLine, "", {}, {}, {"same.out"}},
      {"BothOutputsThroughALink", "echo earlier output > kept.out && ln -s kept.out link.out",
       "{kavri} data.dat kept.out link.out", exitError, "link.out: the same file as the long output file", stopLine,
       "", {}, {"kept.out"}, {}},
      {"CondensedOutputCannotBeCreated", "echo earlier output > run.long",
       "{kavri} data.dat run.long no-such-dir/run.short", exitError,
       "no-such-dir/run.short: No such file or directory", stopLine, "", {}, {"run.long"}, {}},
      {"StandardInputAndOutputClosed", "", "{kavri} data.dat run.long run.short <&- >&-", exitFinished, "", "",
       "Number of test lines=", {"run.long", "run.short"}, {}, {}},
      {"InputFromAPipe", "", "cat data.dat | {kavri} /dev/stdin run.long run.short", exitFinished, "", stopLine,
       "Number of test lines=", {"run.long", "run.short"}, {}, {}},
      {"InputFromAFifoWithoutWriter", "mkfifo data.fifo", "{kavri} data.fifo run.long run.short", exitError,
       "data.fifo: no data arrived within 5 seconds", stopLine, "", {}, {}, {"run.long", "run.short"}},
      // A writer that holds the FIFO open without writing: a signal still ends
      // the program while it waits (before any output file is touched, so it
      // ends at once). SIGTERM, since sh starts background jobs with SIGINT ignored.
      {"SignalWhileWaitingForInput", "mkfifo data.fifo; (sleep 3 > data.fifo &)",
       "{kavri} data.fifo run.long run.short & sleep 1; kill -TERM $!; wait $!", 128 + SIGTERM, "", "", "", {}, {},
       {"run.long", "run.short"}},
      {"InputWithoutLineEnds", "", "{kavri} /dev/zero run.long run.short", exitError,
       "/dev/zero: larger than 1048576 bytes", stopLine, "", {}, {}, {"run.long", "run.short"}},
      {"InputLineTooLong", "head -c 20000 /dev/zero | tr '\\0' x > long-line.dat",
       "{kavri} long-line.dat run.long run.short", exitError,
       "long-line.dat: line 1 is longer than 16384 characters", stopLine, "", {}, {}, {"run.long", "run.short"}},
      {"FileNameLongerThanFortyCharactersInTheDialog", "",
       "printf 'data.dat\\n%s\\n' 12345678901234567890123456789012345678901.out | {kavri}", exitError,
       "File name longer than 40 characters: 12345678901234567890123456789012345678901.out", stopLine, "", {}, {},
       {"1234567890123456789012345678901234567890"}},
  };
}

// Runs `setup` and then `command` as a shell script in a fresh folder that
// holds data.dat; the console is what the script printed.
RawRun runScript(const std::string& setup, const std::string& command) {
  RawRun run;
  std::string folder = (fs::temp_directory_path() / "kavri-files-XXXXXX").string();
  // mkdtemp writes the real name over the six X in place, hence data(). If it fails, the run goes
  // back with an empty directory name and without having started anything.
  if (mkdtemp(folder.data()) == nullptr) return run;
  run.directory = folder;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the script reads it. The same holds for run.sh below.
  std::ofstream(folder + "/data.dat", std::ios::binary) << withCards("");
  std::ofstream(folder + "/run.sh") << setup << "\n" << command << "\n";
  // Standard input is /dev/null unless the command redirects it, so a program that asks for names
  // finds the end of input instead of waiting. Both output streams go to console.txt. KILL cannot
  // be ignored, so a hanging script ends after the time limit.
  const std::string shell = "cd '" + folder + "' && timeout -s KILL " + std::to_string(caseTimeoutSeconds) +
                            " sh run.sh < /dev/null > console.txt 2>&1";
  const int status = std::system(shell.c_str());
  // A shell that did not exit by itself gives -1, which no row expects.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.console = readFile(folder + "/console.txt");
  // The folder is left in place, since the caller still has to look at the files in it; the caller
  // also removes it.
  return run;
}

class BadFilesRun : public testing::TestWithParam<BadFiles> {};

TEST_P(BadFilesRun, EndsNormallyWithItsMessage) {
  const BadFiles& bad = GetParam();
  std::string command = bad.command;
  // The quotes keep a program path with blanks in one piece. The 7 is the length of "{kavri}".
  command.replace(command.find("{kavri}"), 7, std::string("'") + KAVRI_BINARY + "'");
  const RawRun run = runScript(bad.setup, command);
  EXPECT_EQ(run.exitStatus, bad.exitStatus) << run.console;
  EXPECT_NE(run.console.find(bad.consoleText), std::string::npos) << run.console;
  // Rows without a console to read, or without a stop line on it, leave this empty. Without the
  // condition they would be required to end in an empty line.
  if (*bad.lastConsoleLine != '\0') {
    const std::string last = std::string(bad.lastConsoleLine) + "\n";
    // As above, guards the subtraction in the next line against a console shorter than the
    // expected text.
    ASSERT_GE(run.console.size(), last.size()) << run.console;
    EXPECT_EQ(run.console.substr(run.console.size() - last.size()), last) << run.console;
  }
  EXPECT_EQ(run.console.find("runtime error"), std::string::npos) << run.console;
  for (const std::string& file : bad.files) {
    const std::string text = readFile(run.directory + "/" + file);
    EXPECT_NE(text.find(bad.fileText), std::string::npos) << file << "\n" << text;
    EXPECT_TRUE(endsWithCompleteLine(text)) << file;
    // The console never lands in an output file.
    EXPECT_EQ(text.find(stopLine), std::string::npos) << file;
  }
  for (const std::string& file : bad.keptFiles) {
    // The newline comes from the echo in the setup. A file that had been opened for writing would
    // be empty or hold new text.
    EXPECT_EQ(readFile(run.directory + "/" + file), "earlier output\n") << file;
  }
  for (const std::string& file : bad.absentFiles) {
    EXPECT_FALSE(fs::exists(run.directory + "/" + file)) << file;
  }
  // Failing to clean up does not fail the test, as the error goes into a variable nobody reads. If
  // an ASSERT above ends the test early, the folder stays behind for a look at its files.
  std::error_code ignored;
  fs::remove_all(run.directory, ignored);
}

INSTANTIATE_TEST_SUITE_P(Table, BadFilesRun, testing::ValuesIn(badFiles()),
                         [](const testing::TestParamInfo<BadFiles>& info) { return info.param.name; });

// A disk that fills up during the run, as a file size limit of 16 kB makes
// it: the long output of p05 grows past it in the first search, its
// condensed output stays below it.
TEST(BadInputFiles, DiskFullDuringTheRunEndsWithTheMessageAndWholeLines) {
  constexpr rlim_t limit = 16384;
  std::string folder = (fs::temp_directory_path() / "kavri-full-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  // Copied into the folder, because the child changes its directory there and names its files
  // without a path.
  std::ofstream(folder + "/p05.dat", std::ios::binary) << readFile(dataPath("patterns/p05.dat"));
  // The limit has to hold for the program but not for the test itself, so it is set in a child
  // process between fork and exec.
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit small{limit, limit};
    // The limit applies to this file too, once it is set; the console text of the run has to stay
    // below 16 kB.
    const int console = open((folder + "/console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = open("/dev/null", O_RDONLY);
    // Ignored, the signal of an exceeded limit turns into a failed write.
    signal(SIGXFSZ, SIG_IGN);
    // Both the limit and the ignored signal survive exec, so the program starts with them. _exit
    // leaves without running the exit handlers or flushing the buffers copied from the test
    // process, and 127 differs from both statuses of the program.
    if (console < 0 || nothing < 0 || chdir(folder.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(127);
    // After these three calls the program reads nothing and writes both of its streams to
    // console.txt, while the streams of the test process stay as they are.
    dup2(nothing, STDIN_FILENO);
    dup2(console, STDOUT_FILENO);
    dup2(console, STDERR_FILENO);
    // The cast is needed because the argument list is variadic and must end in a null pointer of
    // type char*.
    execl(KAVRI_BINARY, KAVRI_BINARY, "p05.dat", "run.long", "run.short", static_cast<char*>(nullptr));
    // Reached only if exec failed, since a successful one does not return.
    _exit(127);
  }
  // A failed fork gives -1, and waiting for that would mean waiting for whichever child there is.
  ASSERT_GT(pid, 0);
  int status = 0;
  // Waits without a time limit, unlike the other runs.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A program killed by a signal, such as that of the exceeded limit, fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), exitError);
  const std::string console = readFile(folder + "/console.txt");
  const std::string longOutput = readFile(folder + "/run.long");
  const std::string condensed = readFile(folder + "/run.short");
  const std::string message = "Write error on the long output file run.long: File too large\n";
  // Message and stop line must follow each other directly.
  EXPECT_NE(console.find(message + "Stop - Program terminated.\n"), std::string::npos) << console;
  EXPECT_LE(longOutput.size(), limit);
  // Together with the line before, the size must lie above 16184 and at most at 16384: the broken
  // last line is taken off, but hardly more than that.
  EXPECT_GT(longOutput.size(), limit - 200) << "the file was cut further back than its last whole line";
  EXPECT_TRUE(endsWithCompleteLine(longOutput));
  EXPECT_GE(condensed.size(), message.size());
  // The condensed file, still below the limit, ends with the same message. The extra character is
  // the leading blank of a line in the files.
  EXPECT_EQ(condensed.substr(condensed.size() - message.size() - 1), " " + message);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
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
  // The second run has a long output that can be opened, so the error must now come from the
  // condensed one and carry its own text.
  const RawRun condensed = runRaw("", "stdin.txt run.long no-such-dir/run.short", caseTimeoutSeconds);
  EXPECT_EQ(condensed.exitStatus, exitError);
  EXPECT_NE(condensed.console.find("OPEN ERROR ON CONDENSED OUTPUT FILE"), std::string::npos)
      << condensed.console;
}

}  // namespace
}  // namespace kavri::e2e
