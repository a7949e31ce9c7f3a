// The channels: carriage control on the console, free-form lines, input reading.
#include "report/report_streams.h"

#include <gtest/gtest.h>

#include <sstream>

#include "report/run_ended.h"

namespace kavri {
namespace {

// Runs ReportStreams on string streams and compares what reaches each channel, character by
// character. Text goes in through writeText, writeFree or write with a format; the console uses up
// the first character of a line as a control, while the long and condensed outputs keep it.
// Outputs and input have to be attached before they are used, and a console line stays open until
// a later line, a keyboard read or closeAll ends it. Other tests cover input lines, a failing
// output, formats that reuse storage and the digest of the output.
struct ConsoleCase {
  const char* name;
  std::vector<std::string> lines;
  std::string expected;
};

TEST(ReportStreams, ConsoleTakesTheFirstCharacterAsCarriageControl) {
  const std::vector<ConsoleCase> cases = {
      {"blank starts a line", {" one", " two"}, "one\ntwo\n"},
      {"zero puts an empty line before", {" one", "0two"}, "one\n\ntwo\n"},
      {"plus overwrites the previous line", {" 10%", "+20%"}, "10%\r20%\n"},
      {"one starts a new page", {" a", "1b"}, "a\n\fb\n"},
      {"a letter in the first column is lost", {"Version"}, "ersion\n"},
      {"asterisks after the blank show in column one", {" ** CUBIC"}, "** CUBIC\n"},
  };
  for (const ConsoleCase& c : cases) {
    std::istringstream keyboard;
    std::ostringstream console;
    ReportStreams streams(keyboard, console);
    for (const std::string& line : c.lines) streams.writeText(Channel::console, line);
    // The console puts off the end of a line, because a following plus must still be able to
    // return to its start, as in 10%, carriage return, 20%. Closing ends the last line, so the
    // text is compared only afterwards.
    streams.closeAll();
    EXPECT_EQ(console.str(), c.expected) << c.name;
  }
}

TEST(ReportStreams, FilesKeepEveryCharacterAndFreeFormAddsOneBlank) {
  std::istringstream keyboard;
  std::ostringstream console, longOutput, condensed;
  ReportStreams streams(keyboard, console);
  streams.attachLongOutput(longOutput);
  streams.attachCondensed(condensed);
  streams.writeFree(Channel::longOutput, " SPACE DIAGONAL TEST ");
  // The blank that free form adds is used up here as carriage control, so the text's own leading
  // blank is what shows on the console.
  streams.writeFree(Channel::console, " OPEN ERROR ON PRINTER OUTPUT FILE ");
  // One call renders the line for both channels, and the two must receive the same text.
  streams.write({Channel::longOutput, Channel::condensed}, R"(" Number of test lines=" I5 " IQ required=" I5)",
                19, 16);
  // The integer takes six characters after the text, five blanks and the digit 2.
  streams.writeFree(Channel::condensed, " Number of plausible solutions =", 2);
  // File lines are complete as soon as they are written, so they can be compared before closeAll,
  // unlike the console.
  EXPECT_EQ(longOutput.str(), "  SPACE DIAGONAL TEST \n Number of test lines=   19 IQ required=   16\n");
  EXPECT_EQ(condensed.str(),
            " Number of test lines=   19 IQ required=   16\n  Number of plausible solutions =     2\n");
  streams.closeAll();
  EXPECT_EQ(console.str(), " OPEN ERROR ON PRINTER OUTPUT FILE \n");
}

TEST(ReportStreams, InputLinesLoseWindowsLineEndsAndTheLastLineNeedsNoNewline) {
  std::istringstream keyboard;
  std::ostringstream console;
  std::istringstream input("title\r\n 12.5 100\r\nEND*");
  ReportStreams streams(keyboard, console);
  streams.attachInput(input);
  std::string line;
  ASSERT_TRUE(streams.readInputLine(line));
  EXPECT_EQ(line, "title");
  ASSERT_TRUE(streams.readInputLine(line));
  EXPECT_EQ(line, " 12.5 100");
  ASSERT_TRUE(streams.readInputLine(line));
  EXPECT_EQ(line, "END*");
  EXPECT_FALSE(streams.readInputLine(line));
  // The input has already been read to its end, so rewinding must make the stream readable again
  // as well as move it back.
  streams.rewindInput();
  ASSERT_TRUE(streams.readInputLine(line));
  EXPECT_EQ(line, "title");
}

TEST(ReportStreams, KeyboardReadEndsTheOpenConsoleLineAndPollDefaultsToNoKey) {
  std::istringstream keyboard("in.dat\n");
  std::ostringstream console;
  ReportStreams streams(keyboard, console);
  // This prompt leaves its line open; the newline expected below comes from the keyboard read.
  streams.writeFree(Channel::console, "Input file......: ");
  std::string name;
  ASSERT_TRUE(streams.readKeyboardLine(name));
  EXPECT_EQ(name, "in.dat");
  EXPECT_EQ(console.str(), "Input file......: \n");
  // The end of the keyboard input is reported by the return value, not by ending the run.
  EXPECT_FALSE(streams.readKeyboardLine(name));
  EXPECT_EQ(streams.pollKeyboard(), 0);
  streams.setKeyboardPoll([] { return 'i'; });
  EXPECT_EQ(streams.pollKeyboard(), 'i');
}

TEST(ReportStreams, AFailedWriteIsToldOnTheOtherChannelsAndEndsTheRun) {
  std::istringstream keyboard;
  std::ostringstream console, broken, condensed;
  // The stream is broken before it is attached, so the failure shows at the first write and not
  // when attaching.
  broken.setstate(std::ios::badbit);
  ReportStreams streams(keyboard, console);
  streams.attachLongOutput(broken);
  streams.attachCondensed(condensed);
  // The exception is caught by hand so that its reason can be checked; the ADD_FAILURE covers the
  // case where nothing is thrown.
  try {
    streams.writeFree(Channel::longOutput, "lost");
    ADD_FAILURE() << "the failed write did not end the run";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.reason, RunEnded::Reason::error);
  }
  EXPECT_TRUE(streams.writeFailed());
  // The failed channel takes no more lines and the end of the run goes on.
  EXPECT_NO_THROW(streams.writeFree(Channel::longOutput, "after"));
  // Closing must not throw a second time, since it is still needed after RunEnded has been caught.
  EXPECT_NO_THROW(streams.closeAll());
  // The message goes out in free form: the condensed output keeps the added blank and the console
  // uses it up.
  EXPECT_EQ(condensed.str(), " Write error on the long output file: the write failed\n");
  EXPECT_EQ(console.str(), "Write error on the long output file: the write failed\n");
}

// The parsed formats are found by the address of their text: a format built
// at run time in the storage of an earlier one must still be read afresh.
TEST(ReportStreams, AFormatInTheStorageOfAnEarlierOneIsParsedAgain) {
  std::istringstream keyboard;
  std::ostringstream console, longOutput;
  ReportStreams streams(keyboard, console);
  streams.attachLongOutput(longOutput);
  std::string format;
  // The 64 characters hold every format below, so the assignments stay in one buffer and all the
  // formats share an address.
  format.reserve(64);
  const char* const storage = format.data();
  format = R"(" A=" I3)";
  streams.write(Channel::longOutput, format, 7);
  streams.write(Channel::longOutput, format, 8);
  format = R"(" B=" F6.2 / " C=" I2)";
  streams.write(Channel::longOutput, format, 1.5f, 3);
  // This text is the beginning of the previous format at the same address, so only its length
  // tells them apart. A stale parse would add a line with C=.
  format = R"(" B=" F6.2)";
  streams.write(Channel::longOutput, format, 2.25f);
  // Had the buffer moved, the test would no longer exercise the shared address.
  ASSERT_EQ(format.data(), storage);
  EXPECT_EQ(longOutput.str(), " A=  7\n A=  8\n B=  1.50\n C= 3\n B=  2.25\n");
}

TEST(ReportStreams, OutputDigestTellsEqualSequencesOfLinesApart) {
  std::istringstream keyboard;
  std::ostringstream console, longOutput;
  ReportStreams streams(keyboard, console);
  streams.attachLongOutput(longOutput);
  // Taking the digest must also start a new one, or the same two lines could not give the same
  // value twice.
  auto digestOf = [&streams](std::initializer_list<std::pair<Channel, const char*>> lines) {
    for (const auto& [channel, text] : lines) streams.writeText(channel, text);
    return streams.takeOutputDigest();
  };
  const std::uint64_t first = digestOf({{Channel::longOutput, " a"}, {Channel::console, " b"}});
  EXPECT_EQ(digestOf({{Channel::longOutput, " a"}, {Channel::console, " b"}}), first);
  EXPECT_NE(digestOf({{Channel::console, " a"}, {Channel::console, " b"}}), first);
  // The joined text is the same as that of the two lines, so the division into lines must count
  // too.
  EXPECT_NE(digestOf({{Channel::longOutput, " a b"}}), first);
}

}  // namespace
}  // namespace kavri
