// Placeholder until the triclinic stage lands.
#include "search/triclinic_test.h"
namespace kavri {
void runTriclinicStage(Context&, bool) {}
}  // namespace kavri
