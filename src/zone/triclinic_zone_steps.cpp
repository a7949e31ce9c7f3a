// Screening, keeping and screening again the steps of the triclinic dominant zone test.
#include "zone/triclinic_zone_steps.h"

#include <utility>

#include "search/indexed_line_count.h"
#include "search/interrupt_check.h"
#include "search/trial_store.h"
#include "search/triclinic_trial_screen.h"

namespace kavri {

namespace {

// The rest of the screening of a form whose cell passed the fixed checks;
// indexedLines holds the form's count once it is known.
void screenStep(Context& ctx, const TriclinicLineTable& lines, const QuadraticForm& form,
                float volume, std::int8_t& indexedLines) {
  const RunParameters& params = ctx.params;
  RunState& state = ctx.state;
  if (volume > state.adaptiveLimit) return;  // the cell check's volume limit
  if (!passesTriclinicDensity(params, state.detScale, volume)) return;
  ++ctx.search.statistics.screened[triclinic];
  int K = indexedLines;
  if (K < 0) {
    K = countIndexedLinesTriclinic(lines, form.A11, form.A22, form.A33, form.A12, form.A13,
                                   form.A23, params.IQ);
    indexedLines = static_cast<std::int8_t>(K);
  }
  if (K < params.IQ) return;
  adaptTriclinicVolumeLimit(ctx, volume);
  state.solutionsTriclinic = state.solutionsTriclinic + 1;
  if (params.LIST != 0) {
    CellParameters listed;
    passesFixedCellChecks(ctx, form, true, listed);
    ctx.report.write(Channel::console,
                     R"(" K=" I2 " A,B,C=" 3F6.2 " AL,BE,GA=" 3F8.2 " VOL=" F7.1 " A**3")", K,
                     listed.a, listed.b, listed.c, printedAngle(listed.alpha),
                     printedAngle(listed.beta), printedAngle(listed.gamma), volume);
  }
  storeTriclinicTrial(ctx, volume, form.A11, form.A22, form.A33, form.A12, form.A13, form.A23, K);
}

// Keeps a step in the test being recorded, unless the test outgrows the
// memory; returns where it was kept (nullptr when not).
ZoneTestStep* recordStep(Context& ctx, TriclinicZoneScreening& screening, const ZoneTestStep& step) {
  if (screening.record == nullptr) return nullptr;
  std::vector<ZoneTestStep>& steps = ctx.search.solvedZoneTests.steps;
  if (static_cast<long long>(steps.size()) >= SolvedZoneTests::maxSteps) {
    // Too many: this test is run again next time.
    steps.resize(static_cast<size_t>(screening.record->first));
    screening.record = nullptr;
    return nullptr;
  }
  steps.push_back(step);
  ++screening.record->count;
  return &steps.back();
}

void writeIndexReturnedAsZero(Context& ctx) {
  ctx.report.writeFree(Channel::console, " INDEX RETURNED AS ZERO");
}

}  // namespace

void screenZoneTrial(Context& ctx, TriclinicZoneScreening& screening, const QuadraticForm& form) {
  CellParameters cell;
  if (!passesFixedCellChecks(ctx, form, false, cell)) return;
  ZoneTestStep step;
  step.form = form;
  step.volume = cell.volume;
  // The adaptive limit starts at VOL and moves halfway to the mean volume of
  // trials within it, so it stays at or (by rounding) barely above VOL: a
  // larger cell is screened but not kept. Should the limit ever pass the
  // margin, the test is not kept at all.
  const float keptVolumes = ctx.params.VOL * 1.01f;
  ZoneTestStep* kept = cell.volume <= keptVolumes ? recordStep(ctx, screening, step) : nullptr;
  std::int8_t& indexedLines = kept != nullptr ? kept->indexedLines : step.indexedLines;
  screenStep(ctx, screening.lines, form, cell.volume, indexedLines);
  if (ctx.state.adaptiveLimit > keptVolumes) screening.record = nullptr;
}

void reportIndexReturnedAsZero(Context& ctx, TriclinicZoneScreening& screening) {
  ZoneTestStep step;
  step.indexReturnedAsZero = true;
  recordStep(ctx, screening, step);
  writeIndexReturnedAsZero(ctx);
}

SolvedZoneTest* findSolvedZoneTest(SolvedZoneTests& memory, const std::vector<std::int32_t>& key) {
  for (SolvedZoneTest& test : memory.tests) {
    if (test.key == key) return &test;
  }
  return nullptr;
}

bool startRecordingZoneTest(SolvedZoneTests& memory, SolvedZoneTest& test) {
  test.first = static_cast<long long>(memory.steps.size());
  test.count = 0;
  if (static_cast<int>(memory.tests.size()) >= SolvedZoneTests::maxTests) return false;
  if (memory.steps.capacity() == 0) memory.steps.reserve(SolvedZoneTests::maxSteps);
  return true;
}

void finishRecordingZoneTest(SolvedZoneTests& memory, SolvedZoneTest* record, SolvedZoneTest&& test) {
  if (record == nullptr) {
    // Given up part of the way: what it recorded is of no use.
    if (static_cast<long long>(memory.steps.size()) > test.first) {
      memory.steps.resize(static_cast<size_t>(test.first));
    }
    return;
  }
  memory.tests.push_back(std::move(test));
}

void screenSolvedZoneTest(Context& ctx, const TriclinicLineTable& lines, const SolvedZoneTest& test) {
  std::vector<ZoneTestStep>& steps = ctx.search.solvedZoneTests.steps;
  for (long long i = test.first; i < test.first + test.count; ++i) {
    checkForInterrupt(ctx);
    ZoneTestStep& step = steps[static_cast<size_t>(i)];
    if (step.indexReturnedAsZero) {
      writeIndexReturnedAsZero(ctx);
    } else {
      screenStep(ctx, lines, step.form, step.volume, step.indexedLines);
    }
  }
}

}  // namespace kavri
