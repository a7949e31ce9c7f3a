// Reading a data set: title, observed lines, unit conversion, higher orders, test lines, refusals.
#include "run/data_set_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "run/data_set_fixture.h"

namespace kavri {
namespace {

using testing_support::DataSetFixture;
using testing_support::hasLine;

// Eight lines in sin²θ without higher orders among them.
const char* const eightLines =
    "  0.0300 100\n  0.0410  50\n  0.0520  30\n  0.0630  20\n"
    "  0.0740  10\n  0.0850   5\n  0.0960   7\n  0.1070   3\n";

// The newline added after the lines makes an empty line, since each line already ends in its own,
// and that empty line ends the observed list. The cards and END* follow. With empty cards there is
// only a blank line before END*, so the parameters keep their defaults.
std::string dataSet(const std::string& lines, const std::string& cards) {
  return "Test pattern\n" + lines + "\n" + cards + "\nEND*\n";
}

// With no cards given, this pins down the defaults as well as the layout: the limits, D1, SSQTL,
// D2 and WAVE in the expected text are the values used when a data set sets none of them.
TEST(DataSetReader, WritesTheVersionTitleLinesEchoAndTestLines) {
  DataSetFixture f(dataSet(eightLines, ""));
  ASSERT_TRUE(f.read());
  // The title is padded to 80 columns, 12 characters and 68 blanks here. Positions are written
  // without the zero before the decimal point. With 8 lines all of them become test lines, and the
  // required IQ is 8 - 3 = 5.
  const std::string expected =
      "  Version: September 1997 \n"
      "Test pattern" + std::string(68, ' ') + "\n"
      "         .030000    100\n"
      "         .041000     50\n"
      "         .052000     30\n"
      "         .063000     20\n"
      "         .074000     10\n"
      "         .085000      5\n"
      "         .096000      7\n"
      "         .107000      3\n"
      "  KAVRI97 mode. \n"
      " Stop limits\n"
      " Figure of merit required=   10\n"
      " Max number of unindexed lines in figure of merit test=    1\n"
      " The 7 first lines adjusted by their higher orders\n"
      " Max cell edge= 25.0 Max cell volume=    2000.0\n"
      " D1=   .000200 SSQTL=   .050000 D2=   .000400 WAVE=  1.540598\n"
      " Number of test lines=    8 IQ required=    5\n";
  EXPECT_EQ(f.longOutput.str(), expected);
  EXPECT_EQ(f.condensed.str(), expected);
  // The console gets only the version and the mode line, with fewer leading blanks than in the two
  // files. The title, the echo and the limits stay off it.
  EXPECT_EQ(f.consoleText(), "Version: September 1997 \n KAVRI97 mode. \n");
  EXPECT_EQ(f.ctx.pattern.lineCount, 8);
  EXPECT_EQ(f.ctx.pattern.hasIntensities, 1);
  // The pattern arrays count from 1, so index 2 is the second line of the file.
  EXPECT_EQ(f.ctx.pattern.intensity[2], 50);
  // The scaled values are sine square theta times 100000 as integers: 0.03 becomes 3000 and 0.107
  // becomes 10700.
  EXPECT_EQ(f.ctx.pattern.sstScaled[1], 3000);
  EXPECT_EQ(f.ctx.pattern.sstScaled[8], 10700);
  // The limit lies 60 scaled units above the last test line: 10700 + 60 = 10760.
  EXPECT_EQ(f.ctx.pattern.sstScaledLimit, 10760);
  EXPECT_EQ(f.ctx.state.crystalSystem, cubic);
}

// The fixture only calls readDataSet again, so the reader itself has to go back to the start of
// the input. Without that the second read would meet the end of the file instead of the title.
TEST(DataSetReader, ReadsTheSameDataSetAgainAfterRewinding) {
  DataSetFixture f(dataSet(eightLines, "MERIT=12,"));
  ASSERT_TRUE(f.read());
  const std::string first = f.longOutput.str();
  // A value that differs from the card shows that the second read really takes MERIT from the data
  // set again.
  f.ctx.params.MERIT = 99;
  ASSERT_TRUE(f.read());
  // The report is appended to, not replaced, and the second pass must write exactly what the first
  // one wrote.
  EXPECT_EQ(f.longOutput.str(), first + first);
  EXPECT_EQ(f.ctx.params.MERIT, 12);
  EXPECT_EQ(f.ctx.pattern.lineCount, 8);
}

// Leftovers of an earlier data set are planted in the search, the form, the evaluation and the
// state before the read. A field missing from the reset would carry the old result into the next
// data set.
TEST(DataSetReader, ResetsTheWorkingStateOfSearchAndEvaluation) {
  DataSetFixture f(dataSet(eightLines, "OMIT=1,"));
  f.ctx.search.trials.trialCount = 4;
  f.ctx.form.A11 = 0.5f;
  f.ctx.state.solutionReported = 1;
  f.ctx.evaluation.cyclesLeft = 0;
  f.ctx.search.analysisStarted = 1;
  f.ctx.state.solutions020 = 3;
  f.ctx.state.deletedLines = 2;
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.search.trials.trialCount, 0);
  EXPECT_EQ(f.ctx.form.A11, 0.0f);
  EXPECT_EQ(f.ctx.state.solutionReported, 0);
  // This one is not reset to zero: the read sets it to its starting value of 3.
  EXPECT_EQ(f.ctx.evaluation.cyclesLeft, 3);
  EXPECT_EQ(f.ctx.search.analysisStarted, 0);
  EXPECT_EQ(f.ctx.state.solutions020, 0);
  EXPECT_EQ(f.ctx.state.deletedLines, 0);
  // The OMIT=1 card makes the read end at orthorhombic, where the same lines without the card end
  // at cubic.
  EXPECT_EQ(f.ctx.state.crystalSystem, orthorhombic);
  EXPECT_TRUE(hasLine(f.longOutput.str(), " Orthorhombic symmetry "));
}

TEST(DataSetReader, WindowsLineEndsAndAMissingFinalNewlineWork) {
  // The third line has no intensity, so its carriage return must not be taken for a second field.
  // The line holding only a carriage return must count as blank, or the list would run on into the
  // cards. END* is the last text, with no newline after it.
  DataSetFixture f("Title\r\n 0.03 10\r\n 0.041 5\r\n 0.052\r\n\r\nMERIT=7,\r\nEND*");
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.pattern.lineCount, 3);
  EXPECT_EQ(f.ctx.params.MERIT, 7);
  // A line without a second field gets intensity 0 even when other lines of the set have one.
  EXPECT_EQ(f.ctx.pattern.intensity[3], 0);
}

struct ListEndCase {
  const char* name;
  // The text after the title, including the line that ends the list.
  const char* lines;
  // The line that ends the list is not counted.
  int lineCount;
};

// Zero and negative positions end the list by themselves, with no blank line after them. The cards
// follow directly in each case, so the ending line must be used up and the next line left for the
// card reader.
TEST(ObservedLines, TheListEndsAtBlankZeroOrNegative) {
  const std::vector<ListEndCase> cases = {
      {"blank line", " 0.03\n 0.041\n\n", 2},
      {"line of blanks", " 0.03\n 0.041\n      \n", 2},
      {"line of tabs", " 0.03\n 0.041\n\t\t\n", 2},
      {"zero", " 0.03\n 0.041\n 0.0\n", 2},
      {"negative", " 0.03\n -1.5 20\n", 1},
  };
  for (const ListEndCase& c : cases) {
    // USE=1 fits every case, since USE may not exceed the number of observed lines and the
    // shortest list holds one.
    DataSetFixture f(std::string("Title\n") + c.lines + "USE=1,END*\n");
    ASSERT_TRUE(f.read()) << c.name;
    EXPECT_EQ(f.ctx.pattern.lineCount, c.lineCount) << c.name;
  }
}

// The last line counts although no newline follows it. The end of the file ends the list without
// an error of its own, and the run only ends when the cards up to END* are looked for.
TEST(ObservedLines, ListEndingAtTheEndOfTheFileLeavesTheCardsMissing) {
  DataSetFixture f("Title\n 0.03\n 0.041");
  EXPECT_FALSE(f.read());
  EXPECT_EQ(f.endReason, RunEnded::Reason::error);
  EXPECT_EQ(f.ctx.pattern.lineCount, 2);
  EXPECT_NE(f.consoleText().find("End of file on the input data file before END*"), std::string::npos);
}

TEST(ObservedLines, AnEmptyFileHasNoTitle) {
  DataSetFixture f("");
  EXPECT_FALSE(f.read());
  EXPECT_NE(f.consoleText().find("End of file on the input data file before the title line"),
            std::string::npos);
}

struct PositionCase {
  const char* field;
  bool readable;
  // Compared only for readable fields; the others carry 0 as a filler.
  float value;
};

// The field must be a number as a whole: a trailing comma, a second point or an exponent without
// digits makes it unreadable. D works as an exponent letter like E, so 25D-2 is 25 × 0.01 = 0.25.
// Words such as nan and inf, hexadecimal numbers and values too large to hold are refused too.
TEST(ObservedLines, FirstFieldInTheUsualFreeForms) {
  const std::vector<PositionCase> cases = {
      {"0.25", true, 0.25f},   {".25", true, 0.25f},    {"+0.25", true, 0.25f},
      {"1", true, 1.0f},       {"2.5E-1", true, 0.25f}, {"2.5e-1", true, 0.25f},
      {"25D-2", true, 0.25f},  {"1.0E+0", true, 1.0f},  {"abc", false, 0.0f},
      {"0.25,", false, 0.0f},  {"1.2.3", false, 0.0f},  {"E5", false, 0.0f},
      {"2.5E", false, 0.0f},   {".", false, 0.0f},      {"nan", false, 0.0f},
      {"inf", false, 0.0f},    {"1e400", false, 0.0f},  {"0x1p-2", false, 0.0f},
  };
  for (const PositionCase& c : cases) {
    // The good first line keeps the data set usable when the second is dropped, as a set without
    // lines would be refused. IDIV=0 keeps the positions from being adjusted. Neither 0.25 nor 1.0
    // is near a square multiple of 0.03, so no line is removed as a higher order.
    DataSetFixture f(std::string("Title\n 0.03\n ") + c.field + "\n\nUSE=1,IDIV=0,END*\n");
    ASSERT_TRUE(f.read()) << c.field;
    const ObservedPattern& pattern = f.ctx.pattern;
    const std::string console = f.consoleText();
    const bool complained = console.find("Error during internal read.") != std::string::npos;
    EXPECT_EQ(complained, !c.readable) << c.field;
    // An unreadable position drops its line with a message, and the run goes on with the first
    // line alone.
    EXPECT_EQ(pattern.lineCount, c.readable ? 2 : 1) << c.field;
    if (c.readable) {
      EXPECT_FLOAT_EQ(pattern.fullSst[2], c.value) << c.field;
    }
  }
}

struct IntensityCase {
  const char* line;
  // The expected value after any fraction is cut off: 12.9 gives 12 and -5.5 gives -5.
  int intensity;
  bool complained;
};

// The four characters are counted from where the second field starts, not from a fixed column. So
// 12345 gives 1234, and a 7 after many blanks is still 7. An exponent is applied, 1E2 giving 100,
// while 9E99 is too large and strong is no number: both give 0 and a message.
TEST(ObservedLines, IntensityFromTheFirstFourCharactersOfTheSecondField) {
  const std::vector<IntensityCase> cases = {
      {" 0.03 12345", 1234, false},
      {" 0.03        7", 7, false},
      {" 0.03 12.9", 12, false},
      {" 0.03 1 2", 12, false},  // blanks among the four characters are ignored
      {" 0.03 -5.5", -5, false},
      {" 0.03 1E2", 100, false},
      {" 0.03 9E99", 0, true},
      {" 0.03 strong", 0, true},
      {"\t0.03\t\t7", 7, false},  // tabs read as blanks
      {" 0.03\t1\t2", 12, false},
  };
  for (const IntensityCase& c : cases) {
    DataSetFixture f(std::string("Title\n") + c.line + "\n\nIDIV=0,END*\n");
    ASSERT_TRUE(f.read()) << c.line;
    // Unlike a bad position, a bad intensity does not cost the line.
    EXPECT_EQ(f.ctx.pattern.lineCount, 1) << c.line;
    EXPECT_EQ(f.ctx.pattern.intensity[1], c.intensity) << c.line;
    // The only line of the set decides this flag, so a complaint leaves the set without
    // intensities.
    EXPECT_EQ(f.ctx.pattern.hasIntensities, c.complained ? 0 : 1) << c.line;
    const bool complained = f.consoleText().find("Error during internal read.") != std::string::npos;
    EXPECT_EQ(complained, c.complained) << c.line;
  }
}

// The whole-line match matters here: an intensity of 0 written after the position would make it
// fail.
TEST(ObservedLines, LinesWithoutIntensityEchoOnlyTheirPosition) {
  DataSetFixture f("Title\n 0.03\n 0.041\n\nEND*\n");
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.pattern.hasIntensities, 0);
  EXPECT_TRUE(hasLine(f.longOutput.str(), "         .030000"));
}

// Positions rise in steps of 0.005 from 0.035, so 25 lines end at 0.155 and 105 lines at 0.555.
// They are given with six decimals and without intensities.
std::string manyLines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) {
    lines += ' ';
    lines += std::to_string(0.03f + 0.005f * static_cast<float>(i));
    lines += '\n';
  }
  return lines;
}

// Both sides of the limit are checked: 26 lines warn and 25 do not.
TEST(ObservedLines, MoreThan25LinesWarnOnEveryChannel) {
  DataSetFixture f(dataSet(manyLines(26), ""));
  ASSERT_TRUE(f.read());
  for (const std::string& text : {f.longOutput.str(), f.condensed.str()}) {
    EXPECT_NE(text.find("  WARNING...Normally you should not use more \n"
                        "            than the first 25 lines in KAVRI \n"),
              std::string::npos);
  }
  EXPECT_NE(f.consoleText().find(" WARNING...Normally you should not use more \n"
                                 "           than the first 25 lines in KAVRI \n"),
            std::string::npos);

  // A second fixture is needed because the streams of the first already hold the warning.
  DataSetFixture few(dataSet(manyLines(25), ""));
  ASSERT_TRUE(few.read());
  EXPECT_EQ(few.longOutput.str().find("WARNING...Normally"), std::string::npos);
}

TEST(ObservedLines, LinesBeyondTheCapacityArePassedOverWithAWarning) {
  DataSetFixture f(dataSet(manyLines(105), "MERIT=9,"));
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.pattern.lineCount, maxObservedLines);
  EXPECT_EQ(f.ctx.pattern.fullLineCount, maxObservedLines);
  EXPECT_EQ(f.ctx.params.MERIT, 9);  // the cards after the list are still found
  EXPECT_TRUE(hasLine(f.condensed.str(), "  WARNING...Only the first 100 observed lines are used. "));
}

struct ChoiceCase {
  int choice;
  float value;
};

TEST(LineConversion, EachChoiceGivesSineSquareTheta) {
  // With WAVE = 2 every one of these positions is the line at sin²θ = 0.25:
  // θ = 30°, 2θ = 60°, d = 2 Å, 1/d² = 0.25 Å⁻².
  const std::vector<ChoiceCase> cases = {
      {0, 0.25f}, {1, 0.25f}, {2, 30.0f}, {3, 60.0f}, {4, 2.0f}, {7, 0.25f},
  };
  for (const ChoiceCase& c : cases) {
    // WAVE and CHOICE stand after the lines, so the conversion has to wait until the cards are
    // read. With WAVE = 2 the factor WAVE²/4 is 1, which makes 1/d² and sin²θ the same number; d =
    // 2 gives (2 / (2 × 2))² = 0.25.
    DataSetFixture f("Title\n " + std::to_string(c.value) + "\n\nWAVE=2.0, CHOICE=" +
                     std::to_string(c.choice) + ",END*\n");
    ASSERT_TRUE(f.read()) << c.choice;
    EXPECT_NEAR(f.ctx.pattern.sst[1], 0.25f, 1e-6f) << c.choice;
    EXPECT_EQ(f.ctx.pattern.sstScaled[1], 25000) << c.choice;
  }
}

TEST(HigherOrders, AFirstLineTakesItsValueFromItsSecondOrderWhichIsThenRemoved) {
  // 0.0401 is 4 × 0.01 within D1: line 1 becomes 0.0401 / 4 and line 3 is removed.
  DataSetFixture f(dataSet(" 0.0100 9\n 0.0300 8\n 0.0401 7\n 0.0520 6\n 0.0630 5\n", ""));
  ASSERT_TRUE(f.read());
  const ObservedPattern& pattern = f.ctx.pattern;
  // The difference of 0.0401 from 4 × 0.01 is 0.0001, within the default D1 of 0.0002, and 0.0401
  // / 4 = 0.010025.
  EXPECT_FLOAT_EQ(pattern.fullSst[1], 0.010025f);
  // The full arrays keep all five lines under their numbers in the file, while sst and intensity
  // are closed up after the removal. Index 3 therefore means 0.0401 in one and 0.052 in the other.
  EXPECT_EQ(pattern.fullLineCount, 5);
  EXPECT_FLOAT_EQ(pattern.fullSst[3], 0.0401f);
  EXPECT_EQ(pattern.fullIntensity[3], 7);
  EXPECT_EQ(pattern.lineCount, 4);
  EXPECT_FLOAT_EQ(pattern.sst[3], 0.052f);
  EXPECT_EQ(pattern.intensity[3], 6);
  // The slot freed at the end is cleared, so no copy of the last line stays behind.
  EXPECT_EQ(pattern.sst[5], 0.0f);
  EXPECT_EQ(f.ctx.params.USE, 4);  // the defaults follow the new line count
  EXPECT_EQ(f.ctx.params.IQ, 1);
  const std::string block =
      " Line number=  3 should not be included in the KAVRI\n"
      " base line sets. Sine square theta for this line =  4\n"
      " times sine square theta for line number =  1\n"
      " Line number=  3 will be skipped in the trial phase.\n";
  EXPECT_NE(f.longOutput.str().find(block), std::string::npos);
  EXPECT_NE(f.condensed.str().find(block), std::string::npos);
}

TEST(HigherOrders, WithoutIdivOnlyTheRemovalRuns) {
  DataSetFixture f(dataSet(" 0.0100\n 0.0300\n 0.0401\n 0.0520\n 0.0630\n", "IDIV=0,"));
  ASSERT_TRUE(f.read());
  EXPECT_FLOAT_EQ(f.ctx.pattern.sst[1], 0.01f);
  EXPECT_EQ(f.ctx.pattern.lineCount, 4);
  EXPECT_FALSE(hasLine(f.longOutput.str(), " The 7 first lines adjusted by their higher orders"));
}

TEST(HigherOrders, RemovedLinesAreNumberedAsInTheFileAndGivenUseAndIqStay) {
  // 0.04 (line 3) is the second order of line 1, 0.09 (line 5) its third.
  DataSetFixture f(dataSet(" 0.0100\n 0.0300\n 0.0400\n 0.0520\n 0.0900\n 0.0950\n 0.1000\n 0.1100\n",
                           "USE=5, IQ=4,"));
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.pattern.lineCount, 6);
  EXPECT_FLOAT_EQ(f.ctx.pattern.sst[3], 0.052f);
  EXPECT_FLOAT_EQ(f.ctx.pattern.sst[4], 0.095f);
  EXPECT_TRUE(hasLine(f.longOutput.str(), " Line number=  3 will be skipped in the trial phase."));
  EXPECT_TRUE(hasLine(f.longOutput.str(), " Line number=  5 will be skipped in the trial phase."));
  // Defaults for six lines would be 6 and 3, so these values show that the cards win over the new
  // line count.
  EXPECT_EQ(f.ctx.params.USE, 5);
  EXPECT_EQ(f.ctx.params.IQ, 4);
}

// The limit is inclusive: 0.327 is still a test line and 0.3271 is the first one out. USE falls
// from 6 to 4, and IQ follows as 4 - 3 = 1.
TEST(TestLines, TheFirstLineAbove0327CutsUse) {
  DataSetFixture f(dataSet(" 0.100\n 0.150\n 0.200\n 0.327\n 0.3271\n 0.450\n", "IDIV=0,"));
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.params.USE, 4);
  EXPECT_EQ(f.ctx.params.IQ, 1);
  EXPECT_EQ(f.ctx.pattern.sstScaled[4], 32700);
  // Taken from the last test line, 32700 + 60, and not from the last observed line at 0.45.
  EXPECT_EQ(f.ctx.pattern.sstScaledLimit, 32760);
  const std::string tail =
      " Number of lines with SQ less than 0.327 not equal to    6\n"
      " Number of test lines=    4 IQ required=    1\n";
  EXPECT_NE(f.longOutput.str().find(tail), std::string::npos);
  EXPECT_NE(f.condensed.str().find(tail), std::string::npos);
}

// USE is cut to 0 and IQ becomes 0 - 3 = -3. The count line is written before the refusal, so the
// report shows why the run ended.
TEST(TestLines, NoLineUpTo0327LeavesNothingToTestAndIsRefused) {
  DataSetFixture f(dataSet(" 0.400\n 0.500\n", ""));
  EXPECT_FALSE(f.read());
  EXPECT_EQ(f.ctx.params.USE, 0);
  EXPECT_EQ(f.ctx.params.IQ, -3);
  EXPECT_TRUE(hasLine(f.longOutput.str(), " Number of test lines=    0 IQ required=   -3"));
  EXPECT_TRUE(hasLine(f.condensed.str(), "  No test line has sine square theta up to 0.327. "));
}

// IQ is not worked out again from a given USE: it stays at 16, above the 12 test lines, and the
// read accepts that.
TEST(TestLines, UseGivenWithoutIqKeepsTheDefaultIq) {
  DataSetFixture f(dataSet(manyLines(25), "USE=12,"));
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.params.USE, 12);
  EXPECT_EQ(f.ctx.params.IQ, 16);
}

struct RefusalCase {
  const char* name;
  std::string data;
  // The text as the console shows it; the two report files have one more blank in front.
  const char* message;
};

// Each data set breaks one rule. USE=21 comes with 30 lines, because with eight it would also
// exceed the line count, and that case is checked by USE=9.
TEST(DataSetReader, RefusesDataTheSearchCannotUse) {
  const std::vector<RefusalCase> cases = {
      {"WAVE 0", dataSet(eightLines, "WAVE=0,"), " WAVE must be above 0. "},
      {"WAVE negative", dataSet(eightLines, "WAVE=-1.5,"), " WAVE must be above 0. "},
      {"CEM 0", dataSet(eightLines, "CEM=0,"), " CEM must be above 0. "},
      {"VOL 0", dataSet(eightLines, "VOL=0,"), " VOL must not be 0. "},
      {"USE 0", dataSet(eightLines, "USE=0,"), " USE must be above 0. "},
      {"USE negative", dataSet(eightLines, "USE=-4,"), " USE must be above 0. "},
      {"USE 21", dataSet(manyLines(30), "USE=21,"), " USE must not be above 20. "},
      {"USE beyond the lines", dataSet(eightLines, "USE=9,"),
       " USE must not exceed the number of observed lines in use. "},
      {"no lines", "Title\n\nEND*\n", " No observed lines in the data set. "},
  };
  for (const RefusalCase& c : cases) {
    DataSetFixture f(c.data);
    EXPECT_FALSE(f.read()) << c.name;
    EXPECT_EQ(f.endReason, RunEnded::Reason::error) << c.name;
    const std::string line = std::string(" ") + c.message;
    EXPECT_TRUE(hasLine(f.longOutput.str(), line)) << c.name;
    EXPECT_TRUE(hasLine(f.condensed.str(), line)) << c.name;
    EXPECT_TRUE(hasLine(f.consoleText(), c.message)) << c.name;
  }
}

// The comma is missing between the two cards, and NIX is no keyword either; the message covers
// both causes.
TEST(DataSetReader, AnInvalidCardWritesTheErrorBlockAndEndsTheRun) {
  DataSetFixture f(dataSet(eightLines, "MERIT=10 NIX=1,"));
  EXPECT_FALSE(f.read());
  EXPECT_EQ(f.endReason, RunEnded::Reason::error);
  const std::string block =
      " **ERROR** Program control card invalid.\n"
      " Probably missing comma or delimiter keyword\n"
      " or unidentified keyword.\n";
  const std::string longText = f.longOutput.str();
  // The block has to be the very end of the long output, so nothing may be written there after the
  // error.
  EXPECT_EQ(longText.substr(longText.size() - block.size()), block);
  EXPECT_NE(f.condensed.str().find(block), std::string::npos);
  // On the console the first blank of each line is carriage control.
  EXPECT_EQ(f.consoleText(),
            "Version: September 1997 \n"
            "**ERROR** Program control card invalid.\n"
            "Probably missing comma or delimiter keyword\n"
            "or unidentified keyword.\n");
}

}  // namespace
}  // namespace kavri
