// Placeholder until the monoclinic stage lands.
#include "search/monoclinic_test.h"
namespace kavri {
void runMonoclinicStage(Context&) {}
}  // namespace kavri
