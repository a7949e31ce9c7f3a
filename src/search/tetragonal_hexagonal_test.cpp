// Placeholder until the tetragonal and hexagonal stages lands.
#include "search/tetragonal_hexagonal_test.h"

#include "search/stage_end.h"

namespace kavri {

void runTetragonalHexagonalStage(Context& ctx) { endStage(ctx); }

}  // namespace kavri
