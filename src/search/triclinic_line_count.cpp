// Placeholder until the triclinic count lands.
#include "search/indexed_line_count.h"
namespace kavri {
int countIndexedLinesTriclinic(const float*, float, float, float, float, float, float, float, float, float, float, int, int) { return 0; }
}  // namespace kavri
