// The reduced cell of reduceCell against an independent Niggli reduction
// (Křivý & Gruber, Acta Cryst. A32 (1976) 297) written here from the
// published steps: textbook centred lattices in a primitive setting and
// general triclinic cells, each also given in bases far from reduced.
#include "reduce/reduce_cell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kavri {
namespace {

struct Vector {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

float dot(const Vector& u, const Vector& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

// Three lattice vectors as rows.
struct Basis {
  Vector axis[3];
};

using IntMatrix = int[3][3];

int determinant(const IntMatrix& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Row i of the result is the i-th new axis, sum over j of m[i][j] times old axis j.
Basis transformed(const Basis& old, const IntMatrix& m) {
  Basis result;
  for (int i = 0; i < 3; ++i) {
    Vector& v = result.axis[i];
    for (int j = 0; j < 3; ++j) {
      const float k = static_cast<float>(m[i][j]);
      v.x += k * old.axis[j].x;
      v.y += k * old.axis[j].y;
      v.z += k * old.axis[j].z;
    }
  }
  return result;
}

constexpr float degreesPerRadian = 57.2957795f;

CellParameters cellOf(const Basis& basis) {
  const Vector& a = basis.axis[0];
  const Vector& b = basis.axis[1];
  const Vector& c = basis.axis[2];
  CellParameters cell;
  cell.a = std::sqrt(dot(a, a));
  cell.b = std::sqrt(dot(b, b));
  cell.c = std::sqrt(dot(c, c));
  cell.alpha = degreesPerRadian * std::acos(dot(b, c) / (cell.b * cell.c));
  cell.beta = degreesPerRadian * std::acos(dot(a, c) / (cell.a * cell.c));
  cell.gamma = degreesPerRadian * std::acos(dot(a, b) / (cell.a * cell.b));
  return cell;
}

float basisVolume(const Basis& basis) {
  const Vector& a = basis.axis[0];
  const Vector& b = basis.axis[1];
  const Vector& c = basis.axis[2];
  const Vector bxc = {b.y * c.z - b.z * c.y, b.z * c.x - b.x * c.z, b.x * c.y - b.y * c.x};
  return std::fabs(dot(a, bxc));
}

// The Niggli form: A = a², B = b², C = c², xi = 2 b·c, eta = 2 a·c, zeta = 2 a·b.
struct NiggliForm {
  float A, B, C, xi, eta, zeta;
};

NiggliForm niggliFormOf(const CellParameters& cell) {
  const float toRadians = 1.0f / degreesPerRadian;
  return {cell.a * cell.a,
          cell.b * cell.b,
          cell.c * cell.c,
          2.0f * cell.b * cell.c * std::cos(cell.alpha * toRadians),
          2.0f * cell.a * cell.c * std::cos(cell.beta * toRadians),
          2.0f * cell.a * cell.b * std::cos(cell.gamma * toRadians)};
}

float formVolume(const NiggliForm& n) {
  const float d = n.xi / 2.0f, e = n.eta / 2.0f, f = n.zeta / 2.0f;
  const float det = n.A * (n.B * n.C - d * d) - f * (f * n.C - d * e) + e * (f * d - n.B * e);
  return std::sqrt(det);
}

float signOf(float x) { return x < 0.0f ? -1.0f : 1.0f; }

// The eight steps of the Niggli reduction with a comparison tolerance eps.
// Returns false when it does not settle within a generous number of steps.
bool niggliReduce(NiggliForm& n, float eps) {
  auto lt = [eps](float x, float y) { return x < y - eps; };
  auto gt = [eps](float x, float y) { return x > y + eps; };
  auto eq = [eps](float x, float y) { return std::fabs(x - y) <= eps; };
  for (int step = 0; step < 1000; ++step) {
    // 1: A <= B, and |xi| <= |eta| when A = B.
    if (gt(n.A, n.B) || (eq(n.A, n.B) && gt(std::fabs(n.xi), std::fabs(n.eta)))) {
      std::swap(n.A, n.B);
      std::swap(n.xi, n.eta);
    }
    // 2: B <= C, and |eta| <= |zeta| when B = C.
    if (gt(n.B, n.C) || (eq(n.B, n.C) && gt(std::fabs(n.eta), std::fabs(n.zeta)))) {
      std::swap(n.B, n.C);
      std::swap(n.eta, n.zeta);
      continue;
    }
    // 3 and 4: all three products positive, or none positive.
    int positive = 0, zero = 0;
    for (float x : {n.xi, n.eta, n.zeta}) {
      if (gt(x, 0.0f)) ++positive;
      else if (!lt(x, 0.0f)) ++zero;
    }
    if (positive == 3 || (zero == 0 && positive == 1)) {
      n.xi = std::fabs(n.xi);
      n.eta = std::fabs(n.eta);
      n.zeta = std::fabs(n.zeta);
    } else {
      n.xi = -std::fabs(n.xi);
      n.eta = -std::fabs(n.eta);
      n.zeta = -std::fabs(n.zeta);
    }
    // 5: |xi| <= B.
    if (gt(std::fabs(n.xi), n.B) || (eq(n.xi, n.B) && lt(2.0f * n.eta, n.zeta)) ||
        (eq(n.xi, -n.B) && lt(n.zeta, 0.0f))) {
      const float s = signOf(n.xi);
      n.C = n.B + n.C - s * n.xi;
      n.eta = n.eta - s * n.zeta;
      n.xi = n.xi - 2.0f * s * n.B;
      continue;
    }
    // 6: |eta| <= A.
    if (gt(std::fabs(n.eta), n.A) || (eq(n.eta, n.A) && lt(2.0f * n.xi, n.zeta)) ||
        (eq(n.eta, -n.A) && lt(n.zeta, 0.0f))) {
      const float s = signOf(n.eta);
      n.C = n.A + n.C - s * n.eta;
      n.xi = n.xi - s * n.zeta;
      n.eta = n.eta - 2.0f * s * n.A;
      continue;
    }
    // 7: |zeta| <= A.
    if (gt(std::fabs(n.zeta), n.A) || (eq(n.zeta, n.A) && lt(2.0f * n.xi, n.eta)) ||
        (eq(n.zeta, -n.A) && lt(n.eta, 0.0f))) {
      const float s = signOf(n.zeta);
      n.B = n.A + n.B - s * n.zeta;
      n.xi = n.xi - s * n.eta;
      n.zeta = n.zeta - 2.0f * s * n.A;
      continue;
    }
    // 8: the space diagonal a + b + c is not shorter than c.
    const float sum = n.xi + n.eta + n.zeta + n.A + n.B;
    if (lt(sum, 0.0f) || (eq(sum, 0.0f) && gt(2.0f * (n.A + n.eta) + n.zeta, 0.0f))) {
      n.C = n.A + n.B + n.C + n.xi + n.eta + n.zeta;
      n.xi = 2.0f * n.B + n.xi + n.zeta;
      n.eta = 2.0f * n.A + n.eta + n.zeta;
      continue;
    }
    return true;
  }
  return false;
}

// The reduced cell and its volume as the report of reduceCell gives them.
struct ReportedReduction {
  CellParameters cell;
  float volume = 0.0f;
  bool parsed = false;
  bool searchGaveUp = false;  // the report carries the "Impossible data" warning
};

ReportedReduction runReduceCell(const CellParameters& input) {
  std::istringstream keyboard;
  std::ostringstream console, longOutput, condensed;
  {
    ReportStreams streams(keyboard, console);
    streams.attachLongOutput(longOutput);
    streams.attachCondensed(condensed);
    CellParameters cell = input;
    reduceCell(streams, cell);
    streams.closeAll();
  }
  ReportedReduction r;
  r.searchGaveUp = longOutput.str().find(".... WARNING Impossible data.....") != std::string::npos;
  std::istringstream text(longOutput.str());
  std::string line;
  while (std::getline(text, line) && line.rfind("       *** Reduced cell", 0) != 0) {
  }
  std::string edges, angles, blank, volume;
  std::getline(text, edges);
  std::getline(text, angles);
  std::getline(text, blank);
  std::getline(text, volume);
  CellParameters& c = r.cell;
  const size_t equals = volume.find('=');
  r.parsed = std::sscanf(edges.c_str(), " A=%f B=%f C=%f", &c.a, &c.b, &c.c) == 3 &&
             std::sscanf(angles.c_str(), " ALFA=%f BETA=%f GAMMA=%f", &c.alpha, &c.beta,
                         &c.gamma) == 3 &&
             equals != std::string::npos &&
             std::sscanf(volume.c_str() + equals + 1, "%f", &r.volume) == 1;
  return r;
}

Basis basis(Vector a, Vector b, Vector c) { return {{a, b, c}}; }

// A conventional cell a, b, c, alpha, beta, gamma as vectors (a along x, b in the xy plane).
Basis conventionalBasis(float a, float b, float c, float alpha, float beta, float gamma) {
  const float toRadians = 1.0f / degreesPerRadian;
  const float ca = std::cos(alpha * toRadians), cb = std::cos(beta * toRadians);
  const float cg = std::cos(gamma * toRadians), sg = std::sin(gamma * toRadians);
  const float cx = c * cb;
  const float cy = c * (ca - cb * cg) / sg;
  const float cz = std::sqrt(c * c - cx * cx - cy * cy);
  return basis({a, 0.0f, 0.0f}, {b * cg, b * sg, 0.0f}, {cx, cy, cz});
}

// A primitive basis of a centred lattice: the rows of m (in halves, thirds...
// of the conventional axes) divided by the denominator.
Basis centredBasis(const Basis& conventional, const IntMatrix& m, float denominator) {
  Basis b = transformed(conventional, m);
  for (Vector& v : b.axis) {
    v.x /= denominator;
    v.y /= denominator;
    v.z /= denominator;
  }
  return b;
}

struct Lattice {
  const char* name;
  Basis basis;
};

std::vector<Lattice> textbookLattices() {
  const IntMatrix faceCentred = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
  const IntMatrix bodyCentred = {{-1, 1, 1}, {1, -1, 1}, {1, 1, -1}};
  const IntMatrix rhombohedral = {{2, 1, 1}, {-1, 1, 1}, {-1, -2, 1}};
  const IntMatrix cCentred = {{1, -1, 0}, {1, 1, 0}, {0, 0, 2}};
  return {
      {"cF a=5", centredBasis(conventionalBasis(5, 5, 5, 90, 90, 90), faceCentred, 2)},
      {"tI a=4 c=9", centredBasis(conventionalBasis(4, 4, 9, 90, 90, 90), bodyCentred, 2)},
      {"cI a=6", centredBasis(conventionalBasis(6, 6, 6, 90, 90, 90), bodyCentred, 2)},
      {"hR a=5 c=14", centredBasis(conventionalBasis(5, 5, 14, 90, 90, 120), rhombohedral, 3)},
      {"hR a=9 c=6", centredBasis(conventionalBasis(9, 9, 6, 90, 90, 120), rhombohedral, 3)},
      {"mC a=6 b=8 c=7 beta=110",
       centredBasis(conventionalBasis(6, 8, 7, 90, 110, 90), cCentred, 2)},
      {"oF 4 6 9", centredBasis(conventionalBasis(4, 6, 9, 90, 90, 90), faceCentred, 2)},
      {"hP a=3.9 c=12", conventionalBasis(3.9f, 3.9f, 12, 90, 90, 120)},
      {"oP 5 6 7", conventionalBasis(5, 6, 7, 90, 90, 90)},
      {"aP acute", conventionalBasis(5.1f, 7.3f, 9.2f, 101, 95, 87)},
      {"aP obtuse", conventionalBasis(4.2f, 9.9f, 15.6f, 110, 120, 100)},
      {"aP near 60", conventionalBasis(8.0f, 8.1f, 8.2f, 60, 60.5f, 61)},
  };
}

// Unimodular changes of basis that take a reduced cell far from reduced.
struct Setting {
  const char* name;
  IntMatrix m;
};

const Setting settings[] = {
    {"as built", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"a+b", {{1, 1, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"a, a+b, a+b+c", {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}}},
    {"a+2b, b, a+c", {{1, 2, 0}, {0, 1, 0}, {1, 0, 1}}},
    {"2a+b, a+b, b+c", {{2, 1, 0}, {1, 1, 0}, {0, 1, 1}}},
    {"mixed signs", {{1, -2, 1}, {0, 1, -1}, {1, -1, 1}}},
    {"swapped, c reversed", {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
    {"3a+b+c, 2a+b+c, a+c", {{3, 1, 1}, {2, 1, 1}, {1, 0, 1}}},
};

constexpr float tolerance = 0.05f;  // Å², as the program compares

// The reference itself on forms known from the tables: cF a=5 is
// A=B=C=12.5 with xi=eta=zeta=12.5, cI a=6 is A=B=C=27 with xi=eta=zeta=-18,
// and a reduced orthorhombic cell stays as it is.
TEST(NiggliReference, ReferenceGivesTheTextbookForms) {
  struct Case {
    Basis basis;
    NiggliForm expected;
  };
  const IntMatrix faceCentred = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
  const IntMatrix bodyCentred = {{-1, 1, 1}, {1, -1, 1}, {1, 1, -1}};
  const IntMatrix skew = {{3, 1, 1}, {2, 1, 1}, {1, 0, 1}};
  const Case cases[] = {
      {centredBasis(conventionalBasis(5, 5, 5, 90, 90, 90), faceCentred, 2),
       {12.5f, 12.5f, 12.5f, 12.5f, 12.5f, 12.5f}},
      {transformed(centredBasis(conventionalBasis(6, 6, 6, 90, 90, 90), bodyCentred, 2), skew),
       {27.0f, 27.0f, 27.0f, -18.0f, -18.0f, -18.0f}},
      {transformed(conventionalBasis(7, 5, 6, 90, 90, 90), skew), {25, 36, 49, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    NiggliForm n = niggliFormOf(cellOf(c.basis));
    ASSERT_TRUE(niggliReduce(n, 1.0e-4f));
    EXPECT_NEAR(n.A, c.expected.A, 1.0e-3f);
    EXPECT_NEAR(n.B, c.expected.B, 1.0e-3f);
    EXPECT_NEAR(n.C, c.expected.C, 1.0e-3f);
    EXPECT_NEAR(n.xi, c.expected.xi, 1.0e-3f);
    EXPECT_NEAR(n.eta, c.expected.eta, 1.0e-3f);
    EXPECT_NEAR(n.zeta, c.expected.zeta, 1.0e-3f);
  }
}

// Inputs the program's reduction does not reduce by design. Its search tries
// only matrices with entries up to 3 and diagonal 1, 2 or -2, and its retry
// replaces c by a + b + c, which only lengthens c when the scalar products
// are positive. For these two inputs no tried matrix gives a reduced metric
// and the retries only grow c, so the report shows the "Impossible data"
// warning and a cell of the right volume that is not the reduced one.
bool beyondTheSearch(const std::string& lattice, const std::string& setting) {
  return (lattice == "aP obtuse" && setting == "mixed signs") ||
         (lattice == "aP near 60" && setting == "2a+b, a+b, b+c");
}

TEST(NiggliReference, ReducedCellAgreesWithTheNiggliCell) {
  for (const Lattice& lattice : textbookLattices()) {
    const float volume = basisVolume(lattice.basis);
    for (const Setting& setting : settings) {
      SCOPED_TRACE(std::string(lattice.name) + ", " + setting.name);
      ASSERT_EQ(std::abs(determinant(setting.m)), 1);
      const CellParameters input = cellOf(transformed(lattice.basis, setting.m));

      NiggliForm expected = niggliFormOf(input);
      const float eps = 1.0e-5f * std::cbrt(volume * volume);
      ASSERT_TRUE(niggliReduce(expected, eps));
      ASSERT_NEAR(formVolume(expected), volume, 0.001f * volume);

      const ReportedReduction reported = runReduceCell(input);
      ASSERT_TRUE(reported.parsed);
      EXPECT_NEAR(reported.volume, volume, 0.001f * volume);
      const bool beyond = beyondTheSearch(lattice.name, setting.name);
      EXPECT_EQ(reported.searchGaveUp, beyond);
      if (beyond) continue;
      const NiggliForm got = niggliFormOf(reported.cell);
      EXPECT_NEAR(formVolume(got), volume, 0.001f * volume);
      EXPECT_NEAR(got.A, expected.A, tolerance);
      EXPECT_NEAR(got.B, expected.B, tolerance);
      EXPECT_NEAR(got.C, expected.C, tolerance);
      EXPECT_NEAR(std::fabs(got.xi / 2.0f), std::fabs(expected.xi / 2.0f), tolerance);
      EXPECT_NEAR(std::fabs(got.eta / 2.0f), std::fabs(expected.eta / 2.0f), tolerance);
      EXPECT_NEAR(std::fabs(got.zeta / 2.0f), std::fabs(expected.zeta / 2.0f), tolerance);
    }
  }
}

}  // namespace
}  // namespace kavri
