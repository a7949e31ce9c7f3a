// Judging the classes on the lines: violations only where no allowed reflection comes near, M(20) with the allowed ones.
#include "spacegroups/extinction_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kavri::spacegroups {
namespace {

constexpr double wavelength = 1.5405981;

// A cubic P candidate, a = 4 Å, with one observed line at each of the given
// reflections (off by ±0.004° 2θ in turn, as measured) and any extra lines
// at the given 2θ.
struct CubicCase {
  verdict::ObservedData data;
  verdict::Candidate candidate;
};

// Builds the data and the fit as an indexing run would leave them: positions from the cell, then
// lines, then calculated lines and matches. At least one reflection or extra line is needed,
// because the range of the calculated lines comes from the last observed one.
CubicCase cubicCase(const std::vector<std::array<int, 3>>& reflections, const std::vector<double>& extraTwoTheta = {}) {
  CubicCase c;
  c.data.wavelength = wavelength;
  const verdict::UnitCell cell{4.0, 4.0, 4.0, 90, 90, 90};
  const verdict::Matrix3 reciprocal = verdict::reciprocalMetricOf(cell);
  std::vector<double> twoThetas = extraTwoTheta;
  double error = 0.004;
  for (const auto& r : reflections) {
    twoThetas.push_back(verdict::twoThetaOfQ(verdict::reflectionQ(reciprocal, r[0], r[1], r[2]), wavelength) + error);
    // The signs alternate in the order of the reflections given, so the errors do not add up to a
    // shift of the whole pattern.
    error = -error;
  }
  // Extra lines were put in first, so sorting must come before the numbering: line numbers ascend
  // with 2θ, and the last line carries the largest q.
  std::sort(twoThetas.begin(), twoThetas.end());
  for (const double t : twoThetas) {
    verdict::ObservedLine line;
    line.number = static_cast<int>(c.data.lines.size()) + 1;
    line.twoTheta = line.position = t;
    // q comes from the shifted position, so it carries the measuring error too, while the
    // calculated lines stay exact.
    line.q = verdict::qOfTwoTheta(t, wavelength);
    c.data.lines.push_back(line);
  }
  verdict::LatticeFit& fit = c.candidate.fit;
  fit.system = verdict::LatticeSystem::cubic;
  fit.centring = verdict::Centring::P;
  fit.cell = cell;
  fit.reciprocalMetric = reciprocal;
  fit.calculated = verdict::calculatedLines(reciprocal, verdict::Centring::P, c.data.lines.back().q * 1.05);
  fit.matches = verdict::indexLines(c.data, fit.calculated, 0.0, 0.035);
  c.candidate.lattice = verdict::BravaisType::cP;
  return c;
}

// Compares the symbol of the class only, not those of its member groups. An unknown symbol throws,
// which fails the test; the reference is valid as long as the ranking.
const RankedClass& classNamed(const ExtinctionRanking& ranking, const std::string& symbol) {
  for (const RankedClass& c : ranking.classes) {
    if (c.extinction.symbol == symbol) return c;
  }
  throw std::runtime_error("no class " + symbol);
}

// Ranks count from 1, so 0 for a symbol not found can never pass for a real rank.
int rankOf(const ExtinctionRanking& ranking, const std::string& symbol) {
  for (std::size_t i = 0; i < ranking.classes.size(); ++i) {
    if (ranking.classes[i].extinction.symbol == symbol) return static_cast<int>(i) + 1;
  }
  return 0;
}

// The distinct lines of a primitive cubic lattice up to h² + k² + l² = 11, in ascending order, so
// position in the list plus one is the line number. The sum 7 is missing because no three squares
// add up to it.
const std::vector<std::array<int, 3>> everyLine = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 0, 0}, {2, 1, 0},
                                                   {2, 1, 1}, {2, 2, 0}, {3, 0, 0}, {3, 1, 0}, {3, 1, 1}};

TEST(ExtinctionRanking, ALineOnlyAForbiddenReflectionIndexesIsAViolation) {
  const CubicCase c = cubicCase(everyLine);
  const ExtinctionRanking ranking = rankExtinctionClasses(c.data, c.candidate, {});
  ASSERT_EQ(ranking.classes.size(), 7u);
  EXPECT_EQ(ranking.classes.front().extinction.symbol, "P m -3 m");
  EXPECT_TRUE(ranking.classes.front().violations.empty());
  // P213 and P4232 forbid h00 with h odd: line 1 (100) is theirs alone;
  // 300 lies with 221, which they allow, so line 8 is no violation.
  const RankedClass& screw = classNamed(ranking, "P 42 3 2");
  EXPECT_EQ(screw.violations, std::vector<int>{1});
  for (const RankedClass& x : ranking.classes) {
    if (&x == &ranking.classes.front()) continue;
    EXPECT_FALSE(x.violations.empty()) << x.extinction.symbol;
  }
}

TEST(ExtinctionRanking, WithoutTheLinesThatTellAClassHasMoreAbsencesRanksFirstByItsMerit) {
  std::vector<std::array<int, 3>> lines = everyLine;
  lines.erase(lines.begin());  // no 100
  const CubicCase c = cubicCase(lines);
  const ExtinctionRanking ranking = rankExtinctionClasses(c.data, c.candidate, {});
  // Of the observed range this class lacks only 100, because 300 shares its line with 221. It
  // explains all nine lines with one calculated line fewer, and that raises its M20 above that of
  // P m -3 m.
  EXPECT_EQ(ranking.classes.front().extinction.symbol, "P 42 3 2");
  const RankedClass& all = classNamed(ranking, "P m -3 m");
  EXPECT_TRUE(all.violations.empty());
  EXPECT_LT(all.M20, ranking.classes.front().M20);
  EXPECT_GT(all.calculatedLines, ranking.classes.front().calculatedLines);
  // Second place follows because the five remaining classes each forbid a line that is still
  // observed, such as 200, 210, 110 or 111, and so have violations.
  EXPECT_EQ(rankOf(ranking, "P m -3 m"), 2);
}

TEST(ExtinctionRanking, ALineTheLatticeDoesNotIndexIsNoViolation) {
  // 26.0° 2θ is far from every reflection of the lattice (100 is at 22.2°, 110 at 31.6°).
  const CubicCase c = cubicCase(everyLine, {26.0});
  const ExtinctionRanking ranking = rankExtinctionClasses(c.data, c.candidate, {});
  EXPECT_TRUE(ranking.classes.front().violations.empty());
  EXPECT_EQ(ranking.classes.front().extinction.symbol, "P m -3 m");
}

TEST(ExtinctionRanking, ClassesOfTheSameFiguresAreNamedAsSuch) {
  const CubicCase c = cubicCase(everyLine);
  const ExtinctionRanking ranking = rankExtinctionClasses(c.data, c.candidate, {});
  for (const RankedClass& x : ranking.classes) {
    for (const std::string& other : x.indistinguishableFrom) {
      const RankedClass& y = classNamed(ranking, other);
      EXPECT_EQ(x.violations.size(), y.violations.size());
      EXPECT_EQ(x.calculatedLines, y.calculatedLines);
      EXPECT_DOUBLE_EQ(x.M20, y.M20);
      // The relation must be mutual: if x names y, y has to name x.
      EXPECT_NE(std::find(y.indistinguishableFrom.begin(), y.indistinguishableFrom.end(), x.extinction.symbol),
                y.indistinguishableFrom.end());
    }
  }
}

// No lines give an empty ranking rather than an exception, so a caller must check for classes
// before it takes the first.
TEST(ExtinctionRanking, ACandidateWithoutLinesGetsNoClasses) {
  verdict::ObservedData data;
  verdict::Candidate candidate;
  EXPECT_TRUE(rankExtinctionClasses(data, candidate, {}).classes.empty());
}

}  // namespace
}  // namespace kavri::spacegroups
