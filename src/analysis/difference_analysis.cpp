// Placeholder until the difference analysis lands.
#include "analysis/difference_analysis.h"
namespace kavri {
void differenceAnalysis(Context&, int) {}
}  // namespace kavri
