// Announcing an accepted solution: notes, console banner, counts, and the reduced cell or the KS advice.
#include "evaluate/solution_report.h"

#include "core/crystal_system.h"
#include "reduce/reduce_cell.h"

namespace kavri {

namespace {

// A form that indexes the lines with all indices doubled fits as well as the
// true one; only the user can tell from the indices.
void writeCommonFactorNote(ReportStreams& report) {
  report.write({Channel::longOutput, Channel::condensed},
               R"(/ " Any common factor in the quadratic forms ? ?" /)"
               R"( " Check convergence in the refinement" /)"
               R"fmt( " (cf. Program NOVRA )" / /)fmt");
}

void writeBanner(Context& ctx) {
  ctx.report.write(Channel::console,
                   R"(" ***** YOU HAVE GOT AN INTERESTING RESULT !!! *****" /)"
                   R"( " ***** PRINT ONLY THE CONDENSED OUTPUT FILE *****" /)"
                   R"( " ***** SAVE PAPER....DO NOT PRINT THE BIG OUTPUT FILE. *****")");
  // The repeated searches of this mode go on after a solution; the user may stop them.
  if (ctx.state.mode97 == 1) {
    ctx.report.write(Channel::console, R"(/ / "        If you want to interrupt......Press i " / /)");
  }
}

// A high-symmetry solution found with the default base-line limits may be a
// subcell; searching again without the cubic (and tetragonal) base lines
// checks it.
void writeBaseLineAdvice(Context& ctx, int system) {
  ReportStreams& report = ctx.report;
  const char* const advice = system == cubic ? R"(/ " Set KS=0 to check the solution..... ")"
                                             : R"(/ " Set KS=0 and THS=0 to check the solution.... ")";
  report.write({Channel::condensed, Channel::longOutput}, advice);
  ctx.state.ksThsReset = system == cubic ? 1 : 2;
  report.write({Channel::condensed, Channel::longOutput}, R"(" and run KAVRI once more. ")");
}

}  // namespace

void reportSolution(Context& ctx, const CellParameters& cell) {
  const int system = ctx.state.crystalSystem;
  writeCommonFactorNote(ctx.report);
  writeBanner(ctx);
  if (ctx.state.mode97 == 1 && system != triclinic) ctx.state.mode97Solutions += 1;
  ctx.state.plausibleCount += 1;

  if (system == monoclinic || system == triclinic) {
    CellParameters reduced = cell;
    reduceCell(ctx.report, reduced);
  } else if (system == cubic || system == tetragonal || system == hexagonal) {
    writeBaseLineAdvice(ctx, system);
  }
}

}  // namespace kavri
