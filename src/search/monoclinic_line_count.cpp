// Placeholder until the monoclinic count lands.
#include "search/indexed_line_count.h"
namespace kavri {
int countIndexedLinesMonoclinic(const ScaledTestLines&, float, float, float, float) { return 0; }
}  // namespace kavri
