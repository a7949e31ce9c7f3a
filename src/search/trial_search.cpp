// Placeholder until the search driver lands.
#include "search/trial_search.h"
namespace kavri {
void runTrialSearch(Context&) {}
void pollForInterrupt(Context&) {}
}  // namespace kavri
