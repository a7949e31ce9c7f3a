// Evaluation of a candidate: refinement, listing, symmetry tests, acceptance and advice.
#include "evaluate/acceptance.h"

#include <cmath>

#include "core/crystal_system.h"
#include "evaluate/advice.h"
#include "evaluate/cell_report.h"
#include "evaluate/line_indexing.h"
#include "evaluate/merit_listing.h"
#include "evaluate/quadratic_form_cell.h"
#include "evaluate/refinement.h"
#include "evaluate/solution_report.h"
#include "evaluate/symmetry_tests.h"

namespace kavri {

namespace {

// The search lines, put aside while a candidate is checked on all lines.
struct SavedLines {
  int lineCount = 0;
  float sst[maxObservedLines + 1] = {};
  int intensity[maxObservedLines + 1] = {};
};

enum class AttemptEnd { listed, cellRejected };

// One call of evaluateCandidate. An attempt refines and lists the current
// form; a symmetry hit or a first acceptance starts another attempt. A hit
// always leaves the orthorhombic system and the switch to all lines happens
// once, so a call makes at most four attempts (five when a spoiled symmetry
// restart is undone).
class CandidateEvaluation {
 public:
  explicit CandidateEvaluation(Context& ctx) : ctx_(ctx) {}

  void run() {
    enter();
    while (true) {
      if (attempt() == AttemptEnd::cellRejected) {
        restoreSearchLines();
        returnWithoutSolution();
        return;
      }
      if (ctx_.state.crystalSystem == orthorhombic && testHigherSymmetry()) continue;
      if (!passes() && retryWithoutSymmetryRestart()) continue;
      if (!passes()) {
        restoreSearchLines();
        if (orthorhombicPlausible_ != 0) {
          giveAdvice(ctx_, listing_.mTest, listing_.unindexedInTest);
        } else {
          returnWithoutSolution();
        }
        return;
      }
      if (switches_.printToCondensed == 0) {
        confirmOnAllLines();
        continue;
      }
      reportSolution(ctx_, refined_.cell);
      ctx_.solutions.add({ctx_.solutions.readings, ctx_.state.crystalSystem, ctx_.form, refined_.cell,
                          listing_.mTest, listing_.unindexedInTest});
      giveAdvice(ctx_, listing_.mTest, listing_.unindexedInTest);
      return;
    }
  }

 private:
  void enter() {
    ctx_.state.evaluationState = 1;
    QuadraticForm& form = ctx_.form;
    // A monoclinic form without its cross term is an orthorhombic one.
    if (ctx_.state.crystalSystem == monoclinic && crossTermVanishes(form)) {
      form.A13 = 0.0f;
      ctx_.state.crystalSystem = orthorhombic;
      switchedFromMonoclinic_ = 1;
    }
  }

  AttemptEnd attempt() {
    if (switches_.printToOutput != 0) writeCycleHeader(Channel::longOutput);
    if (switches_.printToCondensed != 0) writeCycleHeader(Channel::condensed);
    const PassThresholds thresholds = computePassThresholds(ctx_.pattern, ctx_.params);
    const int system = ctx_.state.crystalSystem;
    const IndexLimits limits = computeIndexLimits(ctx_.form, system, thresholds.sinSqLimit);
    const RefinementOutcome outcome = refineQuadraticForm(
        ctx_, limits, thresholds, switches_.printToOutput, switches_.printToCondensed, refined_, table_);
    if (outcome == RefinementOutcome::cellRejected) return AttemptEnd::cellRejected;
    if (outcome == RefinementOutcome::notRefined) {
      runIndexingPass(ctx_.form, system, ctx_.pattern, ctx_.params, limits, thresholds,
                      IndexingKey::calculated, table_);
    }

    if (refined_.fit.singleIndexedCount == 0) {
      reportUnrefined(thresholds);
    } else {
      reportRefined(thresholds);
    }
    return AttemptEnd::listed;
  }

  void writeCycleHeader(Channel channel) { ctx_.report.write(channel, R"(/ / " Cycle results" / /)"); }

  ListingResult list(const PassThresholds& thresholds) {
    return listIndexedLines(ctx_.report, ctx_.pattern, table_, thresholds, ctx_.params, switches_);
  }

  // No refinement of this call reached its statistics: the form is reported
  // as it came. A listing worth printing is repeated in the long output file,
  // as after a refinement, but the cell lines are not written twice.
  void reportUnrefined(const PassThresholds& thresholds) {
    CellParameters cell;
    const RunParameters& p = ctx_.params;
    cellFromQuadraticForm(ctx_.form, p.WAVE, ctx_.state.crystalSystem, p.CEM, p.VOL, cell);
    completeCell(ctx_.state.crystalSystem, cell);
    refined_.cell = cell;
    writeUnrefinedCell(ctx_.report, Channel::longOutput, cell);
    if (switches_.printToCondensed != 0) writeUnrefinedCell(ctx_.report, Channel::condensed, cell);
    listing_ = list(thresholds);
    if (listing_.listingRequested == 1) {
      switches_.printToOutput = 1;
      listing_ = list(thresholds);
    }
  }

  void reportRefined(const PassThresholds& thresholds) {
    for (int listingNumber = 1; listingNumber <= 2; ++listingNumber) {
      if (switches_.printToOutput != 0) {
        writeRefinedCellBlock(ctx_.report, Channel::longOutput, refined_, ctx_.pattern.lineCount);
      }
      if (switches_.printToCondensed != 0) {
        writeRefinedCellBlock(ctx_.report, Channel::condensed, refined_, ctx_.pattern.lineCount);
      }
      listing_ = list(thresholds);
      if (listing_.listingRequested != 1) return;
      switches_.printToOutput = 1;
    }
  }

  bool passes() const {
    return listing_.mTest >= ctx_.params.MERIT && listing_.unindexedInTest <= ctx_.params.NIX;
  }

  bool crossTermVanishes(const QuadraticForm& form) const {
    if (ctx_.switches.relativeCrossTermTest == 0) return std::fabs(form.A13) <= ctx_.params.D1;
    // |cos β*| = |A13| / (2·√(A11·A33)), without the root.
    const float limit = 2.0f * relativeCrossTermLimit;
    return form.A13 * form.A13 <= limit * limit * form.A11 * form.A33;
  }

  // Returns true when the form was replaced by one of higher symmetry.
  bool testHigherSymmetry() {
    if (passes()) orthorhombicPlausible_ = 1;
    if (symmetryRestartDropped_ != 0) return false;
    const SymmetryFinding finding = testOrthorhombicSymmetry(ctx_.form, ctx_.switches.relativeSymmetryTests);
    if (finding.found == 0) return false;
    beforeSymmetryRestart_ = ctx_.form;
    symmetryRestarted_ = 1;
    ctx_.report.write(Channel::longOutput, finding.message);
    if (switches_.printToCondensed != 0) ctx_.report.write(Channel::condensed, finding.message);
    ctx_.form = finding.form;
    ctx_.state.crystalSystem = finding.system;
    ctx_.evaluation.cyclesLeft = 3;
    return true;
  }

  // The search judged the candidate on the thinned search lines; a solution
  // must also hold on every observed line, refined afresh.
  void confirmOnAllLines() {
    ctx_.evaluation.cyclesLeft = 3;
    switches_.printToCondensed = 1;
    ctx_.evaluation.savedMerit = listing_.mTest;
    ctx_.report.write({Channel::longOutput, Channel::condensed},
                      R"(" This may be the solution !!! " /)"
                      R"( " Refinement of the cell will now be repeated " /)"
                      R"( " three cycles more. --- !")");
    ObservedPattern& pattern = ctx_.pattern;
    saved_.lineCount = pattern.lineCount;
    for (int i = 1; i <= maxObservedLines; ++i) {
      saved_.sst[i] = pattern.sst[i];
      saved_.intensity[i] = pattern.intensity[i];
      pattern.sst[i] = pattern.fullSst[i];
      pattern.intensity[i] = pattern.fullIntensity[i];
    }
    pattern.lineCount = pattern.fullLineCount;
    fullSetInUse_ = 1;
  }

  // A form of higher symmetry that fails where the orthorhombic one may
  // have passed: with the switch on, the orthorhombic form is evaluated
  // again, once, without the restart.
  bool retryWithoutSymmetryRestart() {
    if (ctx_.switches.reevaluateSpoiledCandidates == 0 || symmetryRestarted_ == 0) return false;
    if (symmetryRestartDropped_ != 0) return false;
    symmetryRestartDropped_ = 1;
    ctx_.form = beforeSymmetryRestart_;
    ctx_.state.crystalSystem = orthorhombic;
    ctx_.evaluation.cyclesLeft = 3;
    return true;
  }

  void restoreSearchLines() {
    if (fullSetInUse_ == 0) return;
    ObservedPattern& pattern = ctx_.pattern;
    pattern.lineCount = saved_.lineCount;
    for (int i = 1; i <= maxObservedLines; ++i) {
      pattern.sst[i] = saved_.sst[i];
      pattern.intensity[i] = saved_.intensity[i];
    }
    fullSetInUse_ = 0;
  }

  void returnWithoutSolution() {
    if (switchedFromMonoclinic_ != 0) ctx_.state.crystalSystem = monoclinic;
  }

  Context& ctx_;
  PrintSwitches switches_;
  int orthorhombicPlausible_ = 0;
  int fullSetInUse_ = 0;
  int switchedFromMonoclinic_ = 0;
  int symmetryRestarted_ = 0;
  int symmetryRestartDropped_ = 0;
  QuadraticForm beforeSymmetryRestart_;
  SavedLines saved_;
  RefinedCell refined_;  // kept across the attempts of the call
  CalculatedLineTable table_;
  ListingResult listing_;
};

}  // namespace

void evaluateCandidate(Context& ctx) { CandidateEvaluation(ctx).run(); }

}  // namespace kavri
