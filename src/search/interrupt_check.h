// The interrupt check of the long enumerations: cheap enough for every index triple.
#pragma once

#include "core/context.h"
#include "search/trial_search.h"

namespace kavri {

// A signal that has arrived ends the run at the next check; every 64th check
// polls the keyboard for the key i as well. With index limits at their largest
// a stage runs for hours, so the checks sit in the loops over base-line sets
// and index triples, not only between stages.
inline void checkForInterrupt(Context& ctx) {
  if (ctx.report.interruptCheckDue()) pollForInterrupt(ctx);
}

}  // namespace kavri
