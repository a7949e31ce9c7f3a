// The extinction classes of a candidate on the console, and the one-word summary of a file's best class.
#pragma once

#include <iosfwd>
#include <string>

#include "output/index_report.h"

namespace kavri::output {

// How many classes the console shows.
constexpr int consoleExtinctionClasses = 5;

// The first classes of the candidate the report shows (the best unless
// --space-groups chose another), with any change of axes their standard
// setting wants and the classes the lines cannot tell apart; nothing when
// the classes were not judged.
void writeExtinctionTable(std::ostream& out, const IndexReport& report);

// The best class of a ranking, with the classes of the same figures:
// "P 1 21/c 1", "P 21 21 2 = P 2 2 21"; empty when there is none.
std::string bestExtinctionText(const spacegroups::ExtinctionRanking& ranking);

// "P 1 c 1 (7), P 1 2/c 1 (13)"
std::string spaceGroupsText(const spacegroups::ExtinctionClass& extinction);

}  // namespace kavri::output
