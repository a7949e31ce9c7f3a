// The data set a pass searches: corrected and omitted lines, the cards with the defaults and the pass's changes.
#include "passes/pass_spec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "input/card_data_set.h"
#include "input/core_reading.h"
#include "passes/index_defaults.h"
#include "verdict/observed_data.h"

namespace kavri::passes {
namespace {

// Goes straight to the reader of card files, so the steps shared by all formats, such as sorting
// and zero, play no part in what the pass is given.
input::PeakList cardList(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return input::readCardDataSet("test.dat", lines);
}

// NIX=1 and D1=0.0003 are chosen to differ from the value the pass sets and from the default
// 0.0002, so the merged cards show where each value came from.
const char* const rutile =
    "Rutile\n"
    "   27.438   100\n"
    "   36.080    45\n"
    "   39.190     7\n"
    "   41.240    22\n"
    "\n"
    "CHOICE=3, NIX=1, D1=0.0003,\n"
    "END*\n";

TEST(PassDataSet, TheGivenDataWithoutDefaultsIsTheDataSetAsItCame) {
  const input::PeakList list = cardList(rutile);
  // With no defaults and an unchanged spec the text must come back exactly, not merely with the
  // same meaning.
  EXPECT_EQ(passDataSetText(list, {}, PassSpec{}), list.dataSetText);
}

TEST(PassDataSet, LinesCorrectedAndLeftOutAndCardsMerged) {
  const input::PeakList list = cardList(rutile);
  PassSpec spec;
  spec.kind = PassKind::linesLeftOut;
  spec.zeroCorrection = 0.05;
  // Lines are numbered from 1, so this drops 36.080 and leaves three of the four.
  spec.linesLeftOut = {2};
  spec.cardChanges = {{"NIX", "2"}};
  const std::string text = passDataSetText(list, indexDefaultCards(1.5405981), spec);
  // The text is read back by the core's reader, so the settings checked are those taken from the
  // finished data set.
  const input::CoreReading reading = input::readWithCore(text);
  ASSERT_TRUE(reading.accepted) << reading.consoleText << text;
  EXPECT_EQ(reading.lineCount, 3);
  EXPECT_EQ(reading.params.NIX, 2);                   // the pass's change over the card
  EXPECT_FLOAT_EQ(reading.params.D1, 0.0003f);        // the card over the default
  EXPECT_FLOAT_EQ(reading.params.D2, 0.0004f);        // the default, scaled to Cu: unchanged
  EXPECT_EQ(reading.params.THS, 5);
  EXPECT_EQ(reading.params.MS4, 5);
  const input::DataSetParts parts = input::splitDataSet(text);
  // Three peaks and the line that ends the list, which splitDataSet counts among the observed
  // lines.
  ASSERT_EQ(parts.observedLines.size(), 4u);
  std::istringstream first(parts.observedLines[0]);
  double position = 0;
  int intensity = 0;
  first >> position >> intensity;
  // 27.438 less the correction of 0.05; the intensity beside it stays as it was.
  EXPECT_NEAR(position, 27.388, 1e-9);
  EXPECT_EQ(intensity, 100);
}

TEST(PassDataSet, ZeroCorrectionOfEveryUnit) {
  // 2θ = 40° at Cu Kα1 corrected by +0.1° is 39.9°, in each unit.
  const double wave = 1.5405981;
  // q is 1/d², which gives the other units in the table: d is 1/√q, and sin²θ is qλ²/4. For θ the
  // correction is halved, from 20 to 19.95.
  const double q40 = verdict::qOfTwoTheta(40.0, wave), q399 = verdict::qOfTwoTheta(39.9, wave);
  struct Case {
    input::PositionUnit unit;
    double position, corrected;
  };
  const Case cases[] = {
      {input::PositionUnit::twoTheta, 40.0, 39.9},
      {input::PositionUnit::theta, 20.0, 19.95},
      {input::PositionUnit::dSpacing, 1.0 / std::sqrt(q40), 1.0 / std::sqrt(q399)},
      {input::PositionUnit::inverseDSquared, q40, q399},
      {input::PositionUnit::sinSquareTheta, q40 * wave * wave / 4, q399 * wave * wave / 4},
  };
  for (const Case& c : cases) {
    // The tolerance is relative because the corrected values run from 39.9 down to about 0.12 for
    // sin²θ.
    EXPECT_NEAR(correctedPosition(c.position, c.unit, wave, 0.1), c.corrected, 1e-9 * c.corrected)
        << input::unitName(c.unit);
  }
}

TEST(IndexDefaults, TolerancesScaleWithTheSquareOfTheWavelength) {
  struct Case {
    double wave;
    // Held as text because the defaults are cards. The values have three significant digits: for
    // 0.7093171 the factor is (0.7093171 / 1.5405981)², about 0.212, which turns 0.0002 into
    // 0.0000424 and 0.05 into 0.0106.
    const char *d1, *d2, *ssqtl;
  };
  const Case cases[] = {
      {1.5405981, "0.0002", "0.0004", "0.05"},
      {0.7093171, "0.0000424", "0.0000848", "0.0106"},
      {0.8, "0.0000539", "0.000108", "0.0135"},
      {2.2897260, "0.000442", "0.000884", "0.11"},
  };
  for (const Case& c : cases) {
    const std::vector<input::CardStatement> d = indexDefaultCards(c.wave);
    // findStatement gives null for a key that is not there, so these lines rely on the defaults
    // holding D1, D2 and SSQTL at each wavelength.
    EXPECT_EQ(input::findStatement(d, "D1")->value, c.d1) << c.wave;
    EXPECT_EQ(input::findStatement(d, "D2")->value, c.d2) << c.wave;
    EXPECT_EQ(input::findStatement(d, "SSQTL")->value, c.ssqtl) << c.wave;
  }
}

TEST(PassSpec, DescriptionsSayWhatThePassChanged) {
  PassSpec spec;
  EXPECT_EQ(spec.description(), "the data as given");
  spec.linesLeftOut = {4, 6};
  spec.zeroCorrection = -0.05;
  // The parts come in a fixed form: lines left out first, then the zero correction with three
  // decimals, joined by commas.
  EXPECT_EQ(spec.description(), "lines 4, 6 left out, zero correction -0.050");
  spec.linesLeftOut.clear();
  spec.cardChanges = {{"NIX", "2"}};
  // The text follows the fields as they are now: once the lines are cleared their part disappears
  // along with its comma, and the card changes come last.
  EXPECT_EQ(spec.description(), "zero correction -0.050, NIX=2");
}

}  // namespace
}  // namespace kavri::passes
