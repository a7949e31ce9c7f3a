// The indexed-line listing of the final pass with its figures of merit.
#include "evaluate/merit_listing.h"

#include <cmath>

#include "evaluate/figures_of_merit.h"
#include "evaluate/line_order.h"

namespace kavri {

namespace {

// 2θ in degrees, that is 2·arcsin √s written through the arctangent.
float twoThetaOf(float sinSquared) {
  // The factor 114.59156 is 2·180/π. For sin²θ = 0.25 the ratio is 0.5 / 0.8660 = 0.57735, its
  // arctangent 30° and the result 60°. At sin²θ = 1 the division gives infinity and so 180°; a
  // value above 1 or below 0 has no real root and gives a NaN.
  return 114.59156f * std::atan(std::sqrt(sinSquared) / std::sqrt(1.0f - sinSquared));
}

// Bragg's law with d = λ / (2·sin θ): sin²θ = 0.25 and λ = 1.54 give 1.54. A sin²θ of 0 gives an
// infinite spacing.
float spacingOf(float sinSquared, float wavelength) { return wavelength / (2.0f * std::sqrt(sinSquared)); }

// Every line of the listing goes to the files whose switch is on, to the
// long output file first; a line for both is rendered once.
class ListingWriter {
 public:
  ListingWriter(ReportStreams& report, PrintSwitches switches) : report_(report), switches_(switches) {}

  template <class... Values>
  void write(std::string_view format, Values... values) {
    if (switches_.printToOutput != 0 && switches_.printToCondensed != 0) {
      report_.write({Channel::longOutput, Channel::condensed}, format, values...);
    } else if (switches_.printToOutput != 0) {
      report_.write(Channel::longOutput, format, values...);
    } else if (switches_.printToCondensed != 0) {
      report_.write(Channel::condensed, format, values...);
    }
  }

 private:
  // Held by reference, so the report has to outlive the writer.
  ReportStreams& report_;
  PrintSwitches switches_;
};

// These values index ranges_, which is sized for exactly these three.
enum RangeIndex { upTo20 = 0, upTo30 = 1, upToLast = 2 };

// Merges two rising lists, the observed lines and the calculated table, writing a row at each step
// and adding up the deviations for the figures of merit. Both lists have to be sorted beforehand.
// run() is called once, before the accessors are read; a second call would add to the same sums.
class LinePairing {
 public:
  LinePairing(ListingWriter& out, const ObservedPattern& pattern, const CalculatedLineTable& table,
              const PassThresholds& thresholds, const RunParameters& params)
      : out_(out), pattern_(pattern), table_(table), params_(params) {
    // A q20 of 0 means there is no twentieth line to test up to, so the last observed line bounds
    // the test instead.
    testLimit_ = thresholds.q20 != 0.0f ? thresholds.q20 : thresholds.lastObserved;
    ranges_[upTo20].limit = thresholds.q20;
    ranges_[upTo30].limit = thresholds.q30;
    ranges_[upToLast].limit = thresholds.lastObserved;
  }

  // Each step writes one row and moves past the line or lines it shows, so no line is repeated or
  // dropped. When one list runs out, the rest of the other is written alone.
  void run() {
    const int n = pattern_.lineCount;
    // Both lists are counted from 1, as the bounds j <= count and i <= n require.
    int i = 1;
    int j = 1;
    while (j <= table_.count) {
      if (i > n) {
        writeCalculatedOnly(j++);
        continue;
      }
      const float observed = pattern_.sst[i];
      // A closer calculated line follows: this one stands alone.
      if (j + 1 <= table_.count &&
          std::fabs(observed - table_.lines[j + 1].key) < std::fabs(observed - table_.lines[j].key)) {
        // With an observed 0.0500 and calculated 0.0490 and 0.0501, the distances are 0.0010 and
        // 0.0001, so 0.0490 is written alone. The comparison is strict: on a tie the present line
        // keeps its claim.
        writeCalculatedOnly(j++);
        continue;
      }
      // The observed value picks the tolerance; a line exactly at SSQTL still takes D1.
      const float tolerance = observed > params_.SSQTL ? params_.D2 : params_.D1;
      if (std::fabs(observed - table_.lines[j].key) <= tolerance) {
        // Both sides advance, so an observed line is paired with at most one calculated line and
        // the reverse.
        writeIndexed(i++, j++);
      } else if (observed > table_.lines[j].key) {
        // Outside the tolerance the side with the smaller value advances, which keeps the rows in
        // rising order.
        writeCalculatedOnly(j++);
      } else {
        writeUnindexed(i++);
      }
    }
    while (i <= n) writeUnindexed(i++);
  }

  // The sums are complete only after run(). The number of calculated lines is not filled in here;
  // listIndexedLines sets it on its own copy.
  const MeritRange& range(RangeIndex r) const { return ranges_[r]; }
  int unindexedTotal() const { return unindexedTotal_; }
  int unindexedInTest() const { return unindexedInTest_; }

 private:
  void writeIndexed(int i, int j) {
    const CalculatedLine& line = table_.lines[j];
    const float observed = pattern_.sst[i];
    // The sign is kept for the printed column; the sums below take the magnitude, so that
    // deviations of opposite sign do not cancel.
    const float deltaSinSquared = observed - line.key;
    const float twoThetaObserved = twoThetaOf(observed);
    const float twoThetaCalculated = twoThetaOf(line.key);
    const float deltaTwoTheta = twoThetaObserved - twoThetaCalculated;
    const float spacing = spacingOf(observed, params_.WAVE);
    if (pattern_.hasIntensities == 1) {
      out_.write(R"(" " 3I4 2F9.6 F10.6 2F8.3 F8.4 2X 6X I4)", line.h, line.k, line.l, observed, line.key,
                 deltaSinSquared, twoThetaObserved, twoThetaCalculated, spacing, pattern_.intensity[i]);
    } else {
      out_.write(R"(" " 3I4 2F9.6 F10.6 2F8.3 F8.4)", line.h, line.k, line.l, observed, line.key,
                 deltaSinSquared, twoThetaObserved, twoThetaCalculated, spacing);
    }
    for (MeritRange& r : ranges_) {
      // The limit is inclusive and a line may count in several ranges. With limits 0.10, 0.15 and
      // 0.30, an observed 0.12 adds to the second and third only. A limit of 0 collects no
      // positive line.
      if (r.limit < observed) continue;
      r.sumDeltaSinSquared += std::fabs(deltaSinSquared);
      r.sumDeltaTwoTheta += std::fabs(deltaTwoTheta);
      r.indexedLines += 1;
    }
  }

  void writeUnindexed(int i) {
    const float observed = pattern_.sst[i];
    unindexedTotal_ += 1;
    if (observed <= testLimit_) unindexedInTest_ += 1;
    const float twoTheta = twoThetaOf(observed);
    const float spacing = spacingOf(observed, params_.WAVE);
    if (pattern_.hasIntensities == 1) {
      // The 12 blanks stand for the three indices and the 19 for the calculated value and the
      // difference (9 + 10), so the numbers stay in the columns of writeIndexed.
      out_.write(R"(" " 12X F9.6 19X F8.3 8X F8.4 2X 6X I4)", observed, twoTheta, spacing, pattern_.intensity[i]);
    } else {
      out_.write(R"(" " 12X F9.6 19X F8.3 8X F8.4)", observed, twoTheta, spacing);
    }
  }

  void writeCalculatedOnly(int j) {
    const CalculatedLine& line = table_.lines[j];
    // The 9 blanks replace the observed value and the 18 the difference and observed 2θ (10 + 8).
    // Keep these widths in step with writeIndexed.
    out_.write(R"(" " 3I4 9X F9.6 18X F8.3)", line.h, line.k, line.l, line.key, twoThetaOf(line.key));
  }

  ListingWriter& out_;
  const ObservedPattern& pattern_;
  const CalculatedLineTable& table_;
  const RunParameters& params_;
  float testLimit_ = 0.0f;
  MeritRange ranges_[3];
  int unindexedTotal_ = 0;
  int unindexedInTest_ = 0;
};

void writeFigureOfMerit(ListingWriter& out, int label, const FigureOfMerit& merit, int calculatedLines) {
  out.write(R"fmt(" " "M(" I3 ")=" I4 "  AV.EPS.=" F10.7 / " " "F" I3 " =" F5.0 "(" F8.6 "," I5 ")")fmt", label,
            merit.M, merit.epsilon, label, merit.F + 0.5f, merit.meanDeltaTwoTheta, calculatedLines);
}

// Lines good enough to be worth a printed listing: M at least 6 with at most
// three unindexed test lines.
bool deservesListing(int merit, int unindexedInTest) { return merit >= 6 && unindexedInTest <= 3; }

void writeReferences(ListingWriter& out, int unindexedTotal) {
  out.write(R"(" " " M   CF. J.Appl.Crystallogr. 1(1968)108 " / " " " F  CF. J.Appl.Crystallogr. 12(1979)60 ")");
  out.write(R"(" " I5 "  lines are unindexed ")", unindexedTotal);
}

}  // namespace

ListingResult listIndexedLines(ReportStreams& report, const ObservedPattern& pattern,
                               CalculatedLineTable& table, const PassThresholds& thresholds,
                               const RunParameters& params, PrintSwitches switches) {
  ListingResult result;
  ListingWriter out(report, switches);
  // The pairing walks the table forward once, so it has to be sorted first. The caller's table
  // stays in this order afterwards.
  sortByKey(table);
  out.write(R"(" " "   H   K   L SST-OBS  SST-CALC   DELTA   2TH-OBS 2TH-CALC D-OBS   FREE PARAM.")");

  LinePairing pairing(out, pattern, table, thresholds, params);
  pairing.run();
  result.unindexedInTest = pairing.unindexedInTest();

  out.write(R"(" " "NUMBER OF OBS. LINES =" I5)", pattern.lineCount);
  out.write(R"(" " "NUMBER OF CALC. LINES =" I5)", table.count);

  // A copy is taken because the pairing hands out a constant reference; the count of calculated
  // lines comes from the table, not from the pairing.
  MeritRange range20 = pairing.range(upTo20);
  range20.calculatedLines = table.calculatedTo20;
  const FigureOfMerit m20 = computeFigureOfMerit(range20, 20, ZeroTest::onSinSquared);
  if (m20.computed != 0) {
    result.mTest = m20.M;
    // Either M(20) or M(N) can ask for the listing; M(30) is printed but has no say.
    if (deservesListing(m20.M, result.unindexedInTest)) result.listingRequested = 1;
    writeFigureOfMerit(out, 20, m20, table.calculatedTo20);
  }

  MeritRange range30 = pairing.range(upTo30);
  range30.calculatedLines = table.calculatedTo30;
  const FigureOfMerit m30 = computeFigureOfMerit(range30, 30, ZeroTest::onSinSquared);
  if (m30.computed != 0) writeFigureOfMerit(out, 30, m30, table.calculatedTo30);

  MeritRange rangeLast = pairing.range(upToLast);
  rangeLast.calculatedLines = table.calculatedToLast;
  const FigureOfMerit mLast = computeFigureOfMerit(rangeLast, pattern.lineCount, ZeroTest::onTwoTheta);
  if (mLast.computed != 0) {
    // An M(20) that was not computed, or came out as 0, gives way to M(N).
    if (result.mTest == 0) result.mTest = mLast.M;
    writeFigureOfMerit(out, pattern.lineCount, mLast, table.calculatedToLast);
    if (deservesListing(mLast.M, result.unindexedInTest)) result.listingRequested = 1;
  }

  writeReferences(out, pairing.unindexedTotal());
  out.write(R"(" M-test=" I5 " unindexed in the test=" I5 / /)", result.mTest, result.unindexedInTest);

  // The condensed file already holds this listing.
  if (switches.printToCondensed != 0) result.listingRequested = 0;
  return result;
}

}  // namespace kavri
