// Placeholder until the scaled counts land.
#include "search/indexed_line_count.h"
namespace kavri {
int countIndexedLinesCubicToHexagonal(const ScaledTestLines&, float, float, int) { return 0; }
int countIndexedLinesOrthorhombic(const ScaledTestLines&, float, float, float) { return 0; }
}  // namespace kavri
