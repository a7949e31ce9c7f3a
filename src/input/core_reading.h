// Reading a data set with the core's own reader, without a search, to learn the settings it takes.
#pragma once

#include <string>

#include "core/run_parameters.h"

namespace kavri::input {

struct CoreReading {
  bool accepted = false;       // false: the reader refused the data set
  RunParameters params;        // the settings of the first reading
  int lineCount = 0;           // observed lines the reader kept
  std::string consoleText;     // what the reader wrote on the console (the reason of a refusal)
  std::string condensedText;   // its echo in the condensed output file
};

// The data set is read as the first reading of a run would read it.
CoreReading readWithCore(const std::string& dataSetText);

// The reader's own words for a refusal: its console lines without the
// carriage-control blanks, joined by "; ".
std::string refusalReasonOf(const CoreReading& reading);

// A real setting of the cards as it was written: the shortest decimal that
// gives the reader's float back (1.5405981, not 1.54059815...).
double asWrittenOnTheCard(float value);

}  // namespace kavri::input
