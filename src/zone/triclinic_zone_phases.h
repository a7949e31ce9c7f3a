// The two phases of the triclinic dominant zone test.
#pragma once

#include "core/context.h"
#include "zone/triclinic_zone_steps.h"
#include "zone/triclinic_zone_table.h"

namespace kavri {

// Phase 1: the zones p·m² + q·n² + r·m·n through lines 1 to 3 with small
// index pairs, ranked into the table (a cross term within D1 of zero is taken as 0).
void collectTriclinicZones(const Context& ctx, TriclinicZoneTable& table);

// Phase 2 for one zone: the zone becomes the hk0 zone of a triclinic cell,
// the first three lines from line 4 on outside it are taken as (h k 1) and
// give A33, A13 and A23 (or, when their triples leave one mixed term open,
// a fourth line gives it); every admissible form that indexes IQ test lines
// is counted and stored (screenZoneTrial). form holds the trial form and
// keeps its last values.
void completeTriclinicZone(Context& ctx, TriclinicZoneScreening& screening,
                           const TriclinicZoneCandidate& zone, QuadraticForm& form);

}  // namespace kavri
