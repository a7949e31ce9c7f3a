// Placeholder until the monoclinic zone test lands.
#include "zone/monoclinic_zone_test.h"
namespace kavri {
void monoclinicDominantZoneTest(Context&) {}
}  // namespace kavri
