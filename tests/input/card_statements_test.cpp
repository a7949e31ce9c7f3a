// The control cards as statements: read as the search's reader reads them but whole, merged with options, written.
#include "input/card_statements.h"
#include "support/text_lines.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kavri::input {
namespace {

using testing_support::linesOf;

std::string joined(const std::vector<CardStatement>& statements) {
  std::string text;
  for (const CardStatement& s : statements) text += s.keyword + "=" + s.value + "@" + std::to_string(s.sourceLine) + " ";
  return text;
}

TEST(CardStatements, ReadAsTheSearchReadsThemBlanksCaseAndLinesIgnored) {
  const CardStatements cards = readCardStatements("c.dat", linesOf("x\nchoice = 3, Wave=\n 1.54056,\tmerit=5 *\nEND*\n"), 1);
  EXPECT_TRUE(cards.endFound);
  // A statement may run over a line end; a * ends it as a comma does.
  EXPECT_EQ(joined(cards.statements), "CHOICE=3@2 WAVE=1.54056@2 MERIT=5@3 ");
}

TEST(CardStatements, OptionsReplaceTheFilesKeywordsAndTheLastOptionWins) {
  const std::vector<CardStatement> file = {{"CHOICE", "3", 5}, {"MERIT", "5", 5}, {"NIX", "2", 6}};
  const std::vector<CardStatement> options = {{"MERIT", "20", 0}, {"VOL", "3000", 0}, {"MERIT", "30", 0}};
  EXPECT_EQ(joined(mergedStatements(file, options)), "CHOICE=3@5 NIX=2@6 MERIT=30@0 VOL=3000@0 ");
}

TEST(CardStatements, WrittenWithinEightyColumnsEndingWithEnd) {
  std::vector<CardStatement> many;
  for (const char* k : {"OH1", "OK1", "OL1", "OS1", "OH2", "OK2", "OL2", "OS2", "OH3", "OK3", "OL3", "OS3", "KH",
                        "KK", "KL", "KS", "THH", "THK", "THL", "THS"}) {
    many.push_back({k, "12345", 0});
  }
  const std::string text = cardText(many);
  std::istringstream in(text);
  std::string line, last;
  int lines = 0;
  for (; std::getline(in, line); ++lines) {
    EXPECT_LE(line.size(), 80u);
    last = line;
  }
  EXPECT_GT(lines, 2);
  EXPECT_EQ(last, "END*");
  const CardStatements back = readCardStatements("c.dat", linesOf(text), 0);
  EXPECT_EQ(back.statements.size(), many.size());
}

TEST(CardStatements, AnOptionsCardsAreCheckedAsTheFilesAre) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
    std::size_t statements;
  };
  const Case cases[] = {
      {"MERIT=5, NIX=2", "", 2},
      {"merit = 5, nix = 2,", "", 2},
      {"FOO=1", "unknown keyword FOO", 0},
      {"MERIT=5e1", "the value of MERIT, '5E1', is no number the cards take", 0},
      {"MERIT=5, END*", "END* ends the cards of a file, not an option", 0},
      {"MERIT", "expected KEY=value, found MERIT", 0},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::vector<CardStatement> statements = cardStatementsOf(c.text, error);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    EXPECT_EQ(error.empty(), std::string(c.error).empty()) << c.text << ": " << error;
    EXPECT_EQ(statements.size(), c.statements) << c.text;
  }
}

}  // namespace
}  // namespace kavri::input
