// The enumerations of the general triclinic test.
#include "search/triclinic_base_sets.h"

namespace kavri {

// The twelve low-index triples that the five base lines after line 1 (100) may take.
const int triclinicTriples[triclinicTripleCount + 1][3] = {
    {0, 0, 0},  {0, 1, 0}, {0, 0, 1},  {1, 1, 0},   {1, -1, 0}, {0, 1, 1},  {0, 1, -1},
    {1, 0, 1},  {1, 0, -1}, {1, 1, 1}, {1, -1, -1}, {1, -1, 1}, {1, 1, -1}};

// Lines 2 and 3 stay; the others vary among the first nine lines, so that one
// missing or spurious line among them does not hide the cell.
const int triclinicLineSets[triclinicLineSetCount + 1][5] = {
    {0, 0, 0, 0, 0}, {2, 3, 4, 5, 6}, {2, 3, 4, 5, 7}, {2, 3, 4, 5, 8}, {2, 3, 4, 6, 7},
    {2, 3, 4, 6, 8}, {2, 3, 5, 6, 8}, {2, 3, 5, 6, 7}, {2, 3, 4, 5, 9}, {2, 3, 5, 7, 8}};

void nextTriclinicLineSet(const float* sst, float& A11, float lineValues[5], int& position,
                          float previousLineValues[5]) {
  if (position <= 0) {
    A11 = sst[1];
    for (int j = 0; j < 5; ++j) lineValues[j] = sst[triclinicLineSets[1][j]];
    position = 1;
    return;
  }
  if (position >= triclinicLineSetCount) {
    position = 0;
    return;
  }
  ++position;
  for (int j = 0; j < 5; ++j) {
    previousLineValues[j] = lineValues[j];
    lineValues[j] = sst[triclinicLineSets[position][j]];
  }
}

namespace {

// Largest triple number base line j may take.
constexpr int highestNumber[5] = {5, 7, 7, 12, 12};

bool usedBefore(const int indexNumbers[5], int j, int number) {
  for (int m = 0; m < j; ++m) {
    if (indexNumbers[m] == number) return true;
  }
  return false;
}

// The next number above `from` for base line j that the lines before it do
// not use (line 1 takes only the odd numbers 1, 3, 5); 0 when none is left.
int nextFreeNumber(const int indexNumbers[5], int j, int from) {
  const int step = j == 0 ? 2 : 1;
  int number = j == 0 ? (from < 1 ? 1 : from + 2) : from + 1;
  for (; number <= highestNumber[j]; number += step) {
    if (!usedBefore(indexNumbers, j, number)) return number;
  }
  return 0;
}

void buildRow(float matrix[6][6], float rightSide[6], const float lineValues[5], float A11,
              int j, int number) {
  const int h = triclinicTriples[number][0];
  const int k = triclinicTriples[number][1];
  const int l = triclinicTriples[number][2];
  matrix[j][0] = static_cast<float>(k * k);
  matrix[j][1] = static_cast<float>(l * l);
  matrix[j][2] = static_cast<float>(h * k);
  matrix[j][3] = static_cast<float>(h * l);
  matrix[j][4] = static_cast<float>(k * l);
  rightSide[j] = lineValues[j] - static_cast<float>(h * h) * A11;
}

}  // namespace

void nextTriclinicIndexSet(float matrix[6][6], float rightSide[6], const float lineValues[5],
                           int& position, float A11, int indexNumbers[5]) {
  if (position <= 0) {
    for (int j = 0; j < 5; ++j) {
      indexNumbers[j] = j + 1;
      buildRow(matrix, rightSide, lineValues, A11, j, indexNumbers[j]);
    }
    position = 1;
    return;
  }
  // Odometer with the last base line fastest: find the last line that can
  // still advance, then restart every later line at its smallest free number.
  int j = 4;
  int advanced = 0;
  for (; j >= 0; --j) {
    advanced = nextFreeNumber(indexNumbers, j, indexNumbers[j]);
    if (advanced != 0) break;
  }
  if (j < 0) {
    position = 0;
    return;
  }
  indexNumbers[j] = advanced;
  buildRow(matrix, rightSide, lineValues, A11, j, advanced);
  for (int m = j + 1; m < 5; ++m) {
    const int restart = nextFreeNumber(indexNumbers, m, 0);
    if (restart != indexNumbers[m]) {
      indexNumbers[m] = restart;
      buildRow(matrix, rightSide, lineValues, A11, m, restart);
    }
  }
  ++position;
}

void updateTriclinicSolution(const float inverse[6][6], const float lineValues[5],
                             const float previousLineValues[5], float runningRightSide[6],
                             float solution[5]) {
  for (int j = 0; j < 5; ++j) {
    runningRightSide[j] = runningRightSide[j] - previousLineValues[j] + lineValues[j];
  }
  for (int j = 0; j < 5; ++j) {
    float sum = 0.0f;
    for (int m = 0; m < 5; ++m) sum += inverse[j][m] * runningRightSide[m];
    solution[j] = sum;
  }
}

}  // namespace kavri
