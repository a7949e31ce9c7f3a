// The order of the listing: the indexed lines sorted by their key.
#pragma once

#include "evaluate/line_indexing.h"

namespace kavri {

// Selection sort by key; among equal keys the last one found moves up. The
// singleIndexed flags stay where they are: the final pass no longer needs them.
void selectionSortByKey(CalculatedLineTable& table);

// The same order, faster: keys that are all different (and no NaN), as a
// final pass makes them, have one ascending order however it is reached;
// any other table is sorted by selectionSortByKey.
void sortByKey(CalculatedLineTable& table);

}  // namespace kavri
