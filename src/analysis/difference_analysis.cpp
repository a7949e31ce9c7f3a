// Difference analysis: observed values and their differences ranked by how many others they divide.
//
// A zone of the reciprocal lattice shows up as a value (an observed line or
// the difference of two) of which many other values are near-integer
// multiples; listing the values with the most such multiples on a
// logarithmic scale lets the user spot a dominant zone by eye.
#include "analysis/difference_analysis.h"

#include <string>

namespace kavri {
namespace {

constexpr int listedRows = 20;

void buildFromPattern(DifferenceTable& table, const Context& ctx, int n) {
  buildDifferenceTable(table, ctx.pattern.sstScaled, n);
  countMultiplicities(table, ctx.params.d2Scaled);
}

// The first unlisted entry with the largest multiplicity; listed entries
// hold -1, below any count.
int nextRowEntry(const DifferenceTable& table) {
  int best = 1;
  for (int k = 2; k <= table.count; ++k) {
    if (table.multiplicity[k] > table.multiplicity[best]) best = k;
  }
  return best;
}

// Position on the scale: the smallest q in 1..9 with 0.66667^q·sMax ≤ X, else 10.
int scalePosition(int value, float sMax) {
  float factor = 1.0f;
  for (int q = 1; q <= 9; ++q) {
    factor *= 0.66667f;
    if (factor * sMax <= static_cast<float>(value)) return q;
  }
  return 10;
}

void writeRow(ReportStreams& report, int row, int multiplicity, int value, int q) {
  const int blanks = 9 * (10 - q);
  const std::string format = blanks > 0 ? "2I5 " + std::to_string(blanks) + "X F9.6" : "2I5 F9.6";
  report.write(Channel::longOutput, format, row, multiplicity, static_cast<float>(value) / 100000.0f);
}

}  // namespace

void buildDifferenceTable(DifferenceTable& table, const int* sstScaled, int n) {
  if (n > maxTestLines) n = maxTestLines;
  table.count = 0;
  for (int i = n; i >= 1; --i) {
    table.value[++table.count] = sstScaled[i];
    for (int j = i - 1; j >= 1; --j) table.value[++table.count] = sstScaled[i] - sstScaled[j];
  }
  for (int k = 1; k <= table.count; ++k) table.multiplicity[k] = 0;
}

void countMultiplicities(DifferenceTable& table, int d2Scaled) {
  for (int k = 1; k <= table.count; ++k) {
    const int x = table.value[k];
    int count = 0;
    if (x > 0) {
      int delta = x / 16;
      if (delta > d2Scaled) delta = d2Scaled;
      for (int j = 1; j <= table.count; ++j) {
        if (j == k) continue;
        const int y = table.value[j];
        const int q = y / x;
        if (q <= 0) continue;
        int multiple = q * x;
        while (multiple + delta < y) multiple += x;
        if (multiple - delta <= y) ++count;
      }
    }
    table.multiplicity[k] = count;
  }
}

void differenceAnalysis(Context& ctx, int n) {
  ReportStreams& report = ctx.report;
  if (n > maxTestLines) n = maxTestLines;
  if (n < 0) n = 0;
  report.write(Channel::longOutput,
               R"fmt(" PROGRAM FOR DIFFERENCE ANALYSIS" /)fmt"
               R"fmt(" (after P. M. de Wolff, Acta Cryst. 10 (1957) 590)")fmt");
  report.write(Channel::longOutput,
               R"fmt(" Number of sine square(Theta) used=" I5 /)fmt"
               R"fmt("  Delta=X/16 if this is less than" F10.5 " otherwise Delta=" F10.5)fmt",
               n, ctx.params.D2, ctx.params.D2);

  DifferenceTable table;
  buildFromPattern(table, ctx, n);
  const float sMax = static_cast<float>(ctx.pattern.sstScaled[n]);

  report.write(Channel::longOutput, R"("   Nr mult. Diff.Table")");
  report.writeFree(Channel::condensed, " No solution accepted.....THINK! ");

  const int rows = table.count < listedRows ? table.count : listedRows;
  for (int row = 1; row <= rows; ++row) {
    const int entry = nextRowEntry(table);
    const int multiplicity = table.multiplicity[entry];
    const int value = table.value[entry];
    table.multiplicity[entry] = -1;
    writeRow(report, row, multiplicity, value, scalePosition(value, sMax));
  }

  report.writeFree(Channel::longOutput, " No solution accepted.....THINK! ");
  report.write(Channel::longOutput, R"(" Test finished")");
}

}  // namespace kavri
