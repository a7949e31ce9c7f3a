// Quadratic form evaluation and the form-to-cell conversion for every crystal system.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "core/crystal_system.h"
#include "evaluate/quadratic_form_cell.h"

namespace kavri {
namespace {

// The same wavelength must go into the form and into the conversion: each coefficient carries the
// factor wave²/4, and the edges come back right only when that factor cancels.
constexpr float wave = 1.540598f;
// Rounded π/180, so cos(90 · degree) is about -7e-7 and not 0; forms built from right angles keep
// tiny cross terms.
constexpr float degree = 0.0174533f;

// The quadratic form of a direct cell (angles in degrees), through the
// reciprocal metric, which is the inverse of the direct one.
QuadraticForm formOfCell(float a, float b, float c, float alpha, float beta, float gamma) {
  const float ca = std::cos(alpha * degree), cb = std::cos(beta * degree), cg = std::cos(gamma * degree);
  // The direct metric: entry (i, j) is the scalar product of edges i and j, hence symmetric.
  const float g[3][3] = {{a * a, a * b * cg, a * c * cb}, {a * b * cg, b * b, b * c * ca},
                         {a * c * cb, b * c * ca, c * c}};
  // The determinant of the metric is the squared cell volume; a flat cell would make it 0 and the
  // divisions below meaningless.
  const float det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                    g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                    g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
  // Cofactors over the determinant give the inverse. The metric is symmetric, so no transpose is
  // needed, but s12 and s23 must keep the minus sign of their cofactors.
  const float s11 = (g[1][1] * g[2][2] - g[1][2] * g[2][1]) / det;
  const float s22 = (g[0][0] * g[2][2] - g[0][2] * g[2][0]) / det;
  const float s33 = (g[0][0] * g[1][1] - g[0][1] * g[1][0]) / det;
  const float s12 = -(g[1][0] * g[2][2] - g[1][2] * g[2][0]) / det;
  const float s13 = (g[1][0] * g[2][1] - g[1][1] * g[2][0]) / det;
  const float s23 = -(g[0][0] * g[2][1] - g[0][1] * g[2][0]) / det;
  // From sin²θ = (λ²/4) / d². For a right-angled edge a = 4, A11 = wave²/4/16 = wave²/64, as in
  // the tetragonal row of the table further down.
  const float q = wave * wave / 4.0f;
  QuadraticForm f;
  f.A11 = q * s11;
  f.A22 = q * s22;
  f.A33 = q * s33;
  // The product h·l occurs twice in the symmetric sum, so the coefficient takes a factor 2. An
  // obtuse beta gives a positive A13.
  f.A13 = 2.0f * q * s13;
  f.A12 = 2.0f * q * s12;
  f.A23 = 2.0f * q * s23;
  return f;
}

struct CellCase {
  const char* name;
  int system;
  // Brace lists fill the cross terms in the order A13, A12, A23, not A12 first.
  QuadraticForm form;
  CellParameters expected;  // after completion: degrees and volume
};

// The conversion leaves angles in radians, and outside the triclinic case no volume; completeCell
// turns them into degrees and supplies the volume, so it has to run before the comparison.
// Tetragonal and hexagonal forms hold the l² coefficient in A22, with A33 left at 0. For the
// hexagonal a = 3, A11 = wave²/(3·3²) = wave²/27.
TEST(CellFromQuadraticForm, EverySystemGivesItsCellAfterCompletion) {
  const float si = wave * wave / (4.0f * 5.4309f * 5.4309f);
  const QuadraticForm mono = formOfCell(5.0f, 6.0f, 7.0f, 90.0f, 100.0f, 90.0f);
  const QuadraticForm tric = formOfCell(5.0f, 6.0f, 7.0f, 80.0f, 95.0f, 105.0f);
  const float triclinicVolume = 199.566f;  // a·b·c·√(1 − Σcos² + 2Πcos)
  const CellCase cases[] = {
      {"cubic silicon", cubic, {si, 0, 0, 0, 0, 0},
       {5.4309f, 5.4309f, 5.4309f, 90, 90, 90, 160.18f}},
      {"cubic A11 = 0.01", cubic, {0.01f, 0, 0, 0, 0, 0},
       {7.70299f, 7.70299f, 7.70299f, 90, 90, 90, 457.07f}},
      {"unknown code is cubic", 9, {0.01f, 0, 0, 0, 0, 0},
       {7.70299f, 7.70299f, 7.70299f, 90, 90, 90, 457.07f}},
      {"tetragonal, l² in the second slot", tetragonal,
       {wave * wave / 64.0f, wave * wave / 144.0f, 0, 0, 0, 0}, {4, 4, 6, 90, 90, 90, 96}},
      {"hexagonal", hexagonal, {wave * wave / 27.0f, wave * wave / 100.0f, 0, 0, 0, 0},
       {3, 3, 5, 90, 90, 120, 38.971f}},
      {"orthorhombic", orthorhombic,
       {wave * wave / 64.0f, wave * wave / 100.0f, wave * wave / 144.0f, 0, 0, 0},
       {4, 5, 6, 90, 90, 90, 120}},
      {"monoclinic, beta obtuse", monoclinic, mono, {5, 6, 7, 90, 100, 90, 206.81f}},
      {"monoclinic with A13 = 0", monoclinic,
       {wave * wave / 64.0f, wave * wave / 100.0f, wave * wave / 144.0f, 0, 0, 0},
       {4, 5, 6, 90, 90, 90, 120}},
      {"triclinic with two obtuse angles", triclinic, tric,
       {5, 6, 7, 80, 95, 105, triclinicVolume}},
  };
  for (const CellCase& c : cases) {
    CellParameters cell;
    EXPECT_EQ(cellFromQuadraticForm(c.form, wave, c.system, 25.0f, 2000.0f, cell), 1) << c.name;
    completeCell(c.system, cell);
    EXPECT_NEAR(cell.a, c.expected.a, 2e-3f) << c.name;
    EXPECT_NEAR(cell.b, c.expected.b, 2e-3f) << c.name;
    EXPECT_NEAR(cell.c, c.expected.c, 2e-3f) << c.name;
    EXPECT_NEAR(cell.alpha, c.expected.alpha, 2e-3f) << c.name;
    EXPECT_NEAR(cell.beta, c.expected.beta, 2e-3f) << c.name;
    EXPECT_NEAR(cell.gamma, c.expected.gamma, 2e-3f) << c.name;
    EXPECT_NEAR(cell.volume, c.expected.volume, 0.02f) << c.name;
  }
}

// The value 123 is a marker: if the orthorhombic branch wrote a volume, it would be lost. For such
// systems the volume field is stale until completeCell has run.
TEST(CellFromQuadraticForm, OnlyTheTriclinicBranchSetsTheVolume) {
  CellParameters cell;
  cell.volume = 123.0f;
  cellFromQuadraticForm({0.01f, 0.02f, 0.03f, 0, 0, 0}, wave, orthorhombic, 25, 2000, cell);
  EXPECT_EQ(cell.volume, 123.0f);
}

TEST(CellFromQuadraticForm, RightAnglesAreExactAndObtuseTriclinicAnglesNegative) {
  CellParameters cell;
  const QuadraticForm f = formOfCell(5.0f, 6.0f, 7.0f, 90.0f, 95.0f, 90.0f);
  ASSERT_EQ(cellFromQuadraticForm(f, wave, triclinic, 25, 2000, cell), 1);
  // Compared exactly: the tiny cross terms left by the rounded degree must not show up in the
  // angle.
  EXPECT_EQ(cell.alpha, 1.570796f);
  EXPECT_EQ(cell.gamma, 1.570796f);
  // An obtuse angle is held as itself minus 180°: 95 - 180 = -85. completeCell adds the half turn
  // back.
  EXPECT_NEAR(cell.beta, -85.0f * degree, 1e-4f);
  completeCell(triclinic, cell);
  EXPECT_NEAR(cell.beta, 95.0f, 2e-3f);
}

TEST(CompleteCell, VolumeOfATriclinicCellWithOneObtuseAngle) {
  // The obtuse angle comes from the conversion as a negative value; the
  // volume must still be that of the true cell.
  CellParameters cell;
  const QuadraticForm f = formOfCell(5.0f, 6.0f, 7.0f, 80.0f, 95.0f, 80.0f);
  ASSERT_EQ(cellFromQuadraticForm(f, wave, triclinic, 25, 2000, cell), 1);
  completeCell(triclinic, cell);
  // Alpha and gamma are both 80°, so ca serves for both. Taking the cosine of the stored -85°
  // would flip the sign of the triple product and give about 203.3 instead of 202.2. With two
  // obtuse angles the two flips would cancel and hide the mistake.
  const float ca = std::cos(80.0f * degree), cb = std::cos(95.0f * degree);
  const float expected = 210.0f * std::sqrt(1.0f - 2.0f * ca * ca - cb * cb + 2.0f * ca * cb * ca);
  EXPECT_NEAR(cell.volume, expected, 0.02f);
}

// A negative A13 would mean an acute beta; the monoclinic branch accepts the form and sets beta to
// exactly a right angle, in radians.
TEST(CellFromQuadraticForm, MonoclinicNegativeCrossTermGivesRightAngle) {
  CellParameters cell;
  QuadraticForm f{0.01f, 0.02f, 0.03f, -0.004f, 0, 0};
  EXPECT_EQ(cellFromQuadraticForm(f, wave, monoclinic, 25, 2000, cell), 1);
  EXPECT_EQ(cell.beta, 1.570796f);
}

TEST(CellFromQuadraticForm, TriclinicRejections) {
  const QuadraticForm good = formOfCell(5.0f, 6.0f, 7.0f, 80.0f, 95.0f, 105.0f);
  struct Rejection {
    const char* name;
    QuadraticForm form;
    float maxEdge;
    float maxVolume;
  };
  // This form and the next three differ from the accepted one in a single coefficient, so the
  // rejection comes from that change.
  QuadraticForm noA22 = good;
  noA22.A22 = 0.0f;
  QuadraticForm negativeA33 = good;
  negativeA33.A33 = -0.01f;
  QuadraticForm alphaStarBeyondOne = good;
  // cos α* = A23 / (2·√(A22·A33)), so the factor 2.1 gives 1.05; the beta* form below gives -1.05
  // and covers the negative side.
  alphaStarBeyondOne.A23 = 2.1f * std::sqrt(good.A22 * good.A33);
  QuadraticForm betaStarBeyondOne = good;
  betaStarBeyondOne.A13 = -2.1f * std::sqrt(good.A11 * good.A33);
  // Three reciprocal angles of 0°, 60° and 60° cannot close a cell.
  QuadraticForm openAngles{0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.02f * 0.99f};
  // A11·A22 underflows to 0, so cos γ* is 0/0: the cell is not a number,
  // and it must not pass the limits (the search gives no volume limit).
  QuadraticForm underflowingProduct{3.49396324e-31f, 3.49396324e-31f, 5.28525597e-05f, 0, 0, 0};
  // A test such as volume > limit is false for NaN, and an infinite limit stops no finite cell, so
  // the NaN has to be caught explicitly.
  const float none = INFINITY;
  const Rejection cases[] = {
      {"A11·A22 underflows: a NaN cell", underflowingProduct, 25, none},
      {"A11·A22 underflows: a NaN cell, no edge limit either", underflowingProduct, none, none},
      {"A22 = 0", noA22, 25, 2000},
      {"A33 < 0", negativeA33, 25, 2000},
      {"|cos alpha*| > 1", alphaStarBeyondOne, 25, 2000},
      {"|cos beta*| > 1", betaStarBeyondOne, 25, 2000},
      {"reciprocal angles close no cell", openAngles, 25, 2000},
      {"volume above the limit", good, 25, 150},
      {"edge c above the limit", good, 6.9f, 2000},
  };
  for (const Rejection& c : cases) {
    CellParameters cell;
    EXPECT_EQ(cellFromQuadraticForm(c.form, wave, triclinic, c.maxEdge, c.maxVolume, cell), 0)
        << c.name;
  }
}

TEST(CellFromQuadraticForm, TriclinicLimitsAreInclusive) {
  const QuadraticForm f = formOfCell(5.0f, 6.0f, 7.0f, 80.0f, 95.0f, 105.0f);
  CellParameters cell;
  ASSERT_EQ(cellFromQuadraticForm(f, wave, triclinic, 25, 2000, cell), 1);
  // The limits are the computed values, not the nominal 7 and 199.566, since rounding may put the
  // result slightly above those. The second conversion repeats the same arithmetic and must meet
  // its limits with equality.
  const float longest = std::fmax(cell.a, std::fmax(cell.b, cell.c));
  CellParameters again;
  EXPECT_EQ(cellFromQuadraticForm(f, wave, triclinic, longest, cell.volume, again), 1);
}

// Here status 1 does not promise a usable cell: a caller has to look for zero edges too.
TEST(CellFromQuadraticForm, NonPositiveCoefficientsGiveZeroEdgesInsteadOfNaN) {
  CellParameters cell;
  EXPECT_EQ(cellFromQuadraticForm({0.0f, 0, 0, 0, 0, 0}, wave, cubic, 25, 2000, cell), 1);
  EXPECT_EQ(cell.a, 0.0f);
  EXPECT_EQ(cellFromQuadraticForm({0.01f, -0.02f, 0, 0, 0, 0}, wave, tetragonal, 25, 2000, cell), 1);
  // In a tetragonal form the negative A22 belongs to l², so c is lost while a stays.
  EXPECT_EQ(cell.c, 0.0f);
  EXPECT_GT(cell.a, 0.0f);
  // |cos β*| above 1: no sine, so a and c are 0; b is still defined.
  EXPECT_EQ(cellFromQuadraticForm({0.01f, 0.02f, 0.01f, 0.03f, 0, 0}, wave, monoclinic, 25, 2000, cell), 1);
  // The cosine's size is 0.03 / (2·0.01) = 1.5. Edge a was positive after the previous call, so
  // the 0 must have been written by this one.
  EXPECT_EQ(cell.a, 0.0f);
  EXPECT_EQ(cell.c, 0.0f);
  EXPECT_GT(cell.b, 0.0f);
  completeCell(monoclinic, cell);
  EXPECT_EQ(cell.volume, 0.0f);
}

// The search's triclinic check without the angles: on random forms, some
// beyond the volume or edge limits and some with impossible angles, the same
// status, volume and edges as the full conversion, bit for bit.
TEST(TriclinicCellWithoutAngles, AgreesWithTheConversion) {
  std::mt19937 random(1729u);
  auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  int accepted = 0, rejected = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    // A11 may come out negative or zero, in about 2% of the trials, to reach the rejection of such
    // forms.
    const float A11 = uniform(-0.001f, 0.05f), A22 = uniform(0.0005f, 0.05f);
    const float A33 = uniform(0.0005f, 0.05f);
    // The absolute value keeps a negative A11 from making the cross terms NaN. Factors up to 1.2
    // mean cosines up to 0.6, so impossible angles arise from the three together. A brace list is
    // evaluated left to right, which fixes the order of the random draws.
    const QuadraticForm f{A11, A22, A33, uniform(-1.2f, 1.2f) * std::sqrt(std::fabs(A11 * A33)),
                          uniform(-1.2f, 1.2f) * std::sqrt(std::fabs(A11 * A22)),
                          uniform(-1.2f, 1.2f) * std::sqrt(A22 * A33)};
    const float maxVolume = uniform(100.0f, 2000.0f), maxEdge = uniform(8.0f, 25.0f);
    CellParameters full, checked;
    const int status = cellFromQuadraticForm(f, wave, triclinic, maxEdge, maxVolume, full);
    ASSERT_EQ(triclinicCellWithoutAngles(f, wave, maxEdge, maxVolume, checked), status) << trial;
    (status != 0 ? accepted : rejected) += 1;
    // After a rejection the contents of the two cells are not compared, just the status.
    if (status == 0) continue;
    // Comparing bytes is stricter than ==, which would take 0 and -0 as equal.
    EXPECT_EQ(std::memcmp(&checked.volume, &full.volume, sizeof(float)), 0) << trial;
    EXPECT_EQ(std::memcmp(&checked.a, &full.a, sizeof(float)), 0) << trial;
    EXPECT_EQ(std::memcmp(&checked.b, &full.b, sizeof(float)), 0) << trial;
    EXPECT_EQ(std::memcmp(&checked.c, &full.c, sizeof(float)), 0) << trial;
  }
  // Guards against a lopsided sample, in which the agreement would say little about one of the two
  // outcomes.
  EXPECT_GT(accepted, 1000);
  EXPECT_GT(rejected, 1000);
}

TEST(ComputeSinSquared, UsesTheSlotsOfEachSystem) {
  // Six different coefficients, so that a swapped slot changes the sum. For (1, 2, -3) the cross
  // products are hl = -3, hk = 2 and kl = -6, and the hexagonal h² + hk + k² is 7. Code 0 falls
  // back to the cubic rule.
  const QuadraticForm f{0.01f, 0.02f, 0.03f, 0.004f, 0.005f, 0.006f};
  struct SinCase {
    int system;
    float expected;
  };
  // (h, k, l) = (1, 2, -3)
  const SinCase cases[] = {
      {cubic, 0.01f * 14},
      {tetragonal, 0.01f * 5 + 0.02f * 9},
      {hexagonal, 0.01f * 7 + 0.02f * 9},
      {orthorhombic, 0.01f + 0.02f * 4 + 0.03f * 9},
      {monoclinic, 0.01f + 0.02f * 4 + 0.03f * 9 - 0.004f * 3},
      {triclinic, 0.01f + 0.02f * 4 + 0.03f * 9 - 0.004f * 3 + 0.005f * 2 - 0.006f * 6},
      {0, 0.01f * 14},
  };
  for (const SinCase& c : cases) {
    EXPECT_NEAR(computeSinSquared(f, c.system, 1, 2, -3), c.expected, 1e-6f) << c.system;
  }
}

}  // namespace
}  // namespace kavri
