// Placeholder until the trial table lands.
#include "search/trial_store.h"
namespace kavri {
void storeTrial(Context&, int) {}
void storeMonoclinicTrial(Context&, int, float) {}
void storeTriclinicTrial(Context&, float, float, float, float, float, float, float, int) {}
}  // namespace kavri
