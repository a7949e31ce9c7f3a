// Placeholder until the cubic stage lands.
#include "search/cubic_test.h"

#include "search/stage_end.h"

namespace kavri {

void runCubicStage(Context& ctx) { endStage(ctx); }

}  // namespace kavri
