// The reduction report of an accepted monoclinic or triclinic cell: input
// cell, reduced cell with its form number, and the conventional cell.
#include "reduce/reduce_cell.h"

#include "reduce/cell_from_metric.h"
#include "reduce/conventional_cell.h"
#include "reduce/direct_metric.h"
#include "reduce/reduced_form.h"
#include "reduce/reduced_metric_search.h"

namespace kavri {

namespace {

// Turns one cell into a three-part report, sending each line to the condensed and long output
// channels. The cell becomes a metric of squared lengths and scalar products, and the reduction
// works on that metric; cells are derived from it only for printing and for the result. Control
// runs from the search for a reduced metric, through the boundary conventions and the form
// classification, to the conventional cell. The caller's cell is overwritten twice, so the input
// values have to be printed first.
constexpr std::initializer_list<Channel> reductionChannels = {Channel::condensed,
                                                              Channel::longOutput};

// The format's A field takes the centring letter, so lattices of one system can share the same
// text.
struct LatticeLabel {
  const char* format;
  const char* centring;
};

// Indexed by LatticeCode; slot 0 unused.
constexpr LatticeLabel latticeLabels[15] = {
    {R"("      Triclinic " A)", "P"},    {R"("      Cubic " A)", "F"},
    {R"("      Rhombohedral " A)", "R"}, {R"("      Cubic " A)", "P"},
    {R"("      Cubic " A)", "I"},        {R"("      Tetragonal " A)", "I"},
    {R"("      Orthorhombic " A)", "I"}, {R"("      Monoclinic " A)", "C"},
    {R"("      Tetragonal " A)", "P"},   {R"("      Hexagonal " A)", "P"},
    {R"("      Orthorhombic " A)", "C"}, {R"("      Triclinic " A)", "P"},
    {R"("      Orthorhombic " A)", "F"}, {R"("      Orthorhombic " A)", "P"},
    {R"("      Monoclinic " A)", "P"},
};

void writeInputCell(ReportStreams& report, const CellParameters& cell) {
  report.write(reductionChannels,
               R"(" The following unit cell reduction is ONLY valid if," /)"
               R"( " and ONLY IF the unit cell found is PRIMITIVE." /)"
               R"( " If the unit cell found is not primitive, you have to" /)"
               R"( " convert the cell to a primitive one and run a cell " /)"
               R"( " reduction program separately. ")");
  report.write(reductionChannels, R"(/ 6X " *** Input cell *** ")");
  // The tolerance applies to metric entries in Å², not to lengths: axes of 10.000 and 10.002 Å
  // have squares 100.00 and 100.04 and count as equal at 0.05, while 10.003 Å (100.06) does not.
  report.write(reductionChannels,
               R"(5X " A=" F9.5 " B=" F9.5 " C=" F9.5 / 5X " ALFA=" F7.3 " BETA=" F7.3 " GAMMA=" F7.3 / 5X " TOLERANCE=" F6.4 /)",
               cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma, reductionTolerance);
}

void writeCell(ReportStreams& report, const CellParameters& cell) {
  report.write(reductionChannels,
               R"(5X " A=" F9.5 " B=" F9.5 " C=" F9.5 / 5X " ALFA=" F8.4 " BETA=" F8.4 " GAMMA=" F8.4 /)",
               cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma);
}

}  // namespace

void reduceCell(ReportStreams& report, CellParameters& cell) {
  writeInputCell(report, cell);
  DirectMetric input = metricFromCell(cell);
  normalizeSigns(input);
  report.write(reductionChannels, R"(5X " Volume of input cell=" F10.2 " A3" /)",
               metricVolume(input));

  // The reduced cell.
  const ReducedMetricResult search = searchReducedMetric(input, report);
  DirectMetric reduced = search.metric;
  int type = search.type;
  // A failed search only adds a warning. The search then returns its shortest basis, sorted, and
  // all later steps still run on it.
  if (search.found) {
    applySpecialConditions(reduced, reductionTolerance, type);
  } else {
    report.write(reductionChannels, R"(6X ".... WARNING Impossible data.....")");
  }
  // The special conditions can swap or replace products, so signs, type and axis order are settled
  // again before the second pass. The classification needs a sorted metric and its matching type.
  type = normalizeSigns(reduced);
  sortAxes(reduced);
  applySpecialConditions(reduced, reductionTolerance, type);
  cell = cellFromMetric(reduced);
  report.write(reductionChannels, R"(6X " *** Reduced cell *** ")");
  writeCell(report, cell);
  report.write(reductionChannels, R"(5X " Volume of the reduced cell=" F10.2 " A3" /)",
               metricVolume(reduced));

  // Its form and the conventional cell of the metric symmetry.
  const ReducedForm form = classifyReducedForm(reduced, type, reductionTolerance);
  // For example, type 2 with A = B = 25, C = 36 and zero products gives form 11, code tP, and so
  // label slot 8, Tetragonal P.
  report.write(reductionChannels, R"(6X "Reduced form number =" I3 " Int.TAB.1,Sect. 5.1" /)",
               form.number);
  DirectMetric conventional = transformMetric(reduced, conventionalMatrix(form.number));
  adjustMonoclinicSetting(form.number, conventional);
  // From here the type describes the conventional metric, no longer the reduced one.
  type = normalizeSigns(conventional);
  // Work goes on in a copy because the volume below is taken from the metric before relabelling.
  DirectMetric relabelled = conventional;
  switch (form.code) {
    case LatticeCode::aP:
    case LatticeCode::oF:
    case LatticeCode::mP:
    case LatticeCode::oI:
    case LatticeCode::oP:
      relabelled = permuteConventional(conventional, form.code, type);
      break;
    default:
      normalizeSigns(relabelled);
      break;
  }
  cell = cellFromMetric(relabelled, form.code);
  cell.volume = metricVolume(conventional);
  report.write(reductionChannels,
               R"fmt(6X " *** Conventional cell  (Metric symmetry) *** ")fmt");
  const LatticeLabel& label = latticeLabels[static_cast<int>(form.code)];
  report.write(reductionChannels, label.format, label.centring);
  writeCell(report, cell);
  report.write(reductionChannels, R"(5X " Volume of the conventional cell=" F10.2 " A3")",
               cell.volume);
}

}  // namespace kavri
