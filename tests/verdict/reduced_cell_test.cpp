// Whether two reduced cells are one lattice, across the boundaries of the reduced forms.
#include "verdict/reduced_cell.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavri::verdict {
namespace {

TEST(SameLattice, ByVolumeAndShortestVectors) {
  struct Case {
    const char* name;
    UnitCell x, y;
    bool same;
  };
  // Angles alone cannot decide: 60, 60, 60 and about 90, 120, 120 with equal edges both give a
  // volume of a³/√2, near 40.0. Edges alone cannot either: with all edges 4.0 the volumes are 64
  // at 90° and about 45.3 at 60°.
  const Case cases[] = {
      {"the face-centred cubic lattice of silicon in its two reduced forms",
       {3.84038, 3.84038, 3.84038, 60, 60, 60}, {3.83999, 3.83999, 3.83999, 90.0122, 119.9930, 119.9930}, true},
      {"a monoclinic cell and its twin a hair across 90 degrees",
       {5.1, 5.2, 5.3, 90, 99.2, 90}, {5.1, 5.2, 5.3, 89.9, 99.2, 90.05}, true},
      {"the same lattice refined a little differently", {5.1462, 5.2082, 5.3155, 90, 99.249, 90},
       {5.1470, 5.2079, 5.3160, 90, 99.25, 90}, true},
      {"same edges, another angle", {5.1, 5.2, 5.3, 90, 99.2, 90}, {5.1, 5.2, 5.3, 90, 104.0, 90}, false},
      {"a doubled axis", {3.0, 4.0, 5.0, 90, 90, 90}, {3.0, 4.0, 10.0, 90, 90, 90}, false},
      {"edges alike, volumes not", {4.0, 4.0, 4.0, 90, 90, 90}, {4.0, 4.0, 4.0, 60, 60, 60}, false},
  };
  for (const Case& c : cases) {
    // Both orders are checked, since the answer must not depend on which cell is given first.
    EXPECT_EQ(sameLattice(c.x, c.y), c.same) << c.name;
    EXPECT_EQ(sameLattice(c.y, c.x), c.same) << c.name;
  }
}

TEST(ReducedPrimitiveCell, OfCentredConventionalCells) {
  // Silicon's cF cell reduces to the 60° rhombohedron; rutile's tP stays as it is.
  const UnitCell fcc = reducedPrimitiveCell({5.431, 5.431, 5.431, 90, 90, 90}, Centring::F);
  // The primitive edge is half a face diagonal, 5.431/√2, about 3.840.
  EXPECT_NEAR(fcc.a, 5.431 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(fcc.alpha, 60.0, 1e-9);
  const UnitCell tp = reducedPrimitiveCell({4.5937, 4.5937, 2.9587, 90, 90, 90}, Centring::P);
  // Reduction sorts the edges by length, so the short c of 2.9587 becomes a.
  EXPECT_NEAR(tp.a, 2.9587, 1e-9);
  // A primitive cell keeps its volume through the reduction, which only changes the basis.
  EXPECT_NEAR(volumeOf(tp), 4.5937 * 4.5937 * 2.9587, 1e-9);
}

}  // namespace
}  // namespace kavri::verdict
