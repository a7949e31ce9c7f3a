// Evaluation of a candidate: refinement, listing, symmetry tests, acceptance and advice.
#pragma once

#include "core/context.h"

namespace kavri {

// Evaluates ctx.form of ctx.state.crystalSystem; sets ctx.state.evaluationState
// (1: take the next candidate; 2: advice written).
void evaluateCandidate(Context& ctx);

}  // namespace kavri
