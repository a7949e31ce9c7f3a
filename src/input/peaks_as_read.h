// What a format's reader takes from a file, before the steps every format shares.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input/card_statements.h"
#include "input/peak_list.h"
#include "input/position_units.h"

namespace kavri::input {

struct PeaksAsRead {
  std::string format;               // "cards", "plain", "csv", "gsas2-peak-list", "gsas2-pkslst"
  std::string title;
  std::vector<ObservedPeak> peaks;  // in the file's unit and order
  std::optional<GivenUnit> unit;    // when the file states it
  std::string unitSource;           // where: "the header's column '2Theta'", "CHOICE=3", ...
  std::optional<double> wavelength; // when the file states it, Å
  std::string wavelengthSource;     // "the comment on line 2", ...
  // A wavelength the file states but that cannot be used ("wavelength = 0",
  // "= Mo?", "= 8 keV"): why, and the line. Refused unless --wave gives one.
  std::string wavelengthFault;
  int wavelengthFaultLine = 0;
  std::vector<std::string> notes;   // what the reader did that the user should know
  // The card format only: the file's statements, the file itself (given to
  // the search as it is when nothing needs changing), and whether the cards
  // must be written anew (a line longer than 80 columns).
  std::vector<CardStatement> cards;
  std::optional<std::string> cardFileText;
  bool cardsRewritten = false;
};

}  // namespace kavri::input
