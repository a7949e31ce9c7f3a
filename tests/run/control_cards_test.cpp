// The control-card language: statements over cards, the terminator, value conversion and errors.
#include "run/control_cards.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "report/run_ended.h"

namespace kavri {
namespace {

// Feeds card text to readControlCards and checks the returned status and the slots that were
// filled. A CardReading holds the input, the channels and the slots for one text, and repeated
// reads go on where the previous one stopped. Keyword names become positions in keywordTable,
// counted from 1 with 0 for an unknown name, and these positions select the slots. Statements end
// at a comma, not at the end of a card, and END* closes a reading. Value conversion and the change
// to upper case are also tested directly.
int keywordIndex(std::string_view name) {
  for (int k = 1; k <= keywordCount; ++k) {
    if (keywordTable[k] == name) return k;
  }
  return 0;
}

struct CardReading {
  explicit CardReading(const std::string& cards) : input(cards) { report.attachInput(input); }

  // The slots are kept between calls, so a second reading writes over the values of the first.
  CardStatus read() { return readControlCards(report, intSlots, realSlots); }
  int integer(std::string_view name) { return intSlots[keywordIndex(name)]; }
  // Real slots also count from 1, so the keyword after the last integer one is in slot 1. The name
  // must be that of a real keyword, as an integer one would give an index of zero or less.
  float real(std::string_view name) { return realSlots[keywordIndex(name) - integerKeywordCount]; }

  std::istringstream keyboard, input;
  std::ostringstream console;
  // Declared after the streams it is built on, so that they exist before it and outlive it.
  ReportStreams report{keyboard, console};
  // One element more than there are keywords, because slot 0 belongs to none. All start at zero,
  // which is how the tests see that a statement was not read.
  int intSlots[integerKeywordCount + 1] = {};
  float realSlots[keywordCount - integerKeywordCount + 1] = {};
};

TEST(KeywordTable, RealKeywordsStartAtD1AndEndWithMolw) {
  EXPECT_EQ(keywordIndex("D1"), firstRealKeyword);
  EXPECT_EQ(keywordIndex("TRIC"), integerKeywordCount);
  EXPECT_EQ(keywordIndex("MOLW"), keywordCount);
  // The fixed numbers catch a keyword inserted or removed further up the table, which would shift
  // every later slot.
  EXPECT_EQ(keywordIndex("MERIT"), 21);
  EXPECT_EQ(keywordIndex("CHOICE"), 45);
}

struct StatusCase {
  const char* cards;
  CardStatus status;
};

TEST(CardReader, StatusOfEachKindOfCard) {
  const std::vector<StatusCase> cases = {
      {"MERIT=10, END*", cardsRead},
      {"VOL=-2000, MERIT=10, END*", integerGivenToReal},
      {"MERIT=10.7,END*", realGivenToInteger},
      {"MERIT=10.7,WAVE=1.5,END*", realGivenToInteger},  // a right type does not reset it
      {"MERIT=10.7,VOL=2000,END*", integerGivenToReal},  // the latest mismatch counts
      {"VOL=2000\nNIX=1,END*", invalidValue},           // one statement VOL=2000NIX=1
      {"NIX=1,NIX=0,END*", unidentifiedKeyword},
      {"WAVE=1.5E0,END*", invalidValue},
      {"MERIT=+10,END*", invalidValue},
      {"VOL=--2000,END*", invalidValue},
      {"WAVE=1.5.4,END*", invalidValue},
      {"MERIT=1=2,END*", invalidValue},
      {"END,END*", unidentifiedKeyword},  // END closed by a comma is no terminator
      {"MERIT,END*", unidentifiedKeyword},
      {",MERIT=5,END*", unidentifiedKeyword},
      {"COLOUR=5,END*", unidentifiedKeyword},
      {"CONTINUEXXX=1,END*", statementTooLong},  // key of 11 characters
      {"CONTINUEXX=1,END*", unidentifiedKeyword},  // 10 are allowed
      {"VOL=1234567890.12345,END*", statementTooLong},
      {"MERIT=2147483648,END*", invalidValue},
      {"MERIT=-2147483649,END*", invalidValue},
      {"MERIT=3000000000.0,END*", invalidValue},
      {"ENDE*", cardsRead},
      {"END=5*", cardsRead},
  };
  for (const StatusCase& c : cases) {
    // A fresh reading for each row keeps the slots and the keywords already used from carrying
    // over.
    CardReading reading(c.cards);
    // A keyword given twice in one reading has the same status as an unknown one, as the row with
    // two NIX statements shows.
    EXPECT_EQ(reading.read(), c.status) << c.cards;
  }
}

TEST(CardReader, AssignsEachStatementToItsSlot) {
  CardReading reading(
      "merit = 1 0, VOL=-2000,\n"
      "WAVE=1.54056, nix=2.9, D1=.0003, CHOICE=3, TRIC=2-0, LIST=\n"
      ",OS3=7, MS4=8, MOLW=250, END*");
  // A type mismatch does not stop the reading. VOL, NIX and MOLW all mismatch, and the last of
  // them, the integer 250 for the real MOLW, decides the status.
  EXPECT_EQ(reading.read(), integerGivenToReal);
  // Blanks are dropped even inside a number, so "1 0" is read as 10.
  EXPECT_EQ(reading.integer("MERIT"), 10);
  EXPECT_FLOAT_EQ(reading.real("VOL"), -2000.0f);
  EXPECT_FLOAT_EQ(reading.real("WAVE"), 1.54056f);
  // The real 2.9 is cut to 2, not rounded to 3.
  EXPECT_EQ(reading.integer("NIX"), 2);
  EXPECT_FLOAT_EQ(reading.real("D1"), 0.0003f);
  EXPECT_EQ(reading.integer("CHOICE"), 3);
  EXPECT_EQ(reading.integer("TRIC"), -20);  // a minus sign anywhere makes the value negative
  EXPECT_EQ(reading.integer("LIST"), 0);    // an empty value is the integer 0
  EXPECT_EQ(reading.integer("OS3"), 7);
  EXPECT_EQ(reading.integer("MS4"), 8);
  EXPECT_FLOAT_EQ(reading.real("MOLW"), 250.0f);
}

TEST(CardReader, StatementRunsOnOverTheEndOfACard) {
  // The parts join up as MERIT=12,END* because the end of a card separates nothing.
  CardReading reading("MER\nIT=1\n2,END\n*");
  EXPECT_EQ(reading.read(), cardsRead);
  EXPECT_EQ(reading.integer("MERIT"), 12);
}

TEST(CardReader, TabsAreReadAsBlanks) {
  CardReading reading("MERIT\t=\t12,\tNIX=2,\n\tEND*");
  EXPECT_EQ(reading.read(), cardsRead);
  EXPECT_EQ(reading.integer("MERIT"), 12);
  EXPECT_EQ(reading.integer("NIX"), 2);
}

TEST(CardReader, NothingAfterTheTerminatorIsRead) {
  CardReading reading("MERIT=5,END* NIX=4,\nUNKNOWN=1,\n");
  EXPECT_EQ(reading.read(), cardsRead);
  // NIX=4 stands on the same card as the terminator and is dropped with it.
  EXPECT_EQ(reading.integer("NIX"), 0);
  std::string next;
  // The card after the terminator must still be in the input for whoever reads next.
  ASSERT_TRUE(reading.report.readInputLine(next));
  EXPECT_EQ(next, "UNKNOWN=1,");
}

TEST(CardReader, OnlyTheFirst80CharactersOfACardCount) {
  // The 74 blanks and the six characters of "NIX=3," fill the card exactly, so MERIT starts in
  // column 81.
  CardReading reading(std::string(74, ' ') + "NIX=3,MERIT=9,\nEND*");
  EXPECT_EQ(reading.read(), cardsRead);
  EXPECT_EQ(reading.integer("NIX"), 3);
  EXPECT_EQ(reading.integer("MERIT"), 0);
  EXPECT_NE(reading.console.str().find("WARNING...Input line    1: text beyond column 80 ignored: MERIT=9,"),
            std::string::npos)
      << reading.console.str();
}

TEST(CardReader, EachCallMayUseEveryKeywordAgain) {
  CardReading reading("NIX=1,END*\nNIX=2,END*");
  EXPECT_EQ(reading.read(), cardsRead);
  // The second call starts on the next card and may use NIX again, since the check for repeated
  // keywords covers a single call.
  EXPECT_EQ(reading.read(), cardsRead);
  EXPECT_EQ(reading.integer("NIX"), 2);
}

TEST(CardReader, InputEndingBeforeTheTerminatorEndsTheRun) {
  // These are a card without END, an END without its asterisk, and an input with no card at all.
  for (const char* cards : {"MERIT=10,", "MERIT=10,END", ""}) {
    CardReading reading(cards);
    try {
      reading.read();
      ADD_FAILURE() << "no end of run for " << cards;
    } catch (const RunEnded& ended) {
      EXPECT_EQ(ended.reason, RunEnded::Reason::error);
    }
    EXPECT_NE(reading.console.str().find("End of file on the input data file before END*"),
              std::string::npos);
  }
}

// Only the member that matches the type is compared; the other one is a filler.
struct ValueCase {
  const char* text;
  int type;
  int integer;
  float real;
};

TEST(ConvertValue, IntegersRealsAndInvalidTexts) {
  const std::vector<ValueCase> cases = {
      {"10", integerValue, 10, 0.0f},
      {"", integerValue, 0, 0.0f},
      {"-2147483648", integerValue, INT_MIN, 0.0f},
      {"2147483647", integerValue, INT_MAX, 0.0f},
      {"000000000000012", integerValue, 12, 0.0f},
      {"2147483648", invalidValueType, 0, 0.0f},
      {"1.5", realValue, 0, 1.5f},
      {"-.25", realValue, 0, -0.25f},
      {"7.", realValue, 0, 7.0f},
      {"25.-", realValue, 0, -25.0f},
      {"1.5E0", invalidValueType, 0, 0.0f},
      {"+1", invalidValueType, 0, 0.0f},
      {"1a", invalidValueType, 0, 0.0f},
  };
  for (const ValueCase& c : cases) {
    // The size of the number decides, not the count of its digits: 15 characters with leading
    // zeros give 12, while 2147483648 is one too large for an int and invalid. A minus sign may
    // also stand at the end, so "25.-" gives -25.
    const ConvertedValue value = convertValue(c.text);
    EXPECT_EQ(value.type, c.type) << c.text;
    if (c.type == integerValue) {
      EXPECT_EQ(value.integer, c.integer) << c.text;
    }
    if (c.type == realValue) {
      EXPECT_FLOAT_EQ(value.real, c.real) << c.text;
    }
  }
}

TEST(UpperCaseCard, TurnsOnlyLettersAToZ) {
  std::string card = "merit=10, wave=1.5 *z";
  // The card is changed in place, and digits, blanks and signs must come through as they were.
  upperCaseCard(card);
  EXPECT_EQ(card, "MERIT=10, WAVE=1.5 *Z");
}

}  // namespace
}  // namespace kavri
