// The cards as statements: split, changed and written again within 80 columns.
#include "input/card_statements.h"

#include <gtest/gtest.h>

namespace kavri::input {
namespace {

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
  EXPECT_EQ(parts.observedLines, (std::vector<std::string>{"  27.4 100", "  36.1  45", ""}));
  EXPECT_EQ(parts.cardLines, (std::vector<std::string>{"CHOICE=3,", "END*"}));
  EXPECT_EQ(joinDataSet(parts), text);
  // A zero position ends the list as a blank line does.
  const DataSetParts zeroEnd = splitDataSet("T\n0.1\n0.0\nNIX=2, END*\n");
  EXPECT_EQ(zeroEnd.observedLines, (std::vector<std::string>{"0.1", "0.0"}));
  EXPECT_EQ(zeroEnd.cardLines, (std::vector<std::string>{"NIX=2, END*"}));
}

TEST(CardStatements, WholeLinesUpToTheEndCard) {
  const std::string longCard = "choice=3, " + std::string(75, ' ') + "wave = 0.7093171,";
  const std::vector<CardStatement> s = cardStatementsOf({longCard, "NIX=2, END*, MERIT=99,", "TRIC=1,"});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].key, "CHOICE");
  EXPECT_EQ(s[0].value, "3");
  EXPECT_EQ(s[1].key, "WAVE");  // beyond column 80, read all the same
  EXPECT_EQ(s[1].value, "0.7093171");
  EXPECT_EQ(s[2].key, "NIX");
}

TEST(CardStatements, ChangedAndWrittenWithinEightyColumns) {
  std::vector<CardStatement> s = cardStatementsOf({"CHOICE=3, NIX=1,", "END*"});
  setStatement(s, "NIX", "2");
  for (int k = 0; k < 12; ++k) setStatement(s, "KEY" + std::to_string(k), "0.0001234");
  ASSERT_NE(findStatement(s, "NIX"), nullptr);
  EXPECT_EQ(findStatement(s, "NIX")->value, "2");
  EXPECT_EQ(findStatement(s, "MERIT"), nullptr);
  const std::vector<std::string> lines = cardLinesOf(s);
  EXPECT_EQ(lines.back(), "END*");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_EQ(cardStatementsOf(lines).size(), s.size());
  EXPECT_EQ(lines.front().rfind("CHOICE=3, NIX=2,", 0), 0u);
}

}  // namespace
}  // namespace kavri::input
