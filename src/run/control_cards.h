// The control-card language: KEY=value statements that set the keyword slots.
#pragma once

#include <string>
#include <string_view>

#include "core/run_parameters.h"
#include "report/report_streams.h"

namespace kavri {

// The keywords in slot order; index 0 is unused. 1..54 take integers,
// 55..63 (from firstRealKeyword on) take reals.
inline constexpr std::string_view keywordTable[keywordCount + 1] = {
    "",
    "OH1", "OK1", "OL1", "OS1", "OH2", "OK2", "OL2", "OS2", "OH3", "OK3", "OL3", "OS3",
    "KH", "KK", "KL", "KS",
    "THH", "THK", "THL", "THS",
    "MERIT", "NIX", "LIST", "OMIT", "SELECT", "USE", "IQ", "MONO",
    "MH1", "MK1", "ML1", "MH2", "MK2", "ML2", "MH3", "MK3", "ML3",
    "MS1", "MS2", "MS3",
    "MH4", "MK4", "ML4", "MS4",
    "CHOICE", "CONTINUE", "MONOGAM", "MONOSET", "MRESONE", "MRESTWO", "VCRIT", "IDIV", "SHORT", "TRIC",
    "D1", "SSQTL", "D2", "CEM", "VOL", "WAVE", "DENS", "EDENS", "MOLW",
};

// Result of reading the cards: 0, 4 and 5 are success, 1 to 3 end the run.
enum CardStatus : int {
  cardsRead = 0,
  statementTooLong = 1,
  unidentifiedKeyword = 2,
  invalidValue = 3,
  realGivenToInteger = 4,  // the latest mismatched statement gave a real to an integer keyword
  integerGivenToReal = 5,  // ... an integer to a real keyword
};

constexpr int cardWidth = 80;
constexpr int maxStatementLength = 26;
constexpr int maxKeyLength = 10;
constexpr int maxValueLength = 15;

// Reads cards from the input data file until the END terminator or an error,
// assigning each statement to its slot as it closes. Input that ends before
// the terminator writes an end-of-file message on the console and ends the run.
CardStatus readControlCards(ReportStreams& report, int (&intSlots)[integerKeywordCount + 1],
                            float (&realSlots)[keywordCount - integerKeywordCount + 1]);

// Turns a to z into upper case, in place.
void upperCaseCard(std::string& card);

enum ValueType : int { integerValue = 1, realValue = 2, invalidValueType = 3 };

struct ConvertedValue {
  int type = integerValue;
  int integer = 0;
  float real = 0.0f;
};

// Converts the text after "=" (at most 15 characters; blanks are ignored).
// Digits only give an integer, digits with one point a real; a minus sign
// anywhere makes the value negative. Exponents and "+" are invalid, and so is
// an integer outside the 32-bit range.
ConvertedValue convertValue(std::string_view value);

// 0 to 9 for a digit, -1 for any other character.
int digitValue(char c);

}  // namespace kavri
