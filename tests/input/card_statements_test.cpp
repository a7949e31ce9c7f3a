// The cards as statements: split, read whole and checked as the search's reader would, merged with options, written.
#include "input/card_statements.h"

#include <gtest/gtest.h>

#include "support/text_lines.h"

namespace kavri::input {
namespace {

using testing_support::linesOf;

// Flattens each statement to "KEY=value@line " so that one string comparison covers keys, values,
// order and source lines. A blank follows the last statement too, so the expected texts must end
// in one.
std::string joined(const std::vector<CardStatement>& statements) {
  std::string text;
  for (const CardStatement& s : statements) text += s.key + "=" + s.value + "@" + std::to_string(s.sourceLine) + " ";
  return text;
}

TEST(DataSetParts, TitleObservedLinesAndCardsComeApartAndBackTogether) {
  const std::string text =
      "Title\n"
      "  27.4 100\n"
      "  36.1  45\n"
      "\n"
      "CHOICE=3,\n"
      "END*\n";
  const DataSetParts parts = splitDataSet(text);
  EXPECT_EQ(parts.title, "Title");
  // The blank line that ends the list stays with the observed lines as an empty string; without it
  // joinDataSet could not give back the same text.
  EXPECT_EQ(parts.observedLines, (std::vector<std::string>{"  27.4 100", "  36.1  45", ""}));
  EXPECT_EQ(parts.cardLines, (std::vector<std::string>{"CHOICE=3,", "END*"}));
  EXPECT_EQ(joinDataSet(parts), text);
  // A zero position ends the list as a blank line does.
  const DataSetParts zeroEnd = splitDataSet("T\n0.1\n0.0\nNIX=2, END*\n");
  // The 0.0 line is kept among the observed lines, and the cards begin right after it.
  EXPECT_EQ(zeroEnd.observedLines, (std::vector<std::string>{"0.1", "0.0"}));
  EXPECT_EQ(zeroEnd.cardLines, (std::vector<std::string>{"NIX=2, END*"}));
}

TEST(CardStatements, WholeLinesUpToTheEndCard) {
  // "choice=3, " takes 10 columns and the padding 75, so "wave" starts in column 86.
  const std::string longCard = "choice=3, " + std::string(75, ' ') + "wave = 0.7093171,";
  const std::vector<CardStatement> s = cardStatementsOf({longCard, "NIX=2, END*, MERIT=99,", "TRIC=1,"});
  // Three statements, not five: MERIT follows END* on its card and TRIC stands on the next card,
  // and both are dropped.
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].key, "CHOICE");
  EXPECT_EQ(s[0].value, "3");
  EXPECT_EQ(s[1].key, "WAVE");  // beyond column 80, read all the same
  EXPECT_EQ(s[1].value, "0.7093171");
  EXPECT_EQ(s[2].key, "NIX");
}

TEST(CardStatements, ChangedAndWrittenWithinEightyColumns) {
  std::vector<CardStatement> s = cardStatementsOf({"CHOICE=3, NIX=1,", "END*"});
  // NIX is already there, so its value changes in place; the check of the first written line
  // relies on it staying right behind CHOICE.
  setStatement(s, "NIX", "2");
  // Each of these takes at least 14 characters, 168 or more in all, so the cards cannot fit on one
  // line of 80 and have to be wrapped.
  for (int k = 0; k < 12; ++k) setStatement(s, "KEY" + std::to_string(k), "0.0001234");
  ASSERT_NE(findStatement(s, "NIX"), nullptr);
  EXPECT_EQ(findStatement(s, "NIX")->value, "2");
  EXPECT_EQ(findStatement(s, "MERIT"), nullptr);
  const std::vector<std::string> lines = cardLinesOf(s);
  EXPECT_EQ(lines.back(), "END*");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  // Reading the written cards back gives the same number of statements, so none is lost or split
  // where a line is broken.
  EXPECT_EQ(cardStatementsOf(lines).size(), s.size());
  // rfind from position 0 can match only at the start of the line.
  EXPECT_EQ(lines.front().rfind("CHOICE=3, NIX=2,", 0), 0u);
}

TEST(CheckedCards, ReadAsTheSearchReadsThemBlanksCaseAndLinesIgnored) {
  const CheckedCards cards = readCheckedCards("c.dat", linesOf("x\nchoice = 3, Wave=\n 1.54056,\tmerit=5 *\nEND*\n"), 1);
  EXPECT_TRUE(cards.endFound);
  // A statement may run over a line end; a * ends it as a comma does.
  EXPECT_EQ(joined(cards.statements), "CHOICE=3@2 WAVE=1.54056@2 MERIT=5@3 ");
}

TEST(CheckedCards, OptionsReplaceTheFilesKeywordsAndTheLastOptionWins) {
  const std::vector<CardStatement> file = {{"CHOICE", "3", 5}, {"MERIT", "5", 5}, {"NIX", "2", 6}};
  const std::vector<CardStatement> options = {{"MERIT", "20"}, {"VOL", "3000"}, {"MERIT", "30"}};
  EXPECT_EQ(joined(mergedStatements(file, options)), "CHOICE=3@5 NIX=2@6 MERIT=30@0 VOL=3000@0 ");
}

TEST(CheckedCards, AnOptionsCardsAreCheckedAsTheFilesAre) {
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
    const std::vector<CardStatement> statements = optionCardStatements(c.text, error);
    // For an accepted card c.error is empty, and an empty text is found in any string. The next
    // check is the one that demands an empty error there.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    EXPECT_EQ(error.empty(), std::string(c.error).empty()) << c.text << ": " << error;
    EXPECT_EQ(statements.size(), c.statements) << c.text;
  }
}

}  // namespace
}  // namespace kavri::input
