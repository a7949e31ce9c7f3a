// Candidate conventional cells of every lattice type a reduced cell may have, built from
// its twofold axes.
#include "verdict/conventional_bases.h"

#include <algorithm>
#include <optional>

#include "verdict/centring_translations.h"
#include "verdict/monoclinic_setting.h"

namespace kavri::verdict {
namespace {

// Right-handed by the sign of c, which no centring of a standard setting notices.
IntegerMatrix3 rightHanded(IntegerMatrix3 basis) {
  if (determinant(basis) < 0) basis[2] = negated(basis[2]);
  return basis;
}

// Three twofold axes are the axes of an orthogonal frame when their rotations commute
// and the product of two is the third: the group 222 of the lattice.
bool formOrthogonalFrame(const IntegerMatrix3& r1, const IntegerMatrix3& r2, const IntegerMatrix3& r3) {
  const IntegerMatrix3 product = multiply(r1, r2);
  return product == multiply(r2, r1) && product == r3 && multiply(r1, r3) == multiply(r3, r1);
}

// Two twofold axes at 60° or 120° to each other: their product is a rotation of order 3
// about the axis perpendicular to both.
bool formThreefold(const IntegerMatrix3& r1, const IntegerMatrix3& r2) {
  const IntegerMatrix3 product = multiply(r1, r2);
  const IntegerMatrix3 square = multiply(product, product);
  return product != integerIdentity() && square != integerIdentity() &&
         multiply(square, product) == integerIdentity();
}

class CandidateList {
 public:
  explicit CandidateList(const Matrix3& metric) : metric_(metric) {}
  void add(BravaisType type, const IntegerMatrix3& basis) { candidates_.push_back({type, basis}); }
  double lengthSquared(const IntegerVector3& row) const { return metricDot(metric_, row, row); }
  const Matrix3& metric() const { return metric_; }
  std::vector<ConventionalBasis> release() { return std::move(candidates_); }

 private:
  Matrix3 metric_;
  std::vector<ConventionalBasis> candidates_;
};

// The three rows sorted by length.
IntegerMatrix3 byLength(IntegerMatrix3 rows, const CandidateList& list) {
  std::sort(rows.begin(), rows.end(), [&](const IntegerVector3& x, const IntegerVector3& y) {
    return list.lengthSquared(x) < list.lengthSquared(y);
  });
  return rows;
}

void addCubic(const IntegerMatrix3& frame, CandidateList& list) {
  const std::optional<Centring> centring = centringOfBasis(rightHanded(frame));
  if (centring == Centring::P) list.add(BravaisType::cP, rightHanded(frame));
  if (centring == Centring::I) list.add(BravaisType::cI, rightHanded(frame));
  if (centring == Centring::F) list.add(BravaisType::cF, rightHanded(frame));
}

// Each of the three axes may be the fourfold one. A C-centred tetragonal cell is a
// primitive one of half the volume, and an F-centred one an I-centred one: those come
// from the frame turned by 45°.
void addTetragonal(const IntegerMatrix3& frame, CandidateList& list) {
  for (int unique = 0; unique < 3; ++unique) {
    const IntegerMatrix3 basis = rightHanded({frame[(unique + 1) % 3], frame[(unique + 2) % 3], frame[unique]});
    const std::optional<Centring> centring = centringOfBasis(basis);
    if (centring == Centring::P) list.add(BravaisType::tP, basis);
    if (centring == Centring::I) list.add(BravaisType::tI, basis);
  }
}

// oP, oI and oF with a ≤ b ≤ c; oC with the centred face as ab and a ≤ b.
void addOrthorhombic(const IntegerMatrix3& frame, CandidateList& list) {
  const std::optional<Centring> centring = centringOfBasis(rightHanded(frame));
  if (!centring) return;
  int unique = -1;  // the axis not in the centred face
  switch (*centring) {
    case Centring::P:
      list.add(BravaisType::oP, rightHanded(byLength(frame, list)));
      return;
    case Centring::I:
      list.add(BravaisType::oI, rightHanded(byLength(frame, list)));
      return;
    case Centring::F:
      list.add(BravaisType::oF, rightHanded(byLength(frame, list)));
      return;
    case Centring::A:
      unique = 0;
      break;
    case Centring::B:
      unique = 1;
      break;
    case Centring::C:
      unique = 2;
      break;
    default:
      return;
  }
  IntegerVector3 a = frame[(unique + 1) % 3], b = frame[(unique + 2) % 3];
  if (list.lengthSquared(a) > list.lengthSquared(b)) std::swap(a, b);
  list.add(BravaisType::oC, rightHanded({a, b, frame[unique]}));
}

void addFromOrthogonalFrames(const std::vector<TwofoldAxis>& axes, CandidateList& list) {
  std::vector<IntegerMatrix3> rotations;
  for (const TwofoldAxis& axis : axes) rotations.push_back(rotationOf(axis));
  const std::size_t n = axes.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      for (std::size_t k = j + 1; k < n; ++k) {
        if (!formOrthogonalFrame(rotations[i], rotations[j], rotations[k])) continue;
        const IntegerMatrix3 frame{axes[i].row, axes[j].row, axes[k].row};
        addCubic(frame, list);
        addTetragonal(frame, list);
        addOrthorhombic(frame, list);
      }
    }
  }
}

// a and b along two twofold axes at 120°, c along the zone of their planes (the sixfold
// or threefold axis). One lattice point per cell is hP; three, in the obverse setting
// after a half turn about c if need be, hR.
void addFromThreefoldPairs(const std::vector<TwofoldAxis>& axes, CandidateList& list) {
  const std::size_t n = axes.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (!formThreefold(rotationOf(axes[i]), rotationOf(axes[j]))) continue;
      const IntegerVector3 a = axes[i].row;
      IntegerVector3 b = axes[j].row;
      if (metricDot(list.metric(), a, b) > 0.0) b = negated(b);
      const IntegerVector3 c = primitiveRow(cross(axes[i].planeNormal, axes[j].planeNormal));
      IntegerMatrix3 basis = rightHanded({a, b, c});
      const int points = determinant(basis);
      if (points == 1) list.add(BravaisType::hP, basis);
      if (points != 3) continue;
      if (centringOfBasis(basis) != Centring::R) basis = {negated(basis[0]), negated(basis[1]), basis[2]};
      if (centringOfBasis(basis) == Centring::R) list.add(BravaisType::hR, basis);
    }
  }
}

void addMonoclinic(const std::vector<TwofoldAxis>& axes, CandidateList& list) {
  for (const TwofoldAxis& axis : axes) {
    const std::optional<IntegerMatrix3> basis = monoclinicBasis(list.metric(), axis);
    if (!basis) continue;
    list.add(determinant(*basis) == 1 ? BravaisType::mP : BravaisType::mC, *basis);
  }
}

}  // namespace

std::vector<ConventionalBasis> conventionalBases(const Matrix3& reducedMetric, const std::vector<TwofoldAxis>& axes) {
  CandidateList list(reducedMetric);
  addFromOrthogonalFrames(axes, list);
  addFromThreefoldPairs(axes, list);
  addMonoclinic(axes, list);
  return list.release();
}

}  // namespace kavri::verdict
