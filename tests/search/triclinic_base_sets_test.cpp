// Line sets, index assignments and the solution update of the general triclinic test.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "evaluate/linear_solver.h"
#include "search/triclinic_base_sets.h"

namespace kavri {
namespace {

using Numbers = std::array<int, 5>;

// Since each sst entry equals its own index, the values returned name the lines that were chosen.
TEST(TriclinicLineSets, RunThroughTheNineSetsThenEnd) {
  float sst[12];
  for (int i = 0; i < 12; ++i) sst[i] = static_cast<float>(i);  // value = line number
  // Starts at a value no line has, so the 1.0 expected below can only have come from sst[1].
  float A11 = -1.0f;
  float values[5] = {};
  float previous[5] = {};
  int position = 0;
  // The order is part of the check and is not sorted: the set ending in 6, 8 comes before the one
  // ending in 6, 7.
  const std::vector<Numbers> expected = {{2, 3, 4, 5, 6}, {2, 3, 4, 5, 7}, {2, 3, 4, 5, 8},
                                         {2, 3, 4, 6, 7}, {2, 3, 4, 6, 8}, {2, 3, 5, 6, 8},
                                         {2, 3, 5, 6, 7}, {2, 3, 4, 5, 9}, {2, 3, 5, 7, 8}};
  for (int set = 1; set <= 9; ++set) {
    // Copied before the call, which overwrites values; from the second set on, previous must hold
    // exactly this copy.
    const Numbers before = {int(values[0]), int(values[1]), int(values[2]), int(values[3]),
                            int(values[4])};
    nextTriclinicLineSet(sst, A11, values, position, previous);
    EXPECT_EQ(position, set);
    EXPECT_EQ(A11, 1.0f);
    const Numbers now = {int(values[0]), int(values[1]), int(values[2]), int(values[3]),
                         int(values[4])};
    EXPECT_EQ(now, expected[set - 1]) << "set " << set;
    if (set > 1) {
      const Numbers saved = {int(previous[0]), int(previous[1]), int(previous[2]),
                             int(previous[3]), int(previous[4])};
      EXPECT_EQ(saved, before) << "set " << set;
    }
  }
  // The tenth call finds no further set. It resets position to 0 and leaves the ninth set, whose
  // last line is 8, in values.
  nextTriclinicLineSet(sst, A11, values, position, previous);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(values[4], 8.0f);  // unchanged at the end of the list
}

// Turns the plain array into a std::array, which can be compared and stored as a whole.
Numbers numbersOf(const int indexNumbers[5]) {
  return {indexNumbers[0], indexNumbers[1], indexNumbers[2], indexNumbers[3], indexNumbers[4]};
}

// Every assignment the nested loops give: first from {1,3,5}, second and
// third from 1..7, the last two from 1..12, all different.
std::vector<Numbers> allAssignments() {
  // The size follows from the loops: 3 choices for the first, then 6, 5, 9 and 8 that are still
  // free, which makes 6480 assignments.
  std::vector<Numbers> all;
  for (int a : {1, 3, 5})
    for (int b = 1; b <= 7; ++b)
      for (int c = 1; c <= 7; ++c)
        for (int d = 1; d <= 12; ++d)
          for (int e = 1; e <= 12; ++e) {
            // A set drops repeats, so a size of 5 means that all five numbers differ.
            const std::set<int> distinct = {a, b, c, d, e};
            if (distinct.size() == 5) all.push_back({a, b, c, d, e});
          }
  return all;
}

TEST(TriclinicIndexSets, FollowTheNestedOrderWithDistinctNumbers) {
  float matrix[6][6] = {};
  float rightSide[6] = {};
  const float values[5] = {0.03f, 0.04f, 0.05f, 0.06f, 0.07f};
  int numbers[5] = {};
  int position = 0;
  std::vector<Numbers> produced;
  for (;;) {
    nextTriclinicIndexSet(matrix, rightSide, values, position, 0.01f, numbers);
    // The call that returns position 0 marks the end and brings no assignment, so the loop must
    // stop before storing the numbers.
    if (position == 0) break;
    produced.push_back(numbersOf(numbers));
  }
  // Guards the two element accesses below; a shorter list ends the test here.
  ASSERT_GE(produced.size(), 2u);
  EXPECT_EQ(produced[0], (Numbers{1, 2, 3, 4, 5}));
  EXPECT_EQ(produced[1], (Numbers{1, 2, 3, 4, 6}));
  EXPECT_EQ(produced, allAssignments());
}

TEST(TriclinicIndexSets, RowsHoldTheIndexProductsOfTheirTriples) {
  float matrix[6][6] = {};
  float rightSide[6] = {};
  const float values[5] = {0.03f, 0.04f, 0.05f, 0.06f, 0.07f};
  const float A11 = 0.01f;
  int numbers[5] = {};
  int position = 0;
  // Only the changed rows are rebuilt, so after any number of steps each row
  // must still match its triple.
  for (int step = 0; step < 500; ++step) {
    nextTriclinicIndexSet(matrix, rightSide, values, position, A11, numbers);
    // The 500 steps are far fewer than the 6480 assignments, so the end of the list must not
    // appear yet.
    ASSERT_NE(position, 0);
    for (int j = 0; j < 5; ++j) {
      const int* t = triclinicTriples[numbers[j]];
      const int h = t[0], k = t[1], l = t[2];
      // Columns are k², l², hk, hl and kl. There is none for h² because A11 is already known and
      // its share moves to the right side. For (110) with the value 0.05 the row is 1, 0, 1, 0, 0
      // and the right side is 0.05 - 0.01 = 0.04.
      const float expected[5] = {float(k * k), float(l * l), float(h * k), float(h * l),
                                 float(k * l)};
      for (int m = 0; m < 5; ++m) ASSERT_EQ(matrix[j][m], expected[m]) << step << " " << j;
      ASSERT_EQ(rightSide[j], values[j] - float(h * h) * A11);
    }
  }
}

TEST(TriclinicIndexSets, FirstAssignmentTakesTheFirstFiveTriples) {
  float matrix[6][6] = {};
  float rightSide[6] = {};
  const float values[5] = {0.03f, 0.04f, 0.05f, 0.06f, 0.07f};
  int numbers[5] = {};
  int position = 0;
  nextTriclinicIndexSet(matrix, rightSide, values, position, 0.01f, numbers);
  // Lines 2 to 6 as (010), (001), (110), (1-10), (011).
  const int triples[5][3] = {{0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, -1, 0}, {0, 1, 1}};
  for (int j = 0; j < 5; ++j) {
    for (int m = 0; m < 3; ++m) EXPECT_EQ(triclinicTriples[numbers[j]][m], triples[j][m]);
  }
  EXPECT_EQ(rightSide[2], 0.05f - 0.01f);  // (110): h² = 1
}

// Lines 2 to 5 as (010), (001), (011), (01-1) leave only the fifth line with
// h != 0, so h·k and h·l cannot both be found: the assignment is skipped.
TEST(TriclinicIndexSets, AssignmentWithOneRowOffTheZoneIsSingular) {
  float matrix[6][6] = {};
  float rightSide[6] = {};
  const float values[5] = {0.03f, 0.04f, 0.05f, 0.06f, 0.07f};
  int numbers[5] = {};
  int position = 0;
  int singular = 0;
  do {
    nextTriclinicIndexSet(matrix, rightSide, values, position, 0.01f, numbers);
    if (position == 0 || numbers[0] != 1 || numbers[1] != 2 || numbers[2] != 5 || numbers[3] != 6) {
      // In a do-while loop, continue jumps to the condition, so position 0 still ends the loop
      // from here.
      continue;
    }
    // The solver gets copies because the generator rebuilds only the rows that change; anything
    // written into the shared matrix would spoil later assignments.
    float copy[6][6];
    float side[6];
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) copy[i][j] = matrix[i][j];
      side[i] = rightSide[i];
    }
    // A return of 0 means singular. The first four rows have zeros in both the hk and hl columns,
    // and one further row cannot determine two unknowns.
    EXPECT_EQ(solveLinearSystem(copy, 5, side), 0) << "fifth " << numbers[4];
    ++singular;
  } while (position != 0);
  EXPECT_EQ(singular, 8);  // the fifth takes 3, 4, 7 .. 12
}

TEST(TriclinicSolutionUpdate, AppliesTheChangeOfLineValuesToTheRunningRightSide) {
  float inverse[6][6] = {};
  for (int j = 0; j < 5; ++j) inverse[j][j] = 2.0f;
  // The single off-diagonal element tells a row from a column: with the indices swapped,
  // solution[4] would gain 0.1 and solution[0] would lose 0.51.
  inverse[0][4] = 1.0f;
  float running[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.0f};
  const float previous[5] = {0.05f, 0.06f, 0.07f, 0.08f, 0.09f};
  const float values[5] = {0.05f, 0.06f, 0.07f, 0.08f, 0.10f};
  float solution[5] = {};
  updateTriclinicSolution(inverse, values, previous, running, solution);
  // Only the fifth line value changes, so the right side goes from 0.5 to 0.51. Old is subtracted
  // before new is added, as the exact comparisons require.
  const float last = 0.5f - 0.09f + 0.10f;
  EXPECT_EQ(running[4], last);
  // The value did not change, but subtracting and adding it back may round, so the expectation
  // repeats the same operations instead of using 0.1.
  EXPECT_EQ(running[0], 0.1f - 0.05f + 0.05f);
  // Row 0 of the inverse gives 2 · 0.1 + 1 · 0.51 = 0.71.
  EXPECT_FLOAT_EQ(solution[0], 2.0f * running[0] + last);
  EXPECT_FLOAT_EQ(solution[4], 2.0f * last);
}

}  // namespace
}  // namespace kavri
