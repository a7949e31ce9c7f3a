// Placeholder until line indexing lands.
#include "evaluate/line_indexing.h"
namespace kavri {
PassThresholds computePassThresholds(const ObservedPattern&, const RunParameters&) { return {}; }
IndexLimits computeIndexLimits(const QuadraticForm&, int, float) { return {}; }
int nextReflection(const QuadraticForm&, int, const IndexLimits&, int&, int&, int&, float&) { return 0; }
int matchObservedLine(float, const float[], int, float, float, float, float&) { return 0; }
int isSystematicCoincidence(float, const CalculatedLineTable&, int, int, int, int) { return 0; }
int recordIndexedLine(float, CalculatedLineTable&, int, int, int, int) { return 0; }
void runIndexingPass(const QuadraticForm&, int, const ObservedPattern&, const RunParameters&,
                     const IndexLimits&, const PassThresholds&, IndexingKey, CalculatedLineTable& table) {
  table.reset();
}
}  // namespace kavri
