// The order of the listing: the indexed lines sorted by their key.
#include "evaluate/line_order.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kavri {

// Orders the indexed lines by key in place, moving key and indices together. The faster sortByKey
// works on a copy and writes back only if all keys differ; otherwise the still untouched table
// goes to the selection sort, which settles ties its own way.
void selectionSortByKey(CalculatedLineTable& table) {
  for (int i = 1; i <= table.count; ++i) {
    int smallest = i;
    for (int j = i; j <= table.count; ++j) {
      // Because of <=, lines a and b with equal keys end up as b, a.
      if (table.lines[j].key <= table.lines[smallest].key) smallest = j;
    }
    if (smallest == i) continue;
    CalculatedLine& a = table.lines[i];
    CalculatedLine& b = table.lines[smallest];
    std::swap(a.key, b.key);
    std::swap(a.h, b.h);
    std::swap(a.k, b.k);
    std::swap(a.l, b.l);
  }
}

void sortByKey(CalculatedLineTable& table) {
  struct Keyed {
    float key;
    int h, k, l;
  };
  Keyed sorted[maxCalculatedLines];
  const int n = table.count;
  for (int i = 0; i < n; ++i) {
    const CalculatedLine& line = table.lines[i + 1];
    // A NaN would break the strict weak ordering that std::sort requires.
    if (std::isnan(line.key)) return selectionSortByKey(table);
    sorted[i] = {line.key, line.h, line.k, line.l};
  }
  std::sort(sorted, sorted + n, [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  for (int i = 1; i < n; ++i) {
    // Equal keys are neighbours once sorted, so comparing adjacent pairs finds every tie.
    if (sorted[i - 1].key == sorted[i].key) return selectionSortByKey(table);
  }
  for (int i = 0; i < n; ++i) {
    CalculatedLine& line = table.lines[i + 1];
    line.key = sorted[i].key;
    line.h = sorted[i].h;
    line.k = sorted[i].k;
    line.l = sorted[i].l;
  }
}

}  // namespace kavri
