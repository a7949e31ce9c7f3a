// The trial table: values by crystal system, ordering, capacity and duplicates.
#include "search/trial_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "support/test_context.h"

namespace kavri {
namespace {

class TrialStore : public ::testing::Test, public testing_support::TestContext {
 protected:
  // Stores a cubic trial of coefficient X with K indexed lines.
  void storeCubic(float X, int K) {
    ctx.state.crystalSystem = cubic;
    ctx.search.X = X;
    storeTrial(ctx, K);
  }

  std::vector<int> counts() const {
    std::vector<int> out;
    for (int i = 1; i <= table().trialCount; ++i) out.push_back(table().entries[i].indexedLines);
    return out;
  }
  std::vector<float> firstValues() const {
    std::vector<float> out;
    for (int i = 1; i <= table().trialCount; ++i) out.push_back(table().entries[i].values[1]);
    return out;
  }
  const TrialTable& table() const { return ctx.search.trials; }
};

TEST_F(TrialStore, ValuesDescribeTheFormBySystem) {
  storeCubic(0.02f, 10);
  const float* v = table().entries[1].values;
  EXPECT_EQ(v[1], 0.02f);
  EXPECT_EQ(v[2], 0.02f);
  EXPECT_EQ(v[3], 0.02f);
  EXPECT_EQ(v[4], 0.02f * 0.02f * 0.02f);

  ctx.search.trials.trialCount = 0;
  ctx.state.crystalSystem = hexagonal;
  ctx.search.X = 0.03f;
  ctx.search.Y = 0.01f;
  storeTrial(ctx, 10);
  EXPECT_EQ(v[1], 0.03f);
  EXPECT_EQ(v[2], 0.01f);
  EXPECT_EQ(v[3], 0.03f);
  EXPECT_EQ(v[4], 0.03f * 0.01f * 0.03f);

  ctx.search.trials.trialCount = 0;
  ctx.state.crystalSystem = orthorhombic;
  ctx.search.X = 0.02f;
  ctx.search.Y = 0.05f;
  ctx.search.Z = 0.01f;
  storeTrial(ctx, 10);
  EXPECT_EQ(v[1], 0.05f);
  EXPECT_EQ(v[2], 0.02f);
  EXPECT_EQ(v[3], 0.01f);
  EXPECT_EQ(v[4], 0.02f * 0.05f * 0.01f);
}

TEST_F(TrialStore, MoreIndexedLinesFirstThenTheSmallerCell) {
  storeCubic(0.01f, 12);
  storeCubic(0.02f, 14);
  storeCubic(0.03f, 12);  // same count as 0.01, larger determinant: goes before it
  storeCubic(0.005f, 12);  // smaller determinant: after both
  EXPECT_EQ(counts(), (std::vector<int>{14, 12, 12, 12}));
  EXPECT_EQ(firstValues(), (std::vector<float>{0.02f, 0.03f, 0.01f, 0.005f}));
}

TEST_F(TrialStore, AFullTableKeepsTheBestFive) {
  for (int i = 0; i < 5; ++i) storeCubic(0.01f + 0.001f * static_cast<float>(i), 20 - 2 * i);
  ASSERT_EQ(counts(), (std::vector<int>{20, 18, 16, 14, 12}));

  storeCubic(0.05f, 19);  // ranks second; the former fifth entry is lost
  EXPECT_EQ(counts(), (std::vector<int>{20, 19, 18, 16, 14}));
  storeCubic(0.06f, 10);  // ranks below every entry of the full table
  EXPECT_EQ(counts(), (std::vector<int>{20, 19, 18, 16, 14}));
  storeCubic(0.07f, 15);  // ranks fifth: replaces the last entry
  EXPECT_EQ(counts(), (std::vector<int>{20, 19, 18, 16, 15}));
  EXPECT_EQ(table().entries[5].values[1], 0.07f);
}

TEST_F(TrialStore, ANearlyEqualFormIsADuplicateWhateverItsCount) {
  storeCubic(0.02f, 10);
  storeCubic(0.02004f, 15);
  EXPECT_EQ(counts(), (std::vector<int>{10}));
  storeCubic(0.02006f, 15);
  EXPECT_EQ(counts(), (std::vector<int>{15, 10}));
}

TEST_F(TrialStore, RelativeDuplicatesKeepAPseudoCubicTetragonalCellBesideItsSwappedCopy) {
  // Coefficients of a 20 Å cell: a and c differ by 0.4 %, their
  // coefficients by 1.2e-5, less than the absolute 0.00005.
  const auto storeTetragonal = [&](float X, float Y) {
    ctx.state.crystalSystem = tetragonal;
    ctx.search.X = X;
    ctx.search.Y = Y;
    storeTrial(ctx, 19);
  };
  const float a = 0.0014833f, c = 0.0014715f;
  storeTetragonal(a, c);
  storeTetragonal(c, a);
  EXPECT_EQ(counts(), (std::vector<int>{19}));
  ctx.search.trials.trialCount = 0;
  ctx.switches.relativeDuplicateTest = 1;
  storeTetragonal(a, c);
  storeTetragonal(c, a);
  EXPECT_EQ(counts(), (std::vector<int>{19, 19}));
  storeTetragonal(a * 1.0003f, c);  // within 0.08 %: the same cell
  EXPECT_EQ(counts(), (std::vector<int>{19, 19}));
}

TEST_F(TrialStore, MonoclinicPutsTheLargerOfXAndZFirstAndOrdersByDeterminant) {
  ctx.search.X = 0.01f;
  ctx.search.Y = 0.02f;
  ctx.search.Z = 0.03f;
  storeMonoclinicTrial(ctx, 12, 0.004f);
  const float* v = table().entries[1].values;
  EXPECT_EQ(v[1], 0.03f);
  EXPECT_EQ(v[2], 0.02f);
  EXPECT_EQ(v[3], 0.01f);
  EXPECT_EQ(v[4], 0.004f);
  EXPECT_FLOAT_EQ(v[5], 0.02f * 0.03f * 0.01f * (1.0f - 0.25f * 0.004f * 0.004f / (0.01f * 0.03f)));

  storeMonoclinicTrial(ctx, 12, 0.004f);
  EXPECT_EQ(table().trialCount, 1) << "the same form again";
  storeMonoclinicTrial(ctx, 12, 0.006f);
  ASSERT_EQ(table().trialCount, 2) << "a different U is another cell";
  // A larger U means a smaller determinant (larger cell), so it goes second.
  EXPECT_EQ(table().entries[1].values[4], 0.004f);
  EXPECT_EQ(table().entries[2].values[4], 0.006f);
  EXPECT_EQ(table().entries[2].values[5] < table().entries[1].values[5], true);
}

TEST_F(TrialStore, TriclinicRenumbersAxesByDescendingDiagonal) {
  storeTriclinicTrial(ctx, 250.0f, 0.01f, 0.03f, 0.02f, 0.001f, 0.002f, 0.003f, 15);
  const float* v = table().entries[1].values;
  EXPECT_EQ(v[1], 0.03f);
  EXPECT_EQ(v[2], 0.02f);
  EXPECT_EQ(v[3], 0.01f);
  EXPECT_EQ(v[4], 0.003f) << "axes 2 and 3 of the input: k·l";
  EXPECT_EQ(v[5], 0.001f) << "axes 2 and 1: h·k";
  EXPECT_EQ(v[6], 0.002f) << "axes 3 and 1: h·l";
  EXPECT_EQ(v[7], 250.0f);
}

TEST_F(TrialStore, TriclinicKeepsTenOrderedBySmallerVolume) {
  for (int i = 0; i < 12; ++i) {
    const float d = 0.01f + 0.001f * static_cast<float>(i);
    storeTriclinicTrial(ctx, 500.0f - 10.0f * static_cast<float>(i), d, d, d, 0.0f, 0.0f, 0.0f,
                        14);
  }
  ASSERT_EQ(table().trialCount, 10);
  for (int i = 1; i < 10; ++i) {
    EXPECT_LT(table().entries[i].values[7], table().entries[i + 1].values[7]);
  }
  EXPECT_EQ(table().entries[1].values[7], 390.0f);

  // Same diagonal as the first entry: a duplicate only within 0.05 Å³.
  const float d = table().entries[1].values[1];
  storeTriclinicTrial(ctx, 390.04f, d, d, d, 0.001f, 0.0f, 0.0f, 16);
  EXPECT_EQ(table().entries[1].indexedLines, 14);
  storeTriclinicTrial(ctx, 390.1f, d, d, d, 0.0f, 0.0f, 0.0f, 16);
  EXPECT_EQ(table().entries[1].indexedLines, 16);
  EXPECT_EQ(table().trialCount, 10);
}

// The table as the store defines it: a trial that nearly equals any entry is
// dropped, otherwise it goes before the first entry it outranks and the
// table keeps the best five. The store skips the duplicate search for a trial
// a full table has no place for; it must end with the same table.
struct ModelTable {
  std::vector<TrialSolution> entries;
  void store(const TrialSolution& trial) {
    for (const TrialSolution& e : entries) {
      bool same = true;
      for (int v = 1; v <= 3; ++v) same = same && std::fabs(e.values[v] - trial.values[v]) < 0.00005f;
      if (same) return;
    }
    std::size_t p = 0;
    while (p < entries.size() &&
           !(entries[p].indexedLines < trial.indexedLines ||
             (entries[p].indexedLines == trial.indexedLines && entries[p].values[4] < trial.values[4]))) {
      ++p;
    }
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(p), trial);
    if (entries.size() > 5) entries.pop_back();
  }
};

TEST_F(TrialStore, RandomOrthorhombicTrialsFillTheTableAsTheModelDoes) {
  std::mt19937 random(16);
  // Few distinct values and counts, so that ties and duplicates are common.
  std::uniform_int_distribution<int> step(0, 6);
  std::uniform_int_distribution<int> count(10, 14);
  for (int run = 0; run < 200; ++run) {
    ctx.search.trials.trialCount = 0;
    ctx.state.crystalSystem = orthorhombic;
    ModelTable model;
    for (int i = 0; i < 40; ++i) {
      ctx.search.X = 0.01f + 0.00003f * static_cast<float>(step(random));
      ctx.search.Y = 0.02f + 0.00003f * static_cast<float>(step(random));
      ctx.search.Z = 0.03f + 0.00003f * static_cast<float>(step(random));
      const int K = count(random);
      storeTrial(ctx, K);
      TrialSolution trial;
      trial.indexedLines = K;
      trial.values[1] = ctx.search.Z;
      trial.values[2] = ctx.search.Y;
      trial.values[3] = ctx.search.X;
      trial.values[4] = ctx.search.X * ctx.search.Y * ctx.search.Z;
      model.store(trial);
      ASSERT_EQ(table().trialCount, static_cast<int>(model.entries.size()));
      for (int e = 1; e <= table().trialCount; ++e) {
        ASSERT_EQ(table().entries[e].indexedLines, model.entries[e - 1].indexedLines);
        for (int v = 1; v <= 4; ++v) {
          ASSERT_EQ(table().entries[e].values[v], model.entries[e - 1].values[v]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kavri
