// The settings of a reading: keyword defaults, card values into fields, run modes and the echo.
#include "run/run_parameters.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/angle_units.h"
#include "run/density_windows.h"
#include "run/input_errors.h"

namespace kavri {
namespace {

using IntegerField = int RunParameters::*;
using RealField = float RunParameters::*;

// The field of each keyword slot, in the order of the keyword table.
constexpr IntegerField integerFields[integerKeywordCount + 1] = {
    nullptr,
    &RunParameters::OH1, &RunParameters::OK1, &RunParameters::OL1, &RunParameters::OS1,
    &RunParameters::OH2, &RunParameters::OK2, &RunParameters::OL2, &RunParameters::OS2,
    &RunParameters::OH3, &RunParameters::OK3, &RunParameters::OL3, &RunParameters::OS3,
    &RunParameters::KH, &RunParameters::KK, &RunParameters::KL, &RunParameters::KS,
    &RunParameters::THH, &RunParameters::THK, &RunParameters::THL, &RunParameters::THS,
    &RunParameters::MERIT, &RunParameters::NIX, &RunParameters::LIST, &RunParameters::OMIT,
    &RunParameters::SELECT, &RunParameters::USE, &RunParameters::IQ, &RunParameters::MONO,
    &RunParameters::MH1, &RunParameters::MK1, &RunParameters::ML1,
    &RunParameters::MH2, &RunParameters::MK2, &RunParameters::ML2,
    &RunParameters::MH3, &RunParameters::MK3, &RunParameters::ML3,
    &RunParameters::MS1, &RunParameters::MS2, &RunParameters::MS3,
    &RunParameters::MH4, &RunParameters::MK4, &RunParameters::ML4, &RunParameters::MS4,
    &RunParameters::CHOICE, &RunParameters::CONTINUE, &RunParameters::MONOGAM,
    &RunParameters::MONOSET, &RunParameters::MRESONE, &RunParameters::MRESTWO,
    &RunParameters::VCRIT, &RunParameters::IDIV, &RunParameters::SHORT, &RunParameters::TRIC,
};

constexpr int realKeywordCount = keywordCount - integerKeywordCount;
constexpr RealField realFields[realKeywordCount + 1] = {
    nullptr,
    &RunParameters::D1, &RunParameters::SSQTL, &RunParameters::D2,
    &RunParameters::CEM, &RunParameters::VOL, &RunParameters::WAVE,
    &RunParameters::DENS, &RunParameters::EDENS, &RunParameters::MOLW,
};

constexpr int useSlot = 26;
constexpr int iqSlot = 27;

// Beyond this β the monoclinic cells of the KAVRI90 and KAVRI97 modes are
// not searched; seven base-line sets are tried there.
constexpr int modeMonoclinicAngle = 135;
constexpr int modeMonoclinicSets = 7;

constexpr float widenedPassTolerance = 0.0001f;

void writeToAllChannels(ReportStreams& report, std::initializer_list<std::string_view> lines) {
  for (Channel channel : {Channel::console, Channel::longOutput, Channel::condensed}) {
    for (std::string_view line : lines) report.writeFree(channel, line);
  }
}

void copySlotsToFields(RunParameters& params) {
  for (int k = 1; k <= integerKeywordCount; ++k) params.*integerFields[k] = params.intSlots[k];
  for (int k = 1; k <= realKeywordCount; ++k) params.*realFields[k] = params.realSlots[k];
}

void applyOverrides(RunParameters& params, RunState& state, const SearchSwitches& switches) {
  if (state.ksThsReset == 1) params.KS = 0;
  if (state.ksThsReset == 2) {
    params.KS = 0;
    if (switches.keepUniaxialTestsOnReread == 0) params.THS = 0;
  }
  if (state.meritOverrideOn != 0) params.MERIT = state.meritOverride;
  state.nixGiven = params.NIX;
  if (state.nixOverrideOn != 0) params.NIX = state.nixOverride;
}

// The second pass of the KAVRI97 mode widens the tolerances and switches the
// higher-order adjustment, in case the first pass failed on either.
void widenForSecondPass(RunParameters& params) {
  params.D1 += widenedPassTolerance;
  params.D2 += widenedPassTolerance;
  params.IDIV = params.IDIV <= 0 ? 1 : params.IDIV - 1;
}

void chooseRunMode(Context& ctx) {
  RunParameters& params = ctx.params;
  RunState& state = ctx.state;
  state.mode90 = (params.VOL < 0.0f || state.mode97 == 1) ? 1 : 0;
  if (state.mode90 == 0) {
    writeToAllChannels(ctx.report, {
                                       " ........................................",
                                       " WARNING..",
                                       " You are running the program in KAVRI4 mode ",
                                       " For KAVRI90 mode VOL must given with a ",
                                       " negative sign       VOL = -2000,           ",
                                       " For KAVRI97 mode SELECT=-1  ",
                                       " ........................................",
                                   });
  } else {
    params.MONO = modeMonoclinicAngle;
    params.MONOSET = modeMonoclinicSets;
  }
  state.monoclinicRepeat = state.mode90 == 1 ? 1 : 0;
  params.VOL = std::fabs(params.VOL);
  state.adaptiveLimit = params.VOL / 2.0f;
}

void clearSearchCounters(Context& ctx) {
  ctx.params.densityZCount = 0;
  ctx.state.monoclinicPass = 0;
  ctx.state.solutions020 = 0;
  ctx.state.solutionsZone = 0;
  ctx.state.solutionsGeneral = 0;
  ctx.state.solutionsTriclinic = 0;
  ctx.search.triclinicPhase = 1;
  ctx.search.tricComplete = 0;
}

}  // namespace

void setDefaults(RunParameters& params, int lineCount) {
  params = RunParameters{};
  for (int k = 1; k <= integerKeywordCount; ++k) params.intSlots[k] = params.*integerFields[k];
  for (int k = 1; k <= realKeywordCount; ++k) params.realSlots[k] = params.*realFields[k];
  params.useDefault = std::min(defaultTestLineLimit, lineCount);
  params.iqDefault = params.useDefault - 3;
  params.intSlots[useSlot] = params.useDefault;
  params.intSlots[iqSlot] = params.iqDefault;
}

void applySettings(Context& ctx) {
  RunParameters& params = ctx.params;
  RunState& state = ctx.state;
  copySlotsToFields(params);
  applyOverrides(params, state, ctx.switches);
  if (params.SELECT == -1) {
    state.mode97 = 1;
    params.SELECT = 0;
    writeToAllChannels(ctx.report, {" KAVRI97 mode. "});
  }
  state.shortMode = params.SHORT;
  state.tricStage = params.TRIC < INT_MAX ? params.TRIC + 1 : INT_MAX;
  if (state.adviceCount == -10) widenForSecondPass(params);
  chooseRunMode(ctx);
  clearSearchCounters(ctx);
  const float cosine = std::cos(static_cast<float>(params.MONO) * radiansPerDegree);
  params.monoBetaLimit = 4.0f * (cosine * cosine);
}

void refuseUnusableSettings(Context& ctx) {
  const RunParameters& params = ctx.params;
  if (!(params.WAVE > 0.0f)) refuseDataSet(ctx.report, " WAVE must be above 0. ");
  if (!(params.CEM > 0.0f)) refuseDataSet(ctx.report, " CEM must be above 0. ");
  if (params.VOL == 0.0f) refuseDataSet(ctx.report, " VOL must not be 0. ");
  refuseOverflowingIndexLimits(ctx);
}

// The trial solvers form the determinants of their index equations in int.
// With every index at most H in size (H² for a squared index, H² for h·l):
// - cubic: h²+k²+l² <= 3H²; tetragonal and hexagonal: (h²+h·k+k²)·l² and
//   its 2×2 determinant <= 6H⁴, so H = 100 gives 6·10⁸;
// - orthorhombic: the 3×3 determinant of squared indices, each partial sum
//   of the expansion <= 6H⁶, so H = 25 gives 1.5·10⁹;
// - monoclinic: the 4×4 determinant of (h², k², l², h·l), each partial sum
//   <= 24H⁸, so H = 9 gives 1.0·10⁹;
// all below 2³¹. Sums h+k+l stay below 3H, so the sum limits (OS1, KS, ...)
// may be any int. Negative limits leave the enumerations empty.
void refuseOverflowingIndexLimits(Context& ctx) {
  const RunParameters& p = ctx.params;
  struct Limit {
    std::string_view keyword;
    int value;
    int largest;
  };
  const Limit limits[] = {
      {"KH", p.KH, 100},   {"KK", p.KK, 100},   {"KL", p.KL, 100},   {"THH", p.THH, 100},
      {"THK", p.THK, 100}, {"THL", p.THL, 100}, {"OH1", p.OH1, 25},  {"OK1", p.OK1, 25},
      {"OL1", p.OL1, 25},  {"OH2", p.OH2, 25},  {"OK2", p.OK2, 25},  {"OL2", p.OL2, 25},
      {"OH3", p.OH3, 25},  {"OK3", p.OK3, 25},  {"OL3", p.OL3, 25},  {"MH1", p.MH1, 9},
      {"MK1", p.MK1, 9},   {"ML1", p.ML1, 9},   {"MH2", p.MH2, 9},   {"MK2", p.MK2, 9},
      {"ML2", p.ML2, 9},   {"MH3", p.MH3, 9},   {"MK3", p.MK3, 9},   {"ML3", p.ML3, 9},
      {"MH4", p.MH4, 9},   {"MK4", p.MK4, 9},   {"ML4", p.ML4, 9},
  };
  for (const Limit& limit : limits) {
    if (limit.value <= limit.largest) continue;
    std::string message = " ";
    message += limit.keyword;
    message += " must not be above ";
    message += std::to_string(limit.largest);
    message += ". ";
    refuseDataSet(ctx.report, message);
  }
}

// The scaled tolerances are compared with differences of scaled line values,
// which lie within ±200000; held within ±10⁹ they compare the same, and both
// t and -t stay inside int.
int scaledByHundredThousand(float value) {
  constexpr float bound = 1.0e9f;
  const float scaled = value * 100000.0f + 0.5f;
  if (!(scaled < bound)) return static_cast<int>(bound);
  if (!(scaled > -bound)) return -static_cast<int>(bound);
  return static_cast<int>(scaled);
}

void writeEchoAndDerive(Context& ctx) {
  RunParameters& params = ctx.params;
  RunState& state = ctx.state;
  ReportStreams& report = ctx.report;
  const std::initializer_list<Channel> outputs = {Channel::longOutput, Channel::condensed};

  if (params.LIST != 0) report.write(outputs, R"(" Print all trials with IQ GE" I5)", params.IQ);
  report.write(outputs, R"(" Stop limits")");
  report.write(outputs,
               R"(" Figure of merit required=" I5 / " Max number of unindexed lines in figure of merit test=" I5)",
               params.MERIT, params.NIX);
  if (params.IDIV != 0) report.write(outputs, R"(" The 7 first lines adjusted by their higher orders")");
  if (params.OMIT != 0) report.write(outputs, R"(" Orthorhombic symmetry ")");
  report.write(outputs,
               R"(" Max cell edge=" F5.1 " Max cell volume=" F10.1 / " D1=" F10.6 " SSQTL=" F10.6 " D2=" F10.6 " WAVE=" F10.6)",
               params.CEM, params.VOL, params.D1, params.SSQTL, params.D2, params.WAVE);
  writeDensityWindows(ctx);

  params.d1Scaled = scaledByHundredThousand(params.D1);
  params.d2Scaled = scaledByHundredThousand(params.D2);
  params.minCoefficient = (params.WAVE * params.WAVE) / (params.CEM * params.CEM * 4.0f);
  params.minCoefficientHex = params.minCoefficient * 4.0f / 3.0f;
  state.detScale = sixthPower(params.WAVE) / 64.0f;

  state.volumeLevel = 0;
  state.searchVolume = params.VOL;
  if (state.mode90 == 1) {
    // The first search goes to half the volume; the full volume follows.
    state.volumeLevel = 1;
    state.fullVolume = params.VOL;
    params.VOL = params.VOL * 0.5f;
    state.searchVolume = params.VOL;
  }
  params.minCoefficientSaved = params.minCoefficient;
}

}  // namespace kavri
