// Run parameters: keywords into fields, the three run modes, overrides, the echo and the derived limits.
#include "run/run_parameters.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "run/data_set_fixture.h"

namespace kavri {
namespace {

using testing_support::DataSetFixture;
using testing_support::hasLine;

// Builds a whole data set: a title, eight lines of data, the blank line that closes them, the
// keyword cards and END*. Empty cards leave just a blank line before END*, so such a reading shows
// the defaults.
std::string withCards(const std::string& cards) {
  return "Test pattern\n"
         "  0.0300 100\n  0.0410  50\n  0.0520  30\n  0.0630  20\n"
         "  0.0740  10\n  0.0850   5\n  0.0960   7\n  0.1070   3\n"
         "\n" +
         cards + "\nEND*\n";
}

// This is the text as the console shows it. The file version comes from inFile, so the wording is
// kept in one place.
const char* const kavri4Warning =
    " ........................................\n"
    " WARNING..\n"
    " You are running the program in KAVRI4 mode \n"
    " For KAVRI90 mode VOL must given with a \n"
    " negative sign       VOL = -2000,           \n"
    " For KAVRI97 mode SELECT=-1  \n"
    " ........................................\n";

// The same lines as free-form lines of an output file: one more leading blank.
std::string inFile(const std::string& lines) {
  std::string text;
  size_t start = 0;
  while (start < lines.size()) {
    // Every line, the last one included, must end in a newline, because the step to end + 1 relies
    // on finding one. "a\nb\n" becomes " a\n b\n".
    const size_t end = lines.find('\n', start);
    text += ' ';
    text.append(lines, start, end + 1 - start);
    start = end + 1;
  }
  return text;
}

// KAVRI97 also turns mode90 on. The full volume of 2000 is kept in fullVolume while VOL holds half
// of it for the first pass; the run loop puts the full value back for the monoclinic repeat.
TEST(RunModes, DefaultsGiveKavri97WithHalfTheVolumeFirst) {
  DataSetFixture f(withCards(""));
  ASSERT_TRUE(f.read());
  const RunParameters& p = f.ctx.params;
  const RunState& s = f.ctx.state;
  EXPECT_EQ(s.mode97, 1);
  EXPECT_EQ(s.mode90, 1);
  EXPECT_EQ(p.SELECT, 0);
  EXPECT_EQ(p.MONO, 135);
  EXPECT_EQ(p.MONOSET, 7);
  EXPECT_NEAR(p.monoBetaLimit, 2.0f, 1e-5f);  // 4 cos²(135°)
  EXPECT_EQ(s.monoclinicRepeat, 1);
  EXPECT_EQ(s.volumeLevel, 1);
  EXPECT_FLOAT_EQ(s.fullVolume, 2000.0f);
  EXPECT_FLOAT_EQ(p.VOL, 1000.0f);
  EXPECT_FLOAT_EQ(s.searchVolume, 1000.0f);
  EXPECT_FLOAT_EQ(s.adaptiveLimit, 1000.0f);
  EXPECT_EQ(s.tricStage, 1);
  EXPECT_EQ(s.shortMode, 1);
  EXPECT_TRUE(hasLine(f.longOutput.str(), "  KAVRI97 mode. "));
  EXPECT_TRUE(hasLine(f.condensed.str(), "  KAVRI97 mode. "));
  EXPECT_EQ(f.longOutput.str().find("KAVRI4 mode"), std::string::npos);
}

TEST(RunModes, SelectZeroWithPositiveVolumeIsKavri4) {
  DataSetFixture f(withCards("SELECT=0, VOL=2000,"));
  ASSERT_TRUE(f.read());
  const RunParameters& p = f.ctx.params;
  const RunState& s = f.ctx.state;
  EXPECT_EQ(s.mode97, 0);
  EXPECT_EQ(s.mode90, 0);
  EXPECT_EQ(p.MONO, 0);
  EXPECT_EQ(p.MONOSET, 0);
  // MONO is 0 here, and 4 cos²(0°) = 4.
  EXPECT_FLOAT_EQ(p.monoBetaLimit, 4.0f);
  EXPECT_EQ(s.monoclinicRepeat, 0);
  EXPECT_EQ(s.volumeLevel, 0);
  EXPECT_FLOAT_EQ(p.VOL, 2000.0f);
  EXPECT_FLOAT_EQ(s.searchVolume, 2000.0f);
  // The same 1000 as in the KAVRI97 mode, although the search volume here is the undivided 2000.
  EXPECT_FLOAT_EQ(s.adaptiveLimit, 1000.0f);
  EXPECT_NE(f.consoleText().find(kavri4Warning), std::string::npos);
  EXPECT_NE(f.longOutput.str().find(inFile(kavri4Warning)), std::string::npos);
  EXPECT_NE(f.condensed.str().find(inFile(kavri4Warning)), std::string::npos);
  EXPECT_EQ(f.longOutput.str().find("KAVRI97 mode. "), std::string::npos);
}

// The sign of VOL only selects the mode; its magnitude is the volume. -2000 gives a full volume of
// 2000 and a first pass with 1000.
TEST(RunModes, NegativeVolumeIsKavri90AndTheEchoShowsTheFullVolume) {
  DataSetFixture f(withCards("SELECT=0, VOL=-2000,"));
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.state.mode97, 0);
  EXPECT_EQ(f.ctx.state.mode90, 1);
  EXPECT_EQ(f.ctx.params.MONO, 135);
  EXPECT_FLOAT_EQ(f.ctx.params.VOL, 1000.0f);
  EXPECT_FLOAT_EQ(f.ctx.state.fullVolume, 2000.0f);
  // The echo must come from fullVolume, since VOL has been halved by the time the reading is over.
  EXPECT_TRUE(hasLine(f.longOutput.str(), " Max cell edge= 25.0 Max cell volume=    2000.0"));
  EXPECT_EQ(f.longOutput.str().find("KAVRI4 mode"), std::string::npos);
}

// These cards alone would give the KAVRI4 mode, as the test above with the same cards shows. The
// mode97 carried in the state outweighs them until clearRunStateAtStart resets it.
TEST(RunModes, Kavri97OnceFoundStaysOnForLaterReadings) {
  DataSetFixture f(withCards("SELECT=0, VOL=2000,"));
  f.ctx.state.mode97 = 1;
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.state.mode90, 1);
  EXPECT_EQ(f.ctx.params.MONO, 135);
}

TEST(RunParameters, CardValuesReachTheirFields) {
  DataSetFixture f(withCards(
      "SELECT=3, VOL=1500, OH1=21, OS3=22, KH=23, KS=24, THH=25, THS=26,\n"
      "MH1=7, ML3=8, MS1=29, MS3=30, MH4=9, MS4=32, CONTINUE=2, MONOGAM=0,\n"
      "MONOSET=3, MRESONE=4, MRESTWO=5, VCRIT=6, MONO=100, SSQTL=.06, EDENS=.3,\n"
      "NIX=2, SHORT=0, TRIC=1, CHOICE=0, CEM=30, D2=.0005, MERIT=8,"));
  ASSERT_TRUE(f.read());
  const RunParameters& p = f.ctx.params;
  EXPECT_EQ(p.SELECT, 3);
  EXPECT_FLOAT_EQ(p.VOL, 1500.0f);
  // Related keywords such as MS1, MS3 and MS4 get different numbers, so a value stored in the
  // wrong field shows. OK2 and MS2 are not on the cards and must keep their defaults.
  const std::vector<std::pair<int, int>> integers = {
      {p.OH1, 21},     {p.OS3, 22},      {p.KH, 23},       {p.KS, 24},      {p.THH, 25},
      {p.THS, 26},     {p.MH1, 7},      {p.ML3, 8},       {p.MS1, 29},     {p.MS3, 30},
      {p.MH4, 9},      {p.MS4, 32},      {p.CONTINUE, 2},  {p.MONOGAM, 0},  {p.MONOSET, 3},
      {p.MRESONE, 4},  {p.MRESTWO, 5},   {p.VCRIT, 6},     {p.MONO, 100},   {p.NIX, 2},
      {p.SHORT, 0},    {p.TRIC, 1},      {p.MERIT, 8},     {p.OK2, 2},      {p.MS2, 3},
  };
  // The pairs carry no names, so a failure is reported by its position in the list.
  for (size_t i = 0; i < integers.size(); ++i) EXPECT_EQ(integers[i].first, integers[i].second) << i;
  EXPECT_FLOAT_EQ(p.SSQTL, 0.06f);
  EXPECT_FLOAT_EQ(p.EDENS, 0.3f);
  EXPECT_FLOAT_EQ(p.CEM, 30.0f);
  EXPECT_FLOAT_EQ(p.D2, 0.0005f);
  EXPECT_EQ(f.ctx.state.shortMode, 0);
  // The stage is TRIC + 1: TRIC=1 gives 2, and the default gives 1.
  EXPECT_EQ(f.ctx.state.tricStage, 2);
  EXPECT_EQ(f.ctx.state.nixGiven, 2);
  EXPECT_TRUE(hasLine(f.longOutput.str(), " Figure of merit required=    8"));
  EXPECT_TRUE(hasLine(f.longOutput.str(), " Max number of unindexed lines in figure of merit test=    2"));
}

TEST(RunParameters, OverridesOfThePreviousReadingApply) {
  DataSetFixture f(withCards("NIX=2,"));
  RunState& s = f.ctx.state;
  s.meritOverrideOn = 1;
  s.meritOverride = 15;
  s.nixOverrideOn = 1;
  // An override of 0 is a real value, which is why a separate switch says whether it applies.
  s.nixOverride = 0;
  s.ksThsReset = 1;
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.params.MERIT, 15);
  EXPECT_EQ(f.ctx.params.NIX, 0);
  // nixGiven keeps the 2 from the card although NIX is now 0. The run loop compares the two to see
  // that NIX was changed.
  EXPECT_EQ(s.nixGiven, 2);
  EXPECT_EQ(f.ctx.params.KS, 0);
  EXPECT_EQ(f.ctx.params.THS, 4);
  EXPECT_TRUE(hasLine(f.longOutput.str(), " Figure of merit required=   15"));

  // The same context is read again, so the other overrides stay on. At 1 only the KS test was
  // dropped; at 2 THS goes as well.
  s.ksThsReset = 2;
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.params.KS, 0);
  EXPECT_EQ(f.ctx.params.THS, 0);

  // With the switch the reading after a tetragonal or hexagonal solution
  // keeps both tests; only the cubic one goes.
  f.ctx.switches.keepUniaxialTestsOnReread = 1;
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.params.KS, 0);
  EXPECT_EQ(f.ctx.params.THS, 4);
}

struct IdivCase {
  const char* cards;
  // The value IDIV holds after the reading, not the one on the card.
  int idivInSecondPass;
};

// An adviceCount of -10 marks the widened pass. Both tolerances grow by 0.0001, which takes
// d1Scaled from 20 to 30. IDIV is switched: the default becomes 0, zero or less becomes 1, and 5
// becomes 4. The lowest int is among the cases because its negation does not fit an int.
TEST(RunParameters, WidenedSecondPassWidensTolerancesAndSwitchesIdiv) {
  const std::vector<IdivCase> cases = {
      {"", 0}, {"IDIV=0,", 1}, {"IDIV=-3,", 1}, {"IDIV=5,", 4}, {"IDIV=-2147483648,", 1},
  };
  for (const IdivCase& c : cases) {
    DataSetFixture f(withCards(c.cards));
    f.ctx.state.adviceCount = -10;
    ASSERT_TRUE(f.read()) << c.cards;
    EXPECT_FLOAT_EQ(f.ctx.params.D1, 0.0003f) << c.cards;
    EXPECT_FLOAT_EQ(f.ctx.params.D2, 0.0005f) << c.cards;
    EXPECT_EQ(f.ctx.params.IDIV, c.idivInSecondPass) << c.cards;
    EXPECT_EQ(f.ctx.params.d1Scaled, 30) << c.cards;
    // The echo names the adjustment only when the switched IDIV is not 0, so the line has to
    // follow the new value and not the card.
    EXPECT_EQ(hasLine(f.longOutput.str(), " The 7 first lines adjusted by their higher orders"),
              c.idivInSecondPass != 0)
        << c.cards;
  }
}

TEST(DerivedLimits, CoefficientsScaledTolerancesAndDeterminantScale) {
  // The values are chosen for round results: λ² / (4·CEM²) = 4 / 400 = 0.01, and a default D1 of
  // 0.0002 times 100000 is 20.
  DataSetFixture f(withCards("WAVE=2.0, CEM=10.0, MONO=90, SELECT=0, VOL=500,"));
  ASSERT_TRUE(f.read());
  const RunParameters& p = f.ctx.params;
  EXPECT_FLOAT_EQ(p.minCoefficient, 0.01f);  // a cell edge of 10 Å with λ = 2 Å
  EXPECT_FLOAT_EQ(p.minCoefficientHex, 0.01f * 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(p.minCoefficientSaved, 0.01f);
  EXPECT_FLOAT_EQ(f.ctx.state.detScale, 1.0f);  // 2⁶ / 64
  EXPECT_EQ(p.d1Scaled, 20);
  EXPECT_EQ(p.d2Scaled, 40);
  // MONO is 90, and 4 cos²(90°) = 0.
  EXPECT_NEAR(p.monoBetaLimit, 0.0f, 1e-6f);
  EXPECT_TRUE(hasLine(f.longOutput.str(), " D1=   .000200 SSQTL=   .050000 D2=   .000400 WAVE=  2.000000"));
}

// TRIC + 1 would overflow for the largest int, so the stage stays at INT_MAX. D1 times 100000 is
// about 10¹⁶, far beyond an int, and is held at 10⁹ with its sign kept.
TEST(DerivedLimits, ValuesBeyondTheIntegerRangeAreHeldInIt) {
  DataSetFixture f(withCards("TRIC=2147483647, D1=99999999999., D2=-99999999999.,"));
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.state.tricStage, INT_MAX);
  // Held where their negation still fits an int.
  EXPECT_EQ(f.ctx.params.d1Scaled, 1000000000);
  EXPECT_EQ(f.ctx.params.d2Scaled, -1000000000);
  EXPECT_EQ(scaledByHundredThousand(0.0002f), 20);
}

TEST(ParameterEcho, ListAndOmitAddTheirLines) {
  DataSetFixture f(withCards("LIST=1, OMIT=1, IQ=6,"));
  ASSERT_TRUE(f.read());
  // Compared as one block, so the order of the lines is checked too, and that nothing comes
  // between them.
  const std::string expected =
      " Print all trials with IQ GE    6\n"
      " Stop limits\n"
      " Figure of merit required=   10\n"
      " Max number of unindexed lines in figure of merit test=    1\n"
      " The 7 first lines adjusted by their higher orders\n"
      " Orthorhombic symmetry \n"
      " Max cell edge= 25.0 Max cell volume=    2000.0\n";
  EXPECT_NE(f.longOutput.str().find(expected), std::string::npos);
  EXPECT_NE(f.condensed.str().find(expected), std::string::npos);
}

// The cell volume that a determinant of the quadratic form stands for.
float volumeOf(const Context& ctx, float determinant) { return std::sqrt(ctx.state.detScale / determinant); }

// The window for each Z spans the densities 2.5 ± 0.2. Z = 10 at 2.7 g/cm³ gives about 1845 Å³,
// still within VOL, so Z = 11 is the first cell beyond it and the last one kept. Index 0 is not
// checked, as Z counts from 1.
TEST(DensityWindows, WindowsForEachZUpToTheFirstCellBeyondVol) {
  DataSetFixture f(withCards("DENS=2.5, EDENS=0.2, MOLW=300, VOL=2000, SELECT=0,"));
  ASSERT_TRUE(f.read());
  const RunParameters& p = f.ctx.params;
  EXPECT_EQ(p.densityZCount, 11);  // Z = 11 at 2.7 g/cm³ is about 2029 Å³
  // Z formula units of 300 g/mol at density ρ fill 300·Z / (0.6023·ρ) Å³.
  EXPECT_NEAR(volumeOf(f.ctx, p.detMaxForZ[1]), 300.0f / (0.6023f * 2.7f), 0.05f);
  // The lowest density gives the largest cell, about 217 Å³ against 184 Å³, and so the smallest
  // determinant: the determinant falls with the square of the volume.
  EXPECT_NEAR(volumeOf(f.ctx, p.detMinForZ[1]), 300.0f / (0.6023f * 2.3f), 0.05f);
  EXPECT_NEAR(volumeOf(f.ctx, p.detMaxForZ[11]), 3300.0f / (0.6023f * 2.7f), 0.5f);
  EXPECT_EQ(p.detMaxForZ[12], 0.0f);
  const std::string echo =
      " Molar weight=   300.000 Density=     2.500\n"
      " Max. density deviation=      .200\n";
  EXPECT_NE(f.longOutput.str().find(echo), std::string::npos);
  EXPECT_NE(f.condensed.str().find(echo), std::string::npos);
}

struct LeftOutCase {
  const char* cards;
  const char* warning;
};

// With MOLW=1 a formula unit fills only about 0.66 Å³ at 2.5 g/cm³, so 100 of them stay far below
// VOL. With DENS=0.1 and EDENS=-0.2 the upper density is -0.1, and no Z reaches VOL. The reading
// itself still succeeds.
TEST(DensityWindows, LeftOutWithAWarningWhenTheyCannotBeFormed) {
  const std::vector<LeftOutCase> cases = {
      {"DENS=2.5, MOLW=0,", " WARNING...Density not used: MOLW must be above 0. "},
      {"DENS=2.5, MOLW=-50,", " WARNING...Density not used: MOLW must be above 0. "},
      {"DENS=2.5, MOLW=1,", " WARNING...Density not used: more than 100 formula units per cell. "},
      {"DENS=0.1, EDENS=-0.2, MOLW=300,",
       " WARNING...Density not used: more than 100 formula units per cell. "},
  };
  for (const LeftOutCase& c : cases) {
    DataSetFixture f(withCards(c.cards));
    ASSERT_TRUE(f.read()) << c.cards;
    EXPECT_EQ(f.ctx.params.densityZCount, 0) << c.cards;
    // The files carry one more leading blank than the console, hence the added blank here and not
    // in the console check.
    EXPECT_TRUE(hasLine(f.longOutput.str(), std::string(" ") + c.warning)) << c.cards;
    EXPECT_TRUE(hasLine(f.condensed.str(), std::string(" ") + c.warning)) << c.cards;
    EXPECT_TRUE(hasLine(f.consoleText(), c.warning)) << c.cards;
  }
}

// A density this close to 0 counts as none given: no windows are formed and the echo leaves out
// the molar weight, even though MOLW is on the card.
TEST(DensityWindows, NoDensityNoWindows) {
  DataSetFixture f(withCards("DENS=0.00001, MOLW=300,"));
  ASSERT_TRUE(f.read());
  EXPECT_EQ(f.ctx.params.densityZCount, 0);
  EXPECT_EQ(f.longOutput.str().find("Molar weight"), std::string::npos);
}

}  // namespace
}  // namespace kavri
