// Tabs in the observed lines and control cards count as blanks.
#pragma once

#include <string>

namespace kavri {

// Peak lists are often exported with tabs between the columns; each tab is
// read as one blank, so the columns keep their positions within the line.
inline void tabsAsBlanks(std::string& line) {
  for (char& c : line) {
    if (c == '\t') c = ' ';
  }
}

}  // namespace kavri
