// Checks and bookkeeping shared by the two triclinic tests.
#include "search/triclinic_trial_screen.h"

#include "core/angle_units.h"

namespace kavri {

// Screens a trial volume against the density windows, feeds accepted volumes into the adaptive
// volume limit held in the run state, and turns computed angles into printable degrees.
bool passesTriclinicDensity(const RunParameters& params, float detScale, float volume) {
  if (!(params.DENS - 0.00001f > 0.0f)) return true;
  const float determinant = detScale / (volume * volume);
  const int zCount = params.densityZCount < maxDensityZ ? params.densityZCount : maxDensityZ;
  for (int z = 1; z <= zCount; ++z) {
    if (params.detMinForZ[z] <= determinant) return !(determinant > params.detMaxForZ[z]);
  }
  return true;
}

bool adaptTriclinicVolumeLimit(Context& ctx, float volume) {
  RunState& state = ctx.state;
  if (state.mode90 == 0) return false;
  state.adaptiveSum = state.adaptiveSum + volume;
  state.adaptiveCount = state.adaptiveCount + 1;
  if (state.adaptiveCount < 25) return false;
  const float meanVolume = state.adaptiveSum / static_cast<float>(state.adaptiveCount);
  // With a limit of 1000 and a batch mean of 600 the new limit is 800.
  state.adaptiveLimit = (meanVolume + state.adaptiveLimit) / 2.0f;
  ctx.report.write(Channel::longOutput, R"(" New triclinic volume limit=" F7.0 " A**3")",
                   state.adaptiveLimit);
  // Cleared so that the next mean covers only volumes accepted after this change.
  state.adaptiveSum = 0.0f;
  state.adaptiveCount = 0;
  return true;
}

float printedAngle(float radians) {
  float degrees = radians / radiansPerDegree;
  // An angle of -75 prints as 105, and exactly 0 becomes 180.
  if (degrees <= 0.0f) degrees = degrees + 180.0f;
  return degrees;
}

}  // namespace kavri
