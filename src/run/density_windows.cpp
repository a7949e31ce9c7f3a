// Density windows: the determinants of the quadratic form allowed for Z formula units per cell.
#include "run/density_windows.h"

namespace kavri {
namespace {

// Avogadro's number × 10⁻²⁴: a cell of V Å³ holding Z units of molar weight M
// has the density M·Z / (0.6023·V) g/cm³.
constexpr float avogadroPerCubicAngstrom = 0.6023f;
constexpr float densityGiven = 0.00001f;

void warnWindowsLeftOut(ReportStreams& report, std::string_view warning) {
  report.writeFree({Channel::console, Channel::longOutput, Channel::condensed}, warning);
}

// The smallest Z whose cell, at the highest density, is larger than VOL; 0
// when no Z within the table is. highDensity is 0.6023 times that density.
int densityZLimit(const RunParameters& params, float highDensity) {
  for (int z = 1; z <= maxDensityZ; ++z) {
    if (params.MOLW * static_cast<float>(z) / highDensity > params.VOL) return z;
  }
  return 0;
}

}  // namespace

float sixthPower(float x) {
  const float square = x * x;
  return square * square * square;
}

void writeDensityWindows(Context& ctx) {
  RunParameters& params = ctx.params;
  if (!(params.DENS - densityGiven > 0.0f)) return;
  ctx.report.write({Channel::longOutput, Channel::condensed},
                   R"(1X "Molar weight=" F10.3 " Density=" F10.3 / " Max. density deviation=" F10.3)",
                   params.MOLW, params.DENS, params.EDENS);
  if (!(params.MOLW > 0.0f)) {
    warnWindowsLeftOut(ctx.report, " WARNING...Density not used: MOLW must be above 0. ");
    return;
  }
  const float highDensity = avogadroPerCubicAngstrom * (params.DENS + params.EDENS);
  const int zCount = densityZLimit(params, highDensity);
  if (zCount == 0) {
    warnWindowsLeftOut(ctx.report, " WARNING...Density not used: more than 100 formula units per cell. ");
    return;
  }
  params.densityZCount = zCount;
  // The form's determinant is WAVE⁶ / (64 V²), and V = M·Z / (0.6023·density).
  const float wave6 = sixthPower(params.WAVE);
  const float lowDensity = avogadroPerCubicAngstrom * (params.DENS - params.EDENS);
  const float high = highDensity * highDensity * wave6;
  const float low = lowDensity * lowDensity * wave6;
  for (int z = 1; z <= zCount; ++z) {
    const float mass = params.MOLW * static_cast<float>(z);
    const float denominator = 64.0f * (mass * mass);
    params.detMinForZ[z] = low / denominator;
    params.detMaxForZ[z] = high / denominator;
  }
}

}  // namespace kavri
