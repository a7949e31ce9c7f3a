// Placeholder until the triclinic zone test lands.
#include "zone/triclinic_zone_test.h"
namespace kavri {
void triclinicDominantZoneTest(Context&) {}
}  // namespace kavri
