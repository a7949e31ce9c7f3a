// The command line of `kavri index`: reading options, settings as cards, runs, and what is refused.
#include "app/index_options.h"

#include <gtest/gtest.h>

#include "app/batch.h"

namespace kavri::app {
namespace {

// One command line mixes both ways of giving a value (--unit D and --wave=MoKa1), short options
// and two files ahead of the options, so each field checked below has to survive the others.
TEST(IndexOptions, ReadingOptionsAndSettingsAsCards) {
  // The value -0.03 starts with a dash yet belongs to --zero. --jobs and -j are different
  // settings: 4 must land in jobs and 2 in threads.
  const ParsedOptions parsed = parseIndexOptions({"a.txt", "b.csv", "--unit", "D", "--wave=MoKa1", "--zero", "-0.03",
                                                  "--vol", "3000", "--merit", "20", "--cards", "nix=2, TRIC=1",
                                                  "--jobs", "4", "-j", "2", "--block", "2", "-o", "out"});
  // ASSERT ends the test here, because the fields of a refused command line are not worth
  // comparing.
  ASSERT_EQ(parsed.error, "");
  const IndexOptions& o = parsed.options;
  EXPECT_EQ(o.inputs, (std::vector<std::string>{"a.txt", "b.csv"}));
  EXPECT_EQ(o.reading.unit, input::GivenUnit::dSpacing);
  // EXPECT_EQ compares doubles exactly, so the name MoKa1 must resolve to the very double this
  // literal gives.
  EXPECT_EQ(o.reading.wavelength, 0.7093171);
  EXPECT_EQ(o.reading.zero, -0.03);
  EXPECT_EQ(o.reading.block, 2);
  EXPECT_EQ(o.jobs, 4);
  EXPECT_EQ(o.threads, 2);
  EXPECT_EQ(o.outputDirectory, "out");
  std::string cards;
  // Joining the cards into one string checks their number, order and spelling together: --vol and
  // --merit become cards ahead of those from --cards, nix is upper-cased and the blank after the
  // comma is dropped.
  for (const input::CardStatement& s : o.reading.cards) cards += s.key + "=" + s.value + " ";
  EXPECT_EQ(cards, "VOL=3000 MERIT=20 NIX=2 TRIC=1 ");
}

TEST(IndexOptions, WrongValuesAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    // A fragment that the message must contain, not the whole message.
    const char* error;
  };
  // A missing value (--wave at the end) and an empty one (--name=) get different messages. The
  // value 2e3 is quoted as 2E3, since cards are upper-cased before they are checked. Control bytes
  // in an argument must come back as visible text, so the expected strings double the backslash.
  const Case cases[] = {
      {{"a", "--unit", "degrees"}, "--unit takes 2theta, theta, d, q, 1/d2 or sin2theta, not 'degrees'"},
      {{"a", "--wave", "CuKb"}, "--wave takes a wavelength in Å"},
      {{"a", "--zero", "0.3x"}, "--zero takes degrees 2θ"},
      {{"a", "--zero", "12"}, "at most 5 either way"},
      {{"a", "--merit", "10.5"}, "--merit takes a whole number, not '10.5'"},
      {{"a", "--vol", "2e3"}, "--vol: the value of VOL, '2E3', is no number the cards take"},
      {{"a", "--cards", "FOO=1"}, "--cards: unknown keyword FOO"},
      {{"a", "--cards", "CHOICE=3"}, "--cards: give the unit with --unit"},
      {{"a", "--cards", "WAVE=1.54"}, "--cards: give the wavelength with --wave"},
      {{"a", "--jobs", "0"}, "--jobs takes a number of files at a time"},
      {{"a", "--block", "0"}, "--block takes the number of a peak list"},
      {{"a", "--wave"}, "--wave needs a value"},
      {{"a", "b", "--show-search"}, "--show-search shows one search"},
      {{"a", "b", "--name", "n"}, "--name names the results of one input"},
      {{"a", "--name", "d/n"}, "--name takes a file name without a folder, not 'd/n'"},
      {{"a", "--name", ".."}, "--name takes a file name without a folder"},
      {{"a", "--name="}, "--name takes a file name without a folder, not ''"},
      {{"a", "-"}, "- (standard input) is read alone"},
      {{"-", "--", "-"}, "- (standard input) is read alone"},
      {{"a", "--frobnicate"}, "unknown option --frobnicate"},
      {{"-x.txt"}, "unknown option -x.txt (a file whose name starts with '-': put -- before it, or write ./-x.txt)"},
      {{"a", "--wave", "0"}, "--wave takes a wavelength in Å or a name: '0' is no wavelength of X-ray or neutron"},
      {{"a", "--wave", "8keV"}, "'8keV' is an energy, not a wavelength"},
      {{"a", "--unit", "\x1b[2J"}, "not '\\x1b[2J'"},
      {{"a", "-\x1b]0;owned\x07"}, "unknown option -\\x1b]0;owned\\x07"},
      {{"--"}, "no input file given"},
      {{}, "no input file given"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseIndexOptions(c.arguments);
    // An accepted command line fails here too, because its empty error contains none of the
    // fragments.
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
  }
}

TEST(IndexOptions, DoubleDashEndsTheOptionsAndADashAloneIsAFile) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> inputs;
  };
  // Only the first -- ends the options: in the second case --help and the second -- are both file
  // names, while --out before it still takes its value.
  const Case cases[] = {
      {{"--", "-x.txt"}, {"-x.txt"}},
      {{"a.txt", "--out", "o", "--", "--help", "--"}, {"a.txt", "--help", "--"}},
      {{"--", "-"}, {"-"}},  // standard input, as with cat -- -
      {{"./-x.txt"}, {"./-x.txt"}},
      {{"-"}, {"-"}},
      {{"--out", "-dir", "a.txt"}, {"a.txt"}},  // an option's value may start with '-'
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseIndexOptions(c.arguments);
    EXPECT_EQ(parsed.error, "");
    // Catches a --help after -- that is obeyed as an option instead of being kept as a file name.
    EXPECT_FALSE(parsed.options.help);
    EXPECT_EQ(parsed.options.inputs, c.inputs);
  }
}

TEST(IndexOptions, WaveTakesWhatAFilesCommentTakes) {
  struct Case {
    const char* value;
    double angstrom;
  };
  // The nm value is converted to Å (0.15405981 × 10 = 1.5405981) and must equal the literal
  // exactly; 1,5418 has a decimal comma.
  const Case cases[] = {{"Mo", 0.7093171}, {"Cu Ka1", 1.5405981}, {"0.15405981 nm", 1.5405981}, {"1,5418", 1.5418}};
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseIndexOptions({"a", "--wave", c.value});
    EXPECT_EQ(parsed.error, "") << c.value;
    EXPECT_EQ(parsed.options.reading.wavelength, c.angstrom) << c.value;
  }
}

TEST(IndexOptions, InputsThatWouldWriteTheSameFilesAreNamed) {
  IndexOptions o;
  // With one output directory the folder and extension no longer tell inputs apart: x/p.txt and
  // y/p.dat both come down to p, while x/q.txt stays distinct.
  o.inputs = {"x/p.txt", "y/p.dat", "x/q.txt"};
  o.outputDirectory = "out";
  EXPECT_NE(outputNameClash(o).find("the results of y/p.dat and the results of x/p.txt would write the same file"),
            std::string::npos)
      << outputNameClash(o);
  o.outputDirectory.reset();
  EXPECT_EQ(outputNameClash(o), "");  // each beside its own input
  // The inputs lie in different folders, x and y, so the summary goes to the current one; once
  // they share x, as below, it goes there.
  EXPECT_EQ(summaryDirectory(o), ".");
  o.inputs = {"x/p.txt", "x/q.txt"};
  EXPECT_EQ(summaryDirectory(o), "x");
}

// Outputs that would replace an input, or the summary: refused by name.
TEST(IndexOptions, OutputsThatWouldReplaceAnInputOrTheSummaryAreNamed) {
  // Results take the input's name with another extension, so x/q.html and x/q.long would be
  // replaced by their own results, and x/summary.txt collides with the summary through its
  // results, not as an input.
  const struct {
    std::vector<std::string> inputs;
    const char* says;
  } cases[] = {
      {{"x/summary.csv", "x/q.txt"}, "the batch summary would overwrite the input x/summary.csv"},
      {{"x/summary.jsonl", "x/q.txt"}, "the batch summary would overwrite the input x/summary.jsonl"},
      {{"x/summary.txt", "x/q.txt"}, "the batch summary and the results of x/summary.txt would write the same file"},
      {{"x/q.html", "x/r.txt"}, "the results of x/q.html would overwrite the input x/q.html"},
      {{"x/q.dat", "x/q.txt"}, "the results of x/q.txt and the results of x/q.dat would write the same file"},
      {{"x/q.long", "x/r.txt"}, "the results of x/q.long would overwrite the input x/q.long"},
  };
  for (const auto& c : cases) {
    // Fresh options leave the output directory unset, so each case is judged with results written
    // beside the inputs.
    IndexOptions o;
    o.inputs = c.inputs;
    EXPECT_NE(outputNameClash(o).find(c.says), std::string::npos) << outputNameClash(o);
  }
}

}  // namespace
}  // namespace kavri::app
