// The ranking rule: symmetry first unless M(20) is more than twice as high; one entry per lattice; flags.
#include "verdict/ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kavri::verdict {
namespace {

// A candidate as the rule sees it: lattice, M(20), reduced cell (its
// identity), shortest translation.
Candidate candidate(BravaisType lattice, double m20, UnitCell reduced, double volume = 100.0) {
  // Fields not set here keep whatever a default Candidate holds, so a case can depend only on the
  // lattice, M(20), the reduced cell and what follows from them.
  Candidate c;
  c.lattice = lattice;
  c.merit.M = m20;
  c.reducedCell = reduced;
  // No case passes a volume, so candidates all share 100.0 and it cannot decide an order.
  c.fit.volume = volume;
  // The shortest edge of the reduced cell stands for the shortest translation; shortFalse gives
  // 0.960.
  c.shortestTranslation = std::min({reduced.a, reduced.b, reduced.c});
  // The flag is set along with the length, so that a candidate enters the ranking with the two in
  // agreement.
  if (c.shortestTranslation < shortestPlausibleTranslation) c.flags.push_back("implausible");
  return c;
}

bool hasFlag(const Candidate& c, const std::string& flag) {
  return std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end();
}

// The edge is 5.431/√2 = 3.840, half the face diagonal of the cubic cell. Candidates given this
// same cell count as one lattice, whatever their Bravais type.
const UnitCell siliconPrimitive{3.840, 3.840, 3.840, 60, 60, 60};
const UnitCell tetragonalSubcell{3.840, 3.840, 5.431, 90, 90, 90};
const UnitCell orthoFalse{5.431, 3.840, 4.100, 90, 90, 90};
const UnitCell shortFalse{0.960, 3.840, 5.431, 90, 90, 90};

TEST(Ranking, TableOfCandidateSets) {
  struct Case {
    const char* name;
    std::vector<Candidate> pool;
    std::vector<BravaisType> expectedOrder;
  };
  // The factor of two is traced by numbers: 577 is below 2 × 520, so cF stays above oC, while 201
  // exceeds 2 × 100 and lifts oP over cP; 200 does not. In the merging case 300 is below 2 × 290,
  // so the cF entry with 290 survives and not the tI one.
  const std::vector<Case> cases = {
      {"cubic F above lower-symmetry false cells with a higher M(20) below twice its own",
       {candidate(BravaisType::oC, 577, orthoFalse), candidate(BravaisType::tI, 464, tetragonalSubcell),
        candidate(BravaisType::cF, 520, siliconPrimitive)},
       {BravaisType::cF, BravaisType::tI, BravaisType::oC}},
      {"a lower-symmetry cell with more than twice the M(20) ranks first",
       {candidate(BravaisType::cP, 100, {4, 4, 4, 90, 90, 90}), candidate(BravaisType::oP, 201, {4, 4.2, 4.4, 90, 90, 90})},
       {BravaisType::oP, BravaisType::cP}},
      {"exactly twice is not more than twice",
       {candidate(BravaisType::cP, 100, {4, 4, 4, 90, 90, 90}), candidate(BravaisType::oP, 200, {4, 4.2, 4.4, 90, 90, 90})},
       {BravaisType::cP, BravaisType::oP}},
      {"an implausibly short translation ranks after every plausible lattice, whatever its M(20)",
       {candidate(BravaisType::oC, 5000, shortFalse), candidate(BravaisType::mP, 30, {4, 5, 6, 90, 100, 90})},
       {BravaisType::mP, BravaisType::oC}},
      {"the same lattice found twice is one entry: the one that ranks above",
       {candidate(BravaisType::tI, 300, siliconPrimitive), candidate(BravaisType::cF, 290, siliconPrimitive),
        candidate(BravaisType::cF, 250, siliconPrimitive)},
       {BravaisType::cF}},
      {"within one symmetry level, M(20) decides",
       {candidate(BravaisType::mP, 40, {4, 5, 6, 90, 100, 90}), candidate(BravaisType::mC, 55, {4, 5, 7, 90, 100, 90})},
       {BravaisType::mC, BravaisType::mP}},
      {"hexagonal above tetragonal above rhombohedral above orthorhombic at equal M(20)",
       {candidate(BravaisType::oP, 50, {4, 5, 6, 90, 90, 90}), candidate(BravaisType::hR, 50, {4.7, 4.7, 5.1, 62, 62, 60}),
        candidate(BravaisType::tP, 50, {3, 4.6, 4.6, 90, 90, 90}), candidate(BravaisType::hP, 50, {3.2, 3.2, 5.2, 90, 90, 120})},
       {BravaisType::hP, BravaisType::tP, BravaisType::hR, BravaisType::oP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Candidate> ranked = rankCandidates(c.pool);
    // Merging can shorten the list, so the size is asserted before expectedOrder is indexed by
    // position in it.
    ASSERT_EQ(ranked.size(), c.expectedOrder.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      EXPECT_EQ(symbolOf(ranked[i].lattice), symbolOf(c.expectedOrder[i])) << "rank " << i + 1;
      // Ranks count from 1, while the index counts from 0.
      EXPECT_EQ(ranked[i].rank, static_cast<int>(i) + 1);
    }
  }
}

// The weaker candidate comes first in the pool, so keeping merely the first one found would fail
// here.
TEST(Ranking, TheMergedEntryKeepsTheBetterRefinedCandidate) {
  const std::vector<Candidate> ranked = rankCandidates(
      {candidate(BravaisType::cF, 250, siliconPrimitive), candidate(BravaisType::cF, 290, siliconPrimitive)});
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].merit.M, 290);
}

// The boundary is inclusive: a runner-up with 50 against 100 has exactly half the best M(20) and
// is still ambiguous, while 49 is not.
TEST(Ranking, ARunnerUpWithinTheFactorIsAmbiguous) {
  struct Case {
    double best, runnerUp;
    bool ambiguous;
  };
  for (const Case c : {Case{100, 60, true}, Case{100, 50, true}, Case{100, 49, false}}) {
    // Both are oP, so symmetry ties and M(20) sets the order; the c edges 6 and 7 keep them from
    // merging into one entry.
    const std::vector<Candidate> ranked = rankCandidates(
        {candidate(BravaisType::oP, c.best, {4, 5, 6, 90, 90, 90}), candidate(BravaisType::oP, c.runnerUp, {4, 5, 7, 90, 90, 90})});
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(hasFlag(ranked[1], "ambiguous"), c.ambiguous) << c.runnerUp;
    // The flag belongs to the runner-up, even when the two are close.
    EXPECT_FALSE(hasFlag(ranked[0], "ambiguous"));
  }
}

// By M(20) alone 577 would rival 500, but the 0.960 edge takes the second candidate out of the
// comparison. It stays in the list with its own flag.
TEST(Ranking, AnImplausibleRunnerUpIsNoRival) {
  const std::vector<Candidate> ranked =
      rankCandidates({candidate(BravaisType::cF, 500, siliconPrimitive), candidate(BravaisType::oC, 577, shortFalse)});
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_FALSE(hasFlag(ranked[1], "ambiguous"));
  EXPECT_TRUE(hasFlag(ranked[1], "implausible"));
}

// An empty pool has neither a best candidate nor a runner-up to compare, and must still return
// normally.
TEST(Ranking, NoCandidatesGiveAnEmptyList) { EXPECT_TRUE(rankCandidates({}).empty()); }

}  // namespace
}  // namespace kavri::verdict
