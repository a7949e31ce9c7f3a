// The listing order: the fast sort against the selection sort over random tables.
#include "evaluate/line_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace kavri {
namespace {

// Keys all different, keys from a few values (equal keys, both zeros), now
// and then a NaN; singleIndexed flags at random, for they must not move.
CalculatedLineTable randomTable(std::mt19937& random, int trial) {
  CalculatedLineTable table;
  table.count = static_cast<int>(random() % (maxCalculatedLines + 1));
  std::uniform_real_distribution<float> anyKey(0.0f, 0.3f);
  const float fewKeys[] = {0.0f, -0.0f, 0.01f, 0.02f, 0.02f, 0.05f};
  for (int i = 1; i <= table.count; ++i) {
    CalculatedLine& line = table.lines[i];
    line.key = trial % 3 == 0 ? fewKeys[random() % std::size(fewKeys)] : anyKey(random);
    line.h = static_cast<int>(random() % 9) - 4;
    line.k = i;
    line.l = static_cast<int>(random() % 5);
    line.singleIndexed = static_cast<int>(random() % 2);
  }
  if (trial % 17 == 0 && table.count > 0) {
    table.lines[1 + random() % table.count].key = std::numeric_limits<float>::quiet_NaN();
  }
  return table;
}

TEST(SortByKey, SameOrderAsTheSelectionSort) {
  std::mt19937 random(2612);
  for (int trial = 0; trial < 3000; ++trial) {
    CalculatedLineTable fast = randomTable(random, trial);
    CalculatedLineTable plain = fast;
    sortByKey(fast);
    selectionSortByKey(plain);
    for (int i = 1; i <= fast.count; ++i) {
      const CalculatedLine& a = fast.lines[i];
      const CalculatedLine& b = plain.lines[i];
      const bool sameKey = std::isnan(a.key) ? std::isnan(b.key) : std::signbit(a.key) == std::signbit(b.key) && a.key == b.key;
      ASSERT_TRUE(sameKey && a.h == b.h && a.k == b.k && a.l == b.l && a.singleIndexed == b.singleIndexed)
          << "trial " << trial << " line " << i;
    }
  }
}

}  // namespace
}  // namespace kavri
