// The cell blocks of an evaluation: the refined cell with its deviations, or the cell of an unrefined form.
#include "evaluate/cell_report.h"

namespace kavri {

// Formats a cell as fixed-width text on the channel the caller picks, either with a standard
// deviation beside each length and angle or, for an unrefined form, as bare values.
void writeRefinedCellBlock(ReportStreams& report, Channel channel, const RefinedCell& refined,
                           int lineCount) {
  const CellParameters& c = refined.cell;
  const CellDeviations& s = refined.deviations;
  // Arguments are consumed in field order: each 2F10.6 takes a value, then its deviation, so a,
  // s.a, alpha, s.alpha fill one line. The volume is printed without a deviation.
  report.write(channel,
               R"(1X "  Number of single indexed lines =" I5 /)"
               R"( 1X "  Total number of lines =" I5 /)"
               R"( 1X "  A =" 2F10.6 " A  alpha =" 2F10.6 " deg" /)"
               R"( 1X "  B =" 2F10.6 " A   beta =" 2F10.6 " deg" /)"
               R"( 1X "  C =" 2F10.6 " A  gamma =" 2F10.6 " deg" /)"
               R"( 1X "  Unit cell volume =" F10.2 " A**3")",
               refined.fit.singleIndexedCount, lineCount, c.a, s.a, c.alpha, s.alpha, c.b, s.b, c.beta,
               s.beta, c.c, s.c, c.gamma, s.gamma, c.volume);
}

void writeUnrefinedCell(ReportStreams& report, Channel channel, const CellParameters& cell) {
  report.write(channel, R"(" Not refined unit cell ")");
  // Lengths fill the first line, angles and volume the second; the arguments must keep that order.
  report.write(channel,
               R"("  A=" F7.3 "  B=" F7.3 "  C=" F7.3 /)"
               R"( " AL=" F7.3 " BE=" F7.3 " GA=" F7.3 "  Cell volume=" F7.2 " A**3")",
               cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma, cell.volume);
}

}  // namespace kavri
