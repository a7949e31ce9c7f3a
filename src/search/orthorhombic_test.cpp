// Placeholder until the orthorhombic stage lands.
#include "search/orthorhombic_test.h"

#include "search/stage_end.h"

namespace kavri {

void runOrthorhombicStage(Context& ctx) { endStage(ctx); }

}  // namespace kavri
