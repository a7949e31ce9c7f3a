// The summary of a batch: one row per file in summary.csv and summary.jsonl, refused files included.
#include "output/summary_files.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

namespace kavri::output {
namespace {

// Builds two rows, one indexed and one refused, and checks how they are written as CSV and as JSON
// lines. The refused row has no best cell and no verdict, which show as empty columns in the one
// and as null in the other. Later tests change a fresh copy of these rows to reach one property at
// a time: the sign of a number, text that is not UTF-8, or a cell that was not refined.
std::vector<FileSummary> rows() {
  FileSummary indexed;
  indexed.input = "p01.dat";
  indexed.status = "indexed";
  indexed.candidates = 3;
  verdict::Candidate best;
  best.lattice = verdict::BravaisType::cF;
  best.fit.centring = verdict::Centring::F;
  best.fit.cell = {5.43102, 5.43102, 5.43102, 90, 90, 90};
  best.fit.volume = 160.19;
  best.merit.M = 505.43;
  best.merit.F = 280.7;
  best.flags = {"ambiguous"};
  indexed.best = best;
  verdict::Confidence confidence;
  confidence.word = verdict::ConfidenceWord::probable;
  confidence.reason = "a good fit";
  indexed.verdict = confidence;
  indexed.json = "out/p01.json";
  FileSummary refused;
  // The comma and the double quotes both force quoting in CSV.
  refused.input = "bad, \"really\".txt";
  refused.status = "refused";
  refused.message = "bad.txt:3: expected a number, found 'x'";
  return {indexed, refused};
}

TEST(SummaryFiles, CsvHasOneRowPerFileWithTheBestCellAndQuotesWhereNeeded) {
  std::istringstream csv(summaryCsvOf(rows()));
  std::string header, first, second;
  std::getline(csv, header);
  std::getline(csv, first);
  std::getline(csv, second);
  // Compares the start of the header only, so the columns after F20 are not fixed by this line.
  EXPECT_EQ(header.rfind("input,status,verdict,candidates,lattice,centring,system,a,b,c,alpha,beta,gamma,volume,zero_shift,M20,F20", 0), 0u);
  // CSV rounds for reading: M 505.43 is written as 505.4, and the angles get three decimals.
  EXPECT_EQ(first, "p01.dat,indexed,probable,3,cF,F,cubic,5.43102,5.43102,5.43102,90.000,90.000,90.000,160.19,0.0000,505.4,280.7,0,ambiguous,out/p01.json,,");
  // A quoted field doubles its inner double quotes. The message is quoted for its comma, and its
  // single quotes stay as they are.
  EXPECT_EQ(second, "\"bad, \"\"really\"\".txt\",refused,,0,,,,,,,,,,,,,,,,,\"bad.txt:3: expected a number, found 'x'\",");
}

TEST(SummaryFiles, JsonLinesParseOneObjectPerFile) {
  std::istringstream lines(summaryJsonLinesOf(rows()));
  std::string line;
  std::getline(lines, line);
  const nlohmann::json first = nlohmann::json::parse(line);
  EXPECT_EQ(first["status"], "indexed");
  EXPECT_EQ(first["best"]["lattice"], "cF");
  EXPECT_EQ(first["verdict"]["word"], "probable");
  EXPECT_DOUBLE_EQ(first["best"]["cell"]["a"].get<double>(), 5.43102);
  // JSON keeps 505.43, which the CSV row shortens to 505.4.
  EXPECT_DOUBLE_EQ(first["best"]["M20"].get<double>(), 505.43);
  std::getline(lines, line);
  const nlohmann::json second = nlohmann::json::parse(line);
  // The object is const, so operator[] cannot add a key: the refused row must hold best and
  // verdict, set to null.
  EXPECT_TRUE(second["best"].is_null());
  EXPECT_TRUE(second["verdict"].is_null());
  EXPECT_EQ(second["message"], "bad.txt:3: expected a number, found 'x'");
}

// Text fields a spreadsheet would run as formulas start with a quote; text
// that is not UTF-8 is carried over as the pages show it.
TEST(SummaryFiles, CsvTextFieldsAreInertAndUtf8) {
  // A leading =, +, -, @, tab or carriage return gets an apostrophe in front and the field is
  // quoted. In a=1.txt the sign is not the first character, so the name stays bare.
  const struct {
    const char* input;
    const char* field;
  } cases[] = {
      {"=1+2.txt", "\"'=1+2.txt\""},         {"+1.txt", "\"'+1.txt\""},
      {"-1.txt", "\"'-1.txt\""},             {"@SUM(A1).txt", "\"'@SUM(A1).txt\""},
      {"\tx.txt", "\"'\tx.txt\""},           {"\rx.txt", "\"'\rx.txt\""},
      {"=a,\"b\".txt", "\"'=a,\"\"b\"\".txt\""}, {"a=1.txt", "a=1.txt"},
      {"caf\xe9.txt", "caf\xc3\xa9.txt"},
  };
  for (const auto& c : cases) {
    FileSummary row;
    row.input = c.input;
    row.status = "refused";
    row.message = c.input;
    const std::string csv = summaryCsvOf({row});
    // The header holds no line feed, so the text after the first one is the data row.
    const std::string line = csv.substr(csv.find('\n') + 1);
    // The comma is part of the comparison, so the field must end there and not merely begin as
    // expected.
    EXPECT_EQ(line.substr(0, std::string(c.field).size() + 1), std::string(c.field) + ",") << line;
    // The message, before the (empty) extinction column.
    EXPECT_EQ(line.substr(line.size() - std::string(c.field).size() - 2), std::string(c.field) + ",\n") << line;
  }
}

TEST(SummaryFiles, NumbersKeepTheirMinusSign) {
  std::vector<FileSummary> r = rows();
  r[0].best->fit.zero = -0.0123;
  const std::string csv = summaryCsvOf(r);
  // A negative number begins with a minus as -1.txt does, but it must stay bare to be read as a
  // number.
  EXPECT_NE(csv.find(",160.19,-0.0123,505.4,"), std::string::npos) << csv;
}

TEST(SummaryFiles, JsonLinesCarryTextThatIsNotUtf8) {
  std::vector<FileSummary> r = rows();
  // Neither E9 before a space nor C3 before an opening bracket (28) forms a UTF-8 sequence, so
  // each is taken as a Latin-1 letter: C3 becomes C3 83.
  r[1].input = "caf\xe9 \xc3\x28.txt";
  std::istringstream lines(summaryJsonLinesOf(r));
  std::string line;
  std::getline(lines, line);
  // The second read replaces the first row, since the changed name is in the refused one.
  std::getline(lines, line);
  EXPECT_EQ(nlohmann::json::parse(line)["input"], "caf\xc3\xa9 \xc3\x83(.txt");
}

TEST(SummaryFiles, AnUnrefinedBestCellHasNoEsds) {
  std::vector<FileSummary> r = rows();
  r[0].best->fit.status = verdict::LatticeFit::Status::notRefined;
  std::istringstream lines(summaryJsonLinesOf(r));
  std::string line;
  std::getline(lines, line);
  EXPECT_TRUE(nlohmann::json::parse(line)["best"]["esd"].is_null()) << line;
}

}  // namespace
}  // namespace kavri::output
