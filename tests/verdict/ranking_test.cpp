// The ranking rule: evidence of the first lines, symmetry and cell size on the same lines, relations, rivals.
#include "verdict/ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "verdict/reduced_cell.h"

namespace kavri::verdict {
namespace {

// A candidate as the rule sees it: lattice, M(20), the lines among the first
// 20 it leaves unindexed, its mean |Δ2θ|, its reduced cell (its identity).
struct Sketch {
  BravaisType lattice;
  double m20;
  std::vector<int> unindexed = {};  // 0-based line numbers
  double meanDelta = 0.01;
  // Sketches that leave this out share one reduced cell and so count as the same lattice. Pools
  // meant to hold different lattices must give each its own.
  UnitCell reduced = {4, 5, 6, 90, 90, 90};
  int calculated = 30;  // N_calc up to line 20
};

// Builds only the fields the ranking tests rely on, without running a fit. The list of unindexed
// lines feeds both the count in the merit and the flags of the matches, so the two agree as long
// as the numbers are distinct and lie below meritLineCount.
Candidate candidate(const Sketch& s) {
  Candidate c;
  c.lattice = s.lattice;
  c.merit.M = s.m20;
  c.merit.lines = meritLineCount;
  c.merit.unindexedInFirst = static_cast<int>(s.unindexed.size());
  c.merit.meanDeltaTwoTheta = s.meanDelta;
  c.merit.calculatedLines = s.calculated;
  c.fit.matches.resize(meritLineCount);
  for (int i = 0; i < meritLineCount; ++i) {
    // A line is indexed unless the sketch lists it: {3, 7, 11} clears matches 3, 7 and 11 and
    // gives a count of 3 above.
    c.fit.matches[i].indexed = std::find(s.unindexed.begin(), s.unindexed.end(), i) == s.unindexed.end();
  }
  c.reducedCell = s.reduced;
  c.fit.volume = volumeOf(s.reduced);
  // In a reduced cell the shortest edge is the shortest lattice translation, so no search over
  // lattice vectors is needed.
  c.shortestTranslation = std::min({s.reduced.a, s.reduced.b, s.reduced.c});
  // The flag is set here, before ranking, so the candidates reach the rule already marked.
  if (c.shortestTranslation < shortestPlausibleTranslation) c.flags.push_back("implausible");
  return c;
}

bool hasFlag(const Candidate& c, const std::string& flag) {
  return std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end();
}

// Primitive cell of an F cubic lattice with a = 5.431: the edge is 5.431 / √2 = 3.840 and the
// angles are 60°.
const UnitCell siliconPrimitive{3.840, 3.840, 3.840, 60, 60, 60};
// Volume 80.1 against 40.0 for siliconPrimitive, so this cell is twice as large.
const UnitCell tetragonalFalse{3.840, 3.840, 5.431, 90, 90, 90};
const UnitCell orthoFalse{5.431, 3.840, 4.100, 90, 90, 90};
// The edge of 0.960, a quarter of 3.840, is what makes this cell implausible.
const UnitCell shortFalse{0.960, 3.840, 5.431, 90, 90, 90};
const UnitCell smallCell{4, 4, 3, 90, 90, 90};
const UnitCell doubledCell{4, 4, 6, 90, 90, 90};  // c doubled: index 2

TEST(Ranking, TableOfCandidateSets) {
  struct Case {
    const char* name;
    std::vector<Sketch> pool;
    // Best first. It may be shorter than the pool, because the rule drops candidates and merges
    // repeated lattices.
    std::vector<BravaisType> expectedOrder;
  };
  // Neighbouring cases differ in the one figure that decides. In both the LaB6 case and the
  // split-line case the lower symmetry has about three times the M(20) (1805 against 570, 120
  // against 40). What turns the order is the mean deviation of the higher symmetry: 0.0055 still
  // passes as a good fit, 0.030 does not. In the displaced-sample case 405 against 328 is a factor
  // of only 1.23, short of the two required.
  const std::vector<Case> cases = {
      {"on the same lines cubic F ranks above lower-symmetry cells with a higher M(20)",
       {{BravaisType::oC, 577, {}, 0.008, orthoFalse}, {BravaisType::tI, 464, {}, 0.008, tetragonalFalse},
        {BravaisType::cF, 520, {}, 0.009, siliconPrimitive}},
       {BravaisType::cF, BravaisType::tI, BravaisType::oC}},
      {"LaB6, 8 lines: a lower symmetry with three times the M(20) from fewer calculated lines stays below "
       "a cubic cell that fits as well as lab positions allow",
       {{BravaisType::hP, 1805, {}, 0.0013, {2.939, 4.798, 4.798, 90, 90, 120}},
        {BravaisType::cP, 570, {}, 0.0055, {4.157, 4.157, 4.157, 90, 90, 90}}},
       {BravaisType::cP, BravaisType::hP}},
      {"a lower symmetry that splits lines the higher one can only average ranks first",
       {{BravaisType::tP, 40, {}, 0.030, {4, 4, 6, 90, 90, 90}}, {BravaisType::oP, 120, {}, 0.009, {4, 4.1, 6, 90, 90, 90}}},
       {BravaisType::oP, BravaisType::tP}},
      {"... but not when its M(20) is the lower: its split lines only add calculated lines",
       {{BravaisType::cF, 211, {}, 0.0146, siliconPrimitive}, {BravaisType::hR, 209, {}, 0.0016, {3.84, 3.84, 3.845, 60, 60, 60}}},
       {BravaisType::cF}},
      {"a true cell with every line indexed ranks above a false one with a higher M(20) and lines unindexed",
       {{BravaisType::oP, 47.6, {10, 12, 13, 15}, 0.008, {4.0, 9.58, 11.47, 90, 90, 90}},
        {BravaisType::mP, 27.5, {}, 0.010, {4.256, 9.577, 11.474, 90, 90.48, 90}}},
       {BravaisType::mP, BravaisType::oP}},
      {"a cell that leaves most of the first lines unindexed is no candidate",
       {{BravaisType::cP, 900, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {BravaisType::oP, 30, {}, 0.01, {5, 6, 7, 90, 90, 90}}},
       {BravaisType::oP}},
      {"an implausibly short translation ranks after every plausible lattice, whatever its figures",
       {{BravaisType::oC, 5000, {}, 0.001, shortFalse}, {BravaisType::mP, 30, {}, 0.01, {4, 5, 6, 90, 100, 90}}},
       {BravaisType::mP, BravaisType::oC}},
      {"the same lattice found twice is one entry",
       {{BravaisType::cF, 290, {}, 0.01, siliconPrimitive}, {BravaisType::cF, 250, {}, 0.01, siliconPrimitive}},
       {BravaisType::cF}},
      {"of one lattice, a lower symmetry that fits a displaced sample better is not kept without twice the M(20)",
       {{BravaisType::tI, 405, {}, 0.0045, siliconPrimitive, 38}, {BravaisType::cF, 328, {}, 0.0127, siliconPrimitive, 18}},
       {BravaisType::cF}},
      {"within one symmetry level on the same lines, M(20) decides",
       {{BravaisType::mP, 40, {}, 0.01, {4, 5, 6, 90, 100, 90}}, {BravaisType::mC, 55, {}, 0.01, {4, 5, 7, 90, 100, 90}}},
       {BravaisType::mC, BravaisType::mP}},
      {"a supercell that indexes no more lines ranks below its cell, whatever its M(20)",
       {{BravaisType::tP, 80, {}, 0.01, doubledCell}, {BravaisType::tP, 60, {}, 0.01, smallCell}},
       {BravaisType::tP, BravaisType::tP}},
      {"a monoclinic subcell with more calculated lines than its rhombohedral supercell is not the simpler cell",
       {{BravaisType::mP, 181, {}, 0.0039, reducedPrimitiveCell({4.119, 2.378, 4.542, 90, 107.6, 90}, Centring::P), 49},
        {BravaisType::hR, 195, {}, 0.0047, reducedPrimitiveCell({4.757, 4.757, 12.987, 90, 90, 120}, Centring::R), 37}},
       {BravaisType::hR, BravaisType::mP}},
      {"a supercell that indexes the superstructure lines its cell leaves unindexed ranks first",
       {{BravaisType::tP, 60, {3, 7, 11}, 0.01, smallCell}, {BravaisType::tP, 50, {}, 0.01, doubledCell}},
       {BravaisType::tP, BravaisType::tP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Candidate> pool;
    for (const Sketch& s : c.pool) pool.push_back(candidate(s));
    const std::vector<Candidate> ranked = rankCandidates(pool);
    // Fatal, as the loop below indexes expectedOrder by the position in ranked.
    ASSERT_EQ(ranked.size(), c.expectedOrder.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      // Symbols are compared so that a failure prints readable names. They cannot tell two tP
      // cells apart; the order of smallCell and doubledCell is settled by the two tests that
      // follow.
      EXPECT_EQ(symbolOf(ranked[i].lattice), symbolOf(c.expectedOrder[i])) << "rank " << i + 1;
      // Ranks count from 1 without gaps.
      EXPECT_EQ(ranked[i].rank, static_cast<int>(i) + 1);
    }
  }
}

TEST(Ranking, TheSmallerCellKeepsFirstPlaceAndTheSupercellIsNamed) {
  // The supercell comes first in the input and has the higher M(20), 80 against 60, so neither
  // input order nor M can put the small cell on top.
  const std::vector<Candidate> ranked = rankCandidates({candidate({BravaisType::tP, 80, {}, 0.01, doubledCell}),
                                                       candidate({BravaisType::tP, 60, {}, 0.01, smallCell})});
  ASSERT_EQ(ranked.size(), 2u);
  // Both candidates are tP, so the c edge identifies the winner: 3.0 is smallCell, 6.0
  // doubledCell.
  EXPECT_NEAR(ranked[0].reducedCell.c, 3.0, 1e-9);
  ASSERT_EQ(ranked[1].relations.size(), 1u);
  // The kind describes the candidate that holds the relation, seen from the other one: the second
  // entry is a supercell of the entry at rank 1. The index 2 is the ratio of the volumes, 96 to
  // 48.
  EXPECT_EQ(ranked[1].relations[0].kind, RelationKind::supercell);
  EXPECT_EQ(ranked[1].relations[0].index, 2);
  EXPECT_EQ(ranked[1].relations[0].otherRank, 1);
  EXPECT_FALSE(hasFlag(ranked[1], "ambiguous"));  // a supercell is no rival
}

TEST(Ranking, TheSupercellThatIndexesMoreLinesRanksFirst) {
  const std::vector<Candidate> ranked = rankCandidates({candidate({BravaisType::tP, 60, {3, 7, 11}, 0.01, smallCell}),
                                                       candidate({BravaisType::tP, 50, {}, 0.01, doubledCell})});
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_NEAR(ranked[0].reducedCell.c, 6.0, 1e-9);
  ASSERT_EQ(ranked[1].relations.size(), 1u);
  EXPECT_EQ(ranked[1].relations[0].kind, RelationKind::subcell);
}

TEST(Ranking, AnUnrelatedRunnerUpWithNearlyTheSameEvidenceIsARival) {
  struct Case {
    double best, runnerUp;
    bool ambiguous;
  };
  // Evidence 20 ln M: within rivalEvidenceMargin (6) when M differs by less
  // than a factor e^0.3 = 1.35.
  for (const Case c : {Case{100, 90, true}, Case{100, 76, true}, Case{100, 70, false}, Case{100, 40, false}}) {
    // The volumes, 120 and 173.25, are in no whole-number ratio, so neither cell can be a
    // sublattice of the other and be excused as related.
    const std::vector<Candidate> ranked =
        rankCandidates({candidate({BravaisType::oP, c.best, {}, 0.01, {4, 5, 6, 90, 90, 90}}),
                        candidate({BravaisType::oP, c.runnerUp, {}, 0.01, {4.5, 5.5, 7, 90, 90, 90}})});
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(hasFlag(ranked[1], "ambiguous"), c.ambiguous) << c.runnerUp;
    // The flag belongs to the runner-up alone; the leader stays unmarked even when a rival is
    // close.
    EXPECT_FALSE(hasFlag(ranked[0], "ambiguous"));
  }
}

// By M(20) alone the two would be rivals, as 20 ln(577/520) = 2.1 is well within the margin. The
// lower symmetry describes the same lines, so it is no competing answer.
TEST(Ranking, ALowerSymmetryOnTheSameLinesIsNoRival) {
  const std::vector<Candidate> ranked =
      rankCandidates({candidate({BravaisType::cF, 520, {}, 0.009, siliconPrimitive}),
                      candidate({BravaisType::oC, 577, {}, 0.008, orthoFalse})});
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_FALSE(hasFlag(ranked[1], "ambiguous"));
}

TEST(Ranking, AnImplausibleRunnerUpIsNoRival) {
  const std::vector<Candidate> ranked = rankCandidates(
      {candidate({BravaisType::cF, 500, {}, 0.01, siliconPrimitive}), candidate({BravaisType::oC, 577, {}, 0.01, shortFalse})});
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_FALSE(hasFlag(ranked[1], "ambiguous"));
  // The mark set by candidate() must survive the ranking.
  EXPECT_TRUE(hasFlag(ranked[1], "implausible"));
}

TEST(Ranking, EvidenceChargesUnindexedLinesAndFreeParameters) {
  const double cubic = evidenceOf(candidate({BravaisType::cP, 100}));
  const double oneUnindexed = evidenceOf(candidate({BravaisType::cP, 100, {5}}));
  const double triclinic = evidenceOf(candidate({BravaisType::aP, 100}));
  // An unindexed line costs twice over: its share ln M of the evidence is lost, here ln 100 = 4.6,
  // and unindexedLineCost is charged on top.
  EXPECT_NEAR(cubic - oneUnindexed, std::log(100.0) + unindexedLineCost, 1e-9);
  // M is equal, so only the parameter charge remains. A triclinic cell has six free parameters and
  // a cubic one has one, hence the 5; the logarithm is that of the 20 lines.
  EXPECT_NEAR(cubic - triclinic, 5 * parameterCostFactor * std::log(20.0), 1e-9);
}

TEST(Ranking, NoCandidatesGiveAnEmptyList) { EXPECT_TRUE(rankCandidates({}).empty()); }

TEST(CellRelation, SubAndSupercellsOfIndexTwoToFourAndTheSameLatticeInAnotherSetting) {
  struct Case {
    const char* name;
    // The expected kind is that of x as seen from y, so swapping the two turns supercell into
    // subcell, as the first two cases show.
    UnitCell x, y;
    RelationKind kind;
    int index;
  };
  // The edges need not match exactly. The perovskite volumes are 465.9 and 232.2, a ratio of
  // 2.007, and still count as index 2. The rutile cells differ only in c, by a factor of 1.19,
  // which is no whole number, so they are unrelated.
  const Case cases[] = {
      {"c doubled", doubledCell, smallCell, RelationKind::supercell, 2},
      {"c halved", smallCell, doubledCell, RelationKind::subcell, 2},
      {"a and b doubled", {8, 8, 3, 90, 90, 90}, smallCell, RelationKind::supercell, 4},
      {"c tripled", {4, 4, 9, 90, 90, 90}, smallCell, RelationKind::supercell, 3},
      {"pseudo-cubic perovskite: cubic 2a_p of the orthorhombic √2a_p × √2a_p × 2a_p",
       {7.765, 7.765, 7.7265, 90, 90, 90}, {5.474, 5.4926, 7.7219, 90, 90, 90}, RelationKind::supercell, 2},
      {"fcc primitive rhombohedral vs the same lattice slightly off", siliconPrimitive, {3.85, 3.84, 3.84, 60, 60, 60.2},
       RelationKind::sameLattice, 1},
      {"rutile's false c = 2.488 cell is unrelated to the true c = 2.960", {4.594, 4.594, 2.488, 90, 90, 90},
       {4.594, 4.594, 2.960, 90, 90, 90}, RelationKind::none, 1},
      {"twice the volume but not a sublattice", {5, 5.5, 7.2, 90, 90, 90}, smallCell, RelationKind::none, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cells are reduced first, so the relation does not depend on the setting in which they
    // were written down.
    const CellRelation r = relationOf(reducedPrimitiveCell(c.x, Centring::P), reducedPrimitiveCell(c.y, Centring::P));
    EXPECT_EQ(r.kind, c.kind);
    // Without a relation the index has no meaning and is not compared.
    if (c.kind != RelationKind::none) EXPECT_EQ(r.index, c.index);
  }
}

}  // namespace
}  // namespace kavri::verdict
