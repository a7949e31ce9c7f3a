// Column names of headers, wavelengths by name and in comments, and the unit told by the values.
#include <gtest/gtest.h>

#include "input/column_names.h"
#include "input/unit_detection.h"
#include "input/wavelengths.h"

namespace kavri::input {
namespace {

TEST(ColumnNames, SpellingsOfOneColumnNameOneThing) {
  struct Case {
    // An empty role means that columnNamed must not recognise the field at all. An empty unit
    // beside a role means that the name is known but tells no unit.
    const char* field;
    std::optional<ColumnRole> role;
    std::optional<GivenUnit> unit;
  };
  // The escapes are UTF-8 bytes: \xce\xb8 is θ and \xc3\x85 is Å. "2theta calc" must not become a
  // position, since calculated angles would then be read as measured ones. "pos" is a position
  // whose unit stays open. "FWHM" and "hkl" are known names of no use here, so they get the role
  // other, whereas "sample" is no column name.
  const Case cases[] = {
      {"2theta", ColumnRole::position, GivenUnit::twoTheta},
      {"2-Theta (deg)", ColumnRole::position, GivenUnit::twoTheta},
      {"2\xce\xb8", ColumnRole::position, GivenUnit::twoTheta},
      {"TwoTheta", ColumnRole::position, GivenUnit::twoTheta},
      {"2theta_obs", ColumnRole::position, GivenUnit::twoTheta},
      {"2theta calc", ColumnRole::other, {}},
      {"d-spacing", ColumnRole::position, GivenUnit::dSpacing},
      {"d (\xc3\x85)", ColumnRole::position, GivenUnit::dSpacing},
      {"Q", ColumnRole::position, GivenUnit::q},
      {"1/d^2", ColumnRole::position, GivenUnit::inverseDSquared},
      {"pos", ColumnRole::position, {}},
      {"Int", ColumnRole::intensity, {}},
      {"I/I0", ColumnRole::intensity, {}},
      {"Intensity [counts]", ColumnRole::intensity, {}},
      {"FWHM", ColumnRole::other, {}},
      {"hkl", ColumnRole::other, {}},
      {"sample", {}, {}},
  };
  for (const Case& c : cases) {
    const std::optional<ColumnName> name = columnNamed(c.field);
    // This has to stop the test on a mismatch, because the checks below dereference both
    // optionals. A field that is rightly unrecognised has nothing more to compare and is skipped.
    ASSERT_EQ(name.has_value(), c.role.has_value()) << c.field;
    if (!name) continue;
    EXPECT_EQ(name->role, *c.role) << c.field;
    EXPECT_EQ(name->unit, c.unit) << c.field;
  }
}

TEST(ColumnNames, TheMeasuredAngleIsPreferredUnlessTheUnitIsGiven) {
  std::string error;
  // Both a d and a 2Theta column could serve as the position, which is what makes the choice
  // matter. The indices checked below count from 0, so d is 1, 2Theta is 2 and Intensity is 3.
  const std::vector<std::string> header = {"No", "d", "2Theta", "Intensity"};
  const auto angle = chooseColumns(header, std::nullopt, error);
  ASSERT_TRUE(angle);
  EXPECT_EQ(angle->position, 2);
  EXPECT_EQ(angle->intensity, 3);
  // A requested unit overrides the preference for the angle, so the same header now yields the d
  // column.
  const auto d = chooseColumns(header, GivenUnit::dSpacing, error);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->position, 1);
  EXPECT_EQ(d->unit, GivenUnit::dSpacing);
}

TEST(Wavelengths, NamesNumbersAndComments) {
  // The comment flag picks the function under test: wavelengthInComment for a whole comment line,
  // wavelengthNamed for a value standing alone.
  struct Case {
    const char* text;
    bool comment;
    std::optional<double> wavelength;
  };
  // The literal for MoKα1 is split because a hex escape takes every hex digit that follows, so the
  // final 1 would be drawn into \xb1. A bare 154.056 is refused rather than taken for picometres,
  // yet the same size with pm is divided by 100. "rutile, Cu Ka1" names a radiation but does not
  // state it as a wavelength, so a comment like this gives nothing.
  const Case cases[] = {
      {"CuKa1", false, 1.5405981},
      {"cuka", false, 1.5418},
      {"MoK\xce\xb1" "1", false, 0.7093171},
      {"1.54056", false, 1.54056},
      {"154.056", false, std::nullopt},
      {"CuKb", false, std::nullopt},
      {"wavelength = 1.540560", true, 1.54056},
      {"Wavelength: 1.5406 A", true, 1.5406},
      {"lambda1 = 1.5406 lambda2 = 1.5444", true, 1.5406},
      {"wavelength (A) 0.7093", true, 0.7093},
      {"\xce\xbb = CoKa1", true, 1.788965},
      {"rutile, Cu Ka1", true, std::nullopt},
      {"wavelength unknown", true, std::nullopt},
      {"Mo", false, 0.7093171},
      {"Cu K-alpha1", false, 1.5405981},
      {"Mo Ka", false, std::nullopt},  // the mean of Kα1 and Kα2 is not in the table
      {"0.15405981 nm", false, 1.5405981},
      {"154.05981pm", false, 1.5405981},
      {"1.5406\xc3\x85", false, 1.5406},
      {"0", false, std::nullopt},
      {"nan", false, std::nullopt},
      {"1.5406 cm", false, std::nullopt},
  };
  for (const Case& c : cases) {
    // The optionals are compared exactly, without a tolerance. A converted 0.15405981 nm must
    // therefore give the very same double as 1.5405981, and an empty result equals only an empty
    // expectation.
    EXPECT_EQ(c.comment ? wavelengthInComment(c.text).reading.angstrom : wavelengthNamed(c.text), c.wavelength)
        << c.text;
  }
}

// What a comment states, and why a stated wavelength cannot be used: never
// a number cut short (1,5406 as 1), never the default instead.
TEST(Wavelengths, WhatACommentStatesIsReadWholeOrItsFaultNamed) {
  // decimalComma says how the peak lines write their numbers, and this decides whether 1,5406 is
  // one number or a fault. stated keeps a comment that says nothing about a wavelength apart from
  // one that gives an unusable value.
  struct Case {
    const char* comment;
    bool decimalComma;
    bool stated;
    std::optional<double> angstrom;
    const char* faultOrConversion;  // part of the fault, or the conversion
  };
  // An equals sign or colon makes a statement, so "wavelength = abc" is a fault while "wavelength
  // unknown" is merely prose. Of two values the first is taken. Units are converted before the
  // range of 0.05 to 20 Å is checked: 1.5406 nm is 15.406 Å and passes, 15.406 nm is 154.06 Å and
  // fails. The word must stand by itself, so mywavelength.xye states nothing.
  const Case cases[] = {
      {"wavelength = 1,5406", true, true, 1.5406, ""},
      {"wavelength = 1,5406", false, true, std::nullopt, "'1,5406' has a decimal comma, but the peak lines have decimal points: write 1.5406"},
      {"wavelength = 1.5406, 1.5444", false, true, 1.5406, ""},
      {"lambda = 1.5406,1.5444", false, true, 1.5406, ""},
      {"Wavelength: 1.5406.", false, true, 1.5406, ""},
      {"wavelength = 1.5406 Å (Cu Ka1)", false, true, 1.5406, ""},
      {"wavelength = 1.5406Å", false, true, 1.5406, ""},
      {"wavelength = 0", false, true, std::nullopt, "'0' is no wavelength of X-ray or neutron diffraction: expected 0.05 to 20 Å"},
      {"wavelength = nan", false, true, std::nullopt, "'nan' is no wavelength: expected a number in Å"},
      {"wavelength = inf", false, true, std::nullopt, "'inf' is no wavelength"},
      {"wavelength = -1.5", false, true, std::nullopt, "'-1.5' is no wavelength of X-ray or neutron diffraction"},
      {"wavelength = abc", false, true, std::nullopt, "'abc' is no wavelength"},
      {"wavelength = 1.5406x", false, true, std::nullopt, "'1.5406x' is no wavelength"},
      {"wavelength = 0x1.8p0", false, true, std::nullopt, "is no wavelength"},
      {"wavelength =", false, true, std::nullopt, "the wavelength is stated without a value"},
      {"wavelength = Mo", false, true, 0.7093171, ""},
      {"wavelength Mo", false, true, 0.7093171, ""},
      {"Wavelength: Cu Ka1", false, true, 1.5405981, ""},
      {"wavelength: Cu Kb", false, true, std::nullopt, "'Cu Kb' is no wavelength"},
      {"wavelength = 0.15406 nm", false, true, 1.5406, "0.15406 nm"},
      {"wavelength (nm) = 0.15406", false, true, 1.5406, "0.15406 nm"},
      {"wavelength [pm]: 154.06", false, true, 1.5406, "154.06 pm"},
      {"lambda = 0,15406 nm", true, true, 1.5406, "0,15406 nm"},
      {"wavelength = 1.5406 nm", false, true, 15.406, "1.5406 nm"},  // stated so: the positions will say
      {"wavelength = 15.406 nm", false, true, std::nullopt, "'15.406 nm' (154.06 Å) is no wavelength"},
      {"lambda = 8.04 keV", false, true, std::nullopt, "'8.04 keV' is an energy, not a wavelength"},
      {"wavelength = 0.15406 nm, Cu tube", false, true, 1.5406, "0.15406 nm"},
      {"wavelength (0.15406 nm)", false, true, 1.5406, "0.15406 nm"},
      {"wavelength = 1.54056(2)", false, true, 1.54056, ""},
      {"lambda-scan at the wavelength 0.7093", false, true, 0.7093, ""},
      {"wavelength unknown", false, false, std::nullopt, ""},
      {"measured at the wavelength of the Cu tube", false, false, std::nullopt, ""},
      {"PWDR mywavelength.xye Bank 1", false, false, std::nullopt, ""},
      {"rutile, Cu Ka1", false, false, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    const WavelengthStatement statement = wavelengthInComment(c.comment, c.decimalComma);
    EXPECT_EQ(statement.stated, c.stated);
    // When nothing is stated, the reading has no expected content, so the checks end here.
    if (!c.stated) continue;
    const WavelengthReading& reading = statement.reading;
    EXPECT_EQ(reading.angstrom, c.angstrom);
    // The expected text has two meanings: with a value it is the conversion that was made, without
    // one it is the fault.
    const std::string& said = reading.angstrom ? reading.conversion : reading.fault;
    // An empty expectation needs its own check, because find with an empty string succeeds on
    // every text and would let an unwanted message through.
    if (*c.faultOrConversion == '\0') {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(said.find(c.faultOrConversion), std::string::npos) << said;
    }
  }
}

TEST(UnitDetection, RisingAnglesFallingSpacingsAndNothingElse) {
  struct Case {
    std::vector<double> values;
    std::optional<GivenUnit> unit;
    const char* says;
  };
  // The order is judged loosely: 39.19, 27.44, 36.08 counts as falling although its last step
  // rises. 83.51, 27.44, 60.21 has the same shape, but 83.51 is too large for a spacing, so it is
  // refused. Rising values are not enough for 2θ either: 0.05 to 0.2 are too small for angles. A
  // single value has no order, and so no unit.
  const Case cases[] = {
      {{12.99, 21.29, 83.51}, GivenUnit::twoTheta, "read as 2θ"},
      {{83.51, 27.44, 60.21}, std::nullopt, "like 2θ in descending order"},  // too large for d
      {{39.19, 27.44, 36.08}, GivenUnit::dSpacing, "read as d-spacings"},  // falling values within the d range
      {{6.05, 4.71, 2.02}, GivenUnit::dSpacing, "read as d-spacings"},
      {{2.02, 4.71, 6.05}, std::nullopt, "like d-spacings in ascending order"},
      {{0.05, 0.1, 0.2}, std::nullopt, "neither rising 2θ"},
      {{27.4}, std::nullopt, "one peak"},
  };
  for (const Case& c : cases) {
    std::vector<ObservedPeak> peaks;
    for (double v : c.values) peaks.push_back({v, std::nullopt, 0});
    const UnitGuess guess = guessUnitOf(peaks);
    // The explanation is checked for refusals too, since a guess without a unit must still say why
    // none was found.
    EXPECT_EQ(guess.unit, c.unit) << guess.explanation;
    EXPECT_NE(guess.explanation.find(c.says), std::string::npos) << guess.explanation;
  }
}

}  // namespace
}  // namespace kavri::input
