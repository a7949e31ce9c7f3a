// Placeholder until evaluation lands.
#include "evaluate/acceptance.h"
namespace kavri {
void evaluateCandidate(Context&) {}
}  // namespace kavri
