// NAME.json follows the documented schema, and its numbers say what the verdict found.
#include "output/json_result.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run/run_parameters.h"
#include "support/json_schema_check.h"
#include "verdict/ranking.h"

namespace kavri::output {
namespace {

// One candidate on three observed lines, the second with neither an intensity nor an index, so the
// output has to show missing values as well as present ones. The & and <> in the texts would
// reveal any escaping meant for markup.
IndexReport reportWithOneCandidate() {
  IndexReport report;
  report.version = "1.0.0";
  report.inputFile = "data/rutile <1>.dat";
  report.title = "rutile & co";
  report.data.unit = input::PositionUnit::twoTheta;
  for (int i = 1; i <= 3; ++i) {
    verdict::ObservedLine line;
    line.number = i;
    line.twoTheta = 20.0 * i;
    // Derived from the angle with the report's own wavelength, so that q and 2θ of a line agree.
    line.q = verdict::qOfTwoTheta(line.twoTheta, report.data.wavelength);
    if (i != 2) line.intensity = 100.0 / i;
    report.data.lines.push_back(line);
  }
  verdict::Candidate c;
  c.lattice = verdict::BravaisType::tP;
  c.fit.status = verdict::LatticeFit::Status::refined;
  c.fit.cell = {4.5937, 4.5937, 2.9587, 90, 90, 90};
  c.fit.volume = 62.43;
  c.fit.zero = -0.012;
  c.merit.M = 627.9;
  c.merit.lines = 3;
  c.reducedCell = {2.9587, 4.5937, 4.5937, 90, 90, 90};
  c.fit.matches.resize(3);
  c.fit.matches[0] = {true, 1, 1, 0, 0.0948, 27.44, 0.001};
  c.fit.matches[2] = {true, 1, 0, 1, 0.1615, 36.08, -0.002};
  c.fit.matches[1].qCalc = 0.3;
  report.verdict.candidates = verdict::rankCandidates({c});
  return report;
}

TEST(JsonResult, FollowsTheDocumentedSchema) {
  // KAVRI_DOCS has to be a string literal, since it is joined to the path by the compiler.
  const auto schema = testing::JsonSchemaCheck::fromFile(KAVRI_DOCS "/index-result.schema.json");
  IndexReport empty;
  // The report without lines or candidates is checked too, because the schema must also hold when
  // nothing was found.
  for (const IndexReport& report : {reportWithOneCandidate(), empty}) {
    // parse throws on malformed JSON, so the text is known to be JSON before the schema is
    // applied.
    const nlohmann::json document = nlohmann::json::parse(jsonResultOf(report));
    const std::vector<std::string> errors = schema.errorsOf(document);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  }
}

TEST(JsonResult, CandidateFieldsCarryTheVerdict) {
  const nlohmann::json j = nlohmann::json::parse(jsonResultOf(reportWithOneCandidate()));
  // Reading past the end of a const json array is undefined, so the test stops here unless there
  // is a candidate to look at.
  ASSERT_EQ(j["candidates"].size(), 1u);
  const nlohmann::json& c = j["candidates"][0];
  EXPECT_EQ(c["rank"], 1);
  EXPECT_EQ(c["lattice"], "tP");
  EXPECT_EQ(c["centring"], "P");
  EXPECT_EQ(c["system"], "tetragonal");
  EXPECT_DOUBLE_EQ(c["cell"]["c"].get<double>(), 2.9587);
  EXPECT_DOUBLE_EQ(c["zero_shift"].get<double>(), -0.012);
  EXPECT_EQ(c["lines"].size(), 3u);
  EXPECT_EQ(c["lines"][0]["hkl"], nlohmann::json::array({1, 1, 0}));
  EXPECT_TRUE(c["lines"][1]["hkl"].empty());  // unindexed
  EXPECT_TRUE(c["lines"][1]["intensity"].is_null());
  EXPECT_EQ(j["title"], "rutile & co");  // texts from the input come through as they are
  EXPECT_EQ(j["input"], "data/rutile <1>.dat");
}

// A title, a file name and a note that are not UTF-8 (Latin-1, a cut
// sequence) come through as the pages show them, and the document parses.
TEST(JsonResult, TextThatIsNotUtf8IsCarriedOver) {
  IndexReport report = reportWithOneCandidate();
  report.title = "caf\xe9";
  report.inputFile = "data/caf\xe9.dat";
  report.notes = {"cut \xe2\x82 here"};
  const nlohmann::json j = nlohmann::json::parse(jsonResultOf(report));
  EXPECT_EQ(j["title"], "caf\xc3\xa9");
  EXPECT_EQ(j["input"], "data/caf\xc3\xa9.dat");
  EXPECT_EQ(j["notes"][0], "cut \xc3\xa2\xef\xbf\xbd here");  // 0x82 is a C1 control in Latin-1
}

// E.s.d.s only where a refinement gave them: null for a cell kept as the
// search found it, and for a refinement with no lines to spare.
TEST(JsonResult, NoEsdsWithoutARefinementThatGaveThem) {
  const auto schema = testing::JsonSchemaCheck::fromFile(KAVRI_DOCS "/index-result.schema.json");
  IndexReport report = reportWithOneCandidate();
  verdict::LatticeFit& fit = report.verdict.candidates[0].fit;
  fit.esd = {0.0001, 0.0001, 0.0002, 0.0, 0.0, 0.0};
  fit.zeroEsd = 0.002;
  fit.esdKnown = true;
  nlohmann::json c = nlohmann::json::parse(jsonResultOf(report))["candidates"][0];
  EXPECT_DOUBLE_EQ(c["esd"]["c"].get<double>(), 0.0002);
  EXPECT_DOUBLE_EQ(c["zero_shift_esd"].get<double>(), 0.002);
  fit.esdKnown = false;
  c = nlohmann::json::parse(jsonResultOf(report))["candidates"][0];
  EXPECT_TRUE(c["esd"].is_null());
  fit.esdKnown = true;
  fit.status = verdict::LatticeFit::Status::notRefined;
  const nlohmann::json document = nlohmann::json::parse(jsonResultOf(report));
  c = document["candidates"][0];
  EXPECT_TRUE(c["esd"].is_null());
  EXPECT_TRUE(c["zero_shift_esd"].is_null());
  EXPECT_TRUE(schema.errorsOf(document).empty());
}

TEST(JsonResult, SettingsAreWrittenAsOnTheCards) {
  IndexReport report;
  setDefaults(report.settings, 20);
  const nlohmann::json j = nlohmann::json::parse(jsonResultOf(report));
  // 1.5405981 as a float is 1.54059815..., which nobody wrote.
  EXPECT_EQ(j["settings"]["WAVE"].dump(), "1.5405981");
  // The dumped text is compared, not the number: only the text shows whether digits from the
  // conversion of float to double got in.
  EXPECT_EQ(j["settings"]["D1"].dump(), "0.0002");
}

}  // namespace
}  // namespace kavri::output
