// Triclinic dominant zone test: for patterns whose first lines lie in one
// zone, take the best zones of the first three lines as the hk0 zone of a
// triclinic cell and complete it from lines outside the zone, taken with l = 1.
#include "zone/triclinic_dominant_zone.h"

#include <utility>

#include "search/interrupt_check.h"
#include "search/kept_trials.h"
#include "search/triclinic_line_table.h"
#include "zone/triclinic_zone_phases.h"

namespace kavri {

void triclinicDominantZoneTest(Context& ctx) {
  ctx.state.adaptiveLimit = ctx.params.VOL;
  ctx.state.adaptiveSum = 0.0f;
  ctx.state.adaptiveCount = 0;
  ctx.report.write({Channel::console, Channel::longOutput, Channel::condensed},
                   R"(" Triclinic dominant zone test ")");
  const TriclinicLineTable& lines = triclinicLineTableOf(ctx);
  // The same test comes back with every reading of an unchanged data set.
  SolvedZoneTest record;
  record.key = triclinicTestKey(ctx);
  record.key.push_back(keyBits(ctx.params.VOL));  // the steps kept depend on it
  SolvedZoneTests& memory = ctx.search.solvedZoneTests;
  if (SolvedZoneTest* solved = findSolvedZoneTest(memory, record.key)) {
    screenSolvedZoneTest(ctx, lines, *solved);
    return;
  }
  TriclinicZoneScreening screening{lines, startRecordingZoneTest(memory, record) ? &record : nullptr};
  TriclinicZoneTable table;
  collectTriclinicZones(ctx, table);
  QuadraticForm form;
  for (int i = 1; i <= table.count; ++i) {
    checkForInterrupt(ctx);
    completeTriclinicZone(ctx, screening, table.rows[i], form);
  }
  finishRecordingZoneTest(memory, screening.record, std::move(record));
}

}  // namespace kavri
