// Placeholder until the end-of-search analysis lands.
#include "analysis/end_of_search.h"
namespace kavri {
int endOfSearchAnalysis(Context&) { return 3; }
}  // namespace kavri
