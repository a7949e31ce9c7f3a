// Placeholder until the cell reduction lands.
#include "reduce/reduce_cell.h"
namespace kavri {
void reduceCell(ReportStreams&, CellParameters&) {}
}  // namespace kavri
