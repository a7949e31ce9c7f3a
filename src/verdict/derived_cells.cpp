// Cells derived from a candidate's lattice: index-2 supercells and same-volume neighbours, refined as candidates.
#include "verdict/derived_cells.h"

#include <cmath>
#include <string>

#include "verdict/ranking.h"
#include "verdict/reduced_cell.h"

namespace kavri::verdict {
namespace {

using Parity = std::array<int, 3>;

std::vector<Parity> nonzeroParities() {
  std::vector<Parity> parities;
  for (int bits = 1; bits < 8; ++bits) parities.push_back({bits & 1, (bits >> 1) & 1, (bits >> 2) & 1});
  return parities;
}

int firstOdd(const Parity& p) { return p[0] == 1 ? 0 : p[1] == 1 ? 1 : 2; }

// Basis (rows, in the old basis) of the sublattice of the points n with f·n
// even: 2e_i for the first i with f_i odd, e_j + f_j e_i for the others.
Matrix3 sublatticeBasis(const Parity& f) {
  const int i = firstOdd(f);
  Matrix3 m{};
  for (int j = 0; j < 3; ++j) {
    if (j == i) {
      m[j][i] = 2.0;
    } else {
      m[j][j] = 1.0;
      m[j][i] = f[j];
    }
  }
  return m;
}

// Basis of the superlattice L + v/2: v/2 in place of e_i, i the first odd
// entry of v (2·(v/2) less the other e_j gives e_i back).
Matrix3 superlatticeBasis(const Parity& v) {
  const int i = firstOdd(v);
  Matrix3 m = identityMatrix();
  for (int k = 0; k < 3; ++k) m[i][k] = v[k] / 2.0;
  return m;
}

// A derived cell that is the lattice itself, or one already derived, comes
// out of exact arithmetic with the same metric; a pseudo-symmetric
// neighbour (a ≈ 2c) can agree with it to 0.5 % and must not be dropped.
constexpr double exactlyTheSame = 1e-6;

bool isUnimodularInteger(const Matrix3& m) {
  for (const Vector3& row : m) {
    for (double x : row) {
      if (std::abs(x - std::round(x)) > 1e-9) return false;
    }
  }
  return std::abs(std::abs(determinant(m)) - 1.0) < 1e-9;
}

void addIfNew(std::vector<UnitCell>& cells, const UnitCell& original, const Matrix3& metric, const Matrix3& m) {
  const Matrix3 derivedMetric = transformMetric(metric, m);
  if (!isPositiveDefinite(derivedMetric)) return;
  const UnitCell reduced = reducedPrimitiveCell(cellOf(derivedMetric), Centring::P);
  if (sameLattice(reduced, original, exactlyTheSame)) return;
  for (const UnitCell& c : cells) {
    if (sameLattice(reduced, c, exactlyTheSame)) return;
  }
  cells.push_back(reduced);
}

int indexedAmongFirst(const std::vector<LineMatch>& matches, int lines) {
  int indexed = 0;
  for (int i = 0; i < lines && i < static_cast<int>(matches.size()); ++i) indexed += matches[i].indexed ? 1 : 0;
  return indexed;
}

// Before it is refined, a derived cell on its parent's scale must index as
// many of the first N lines as the parent does in its final window: its
// metric is the parent's own, so a true neighbour fits from the start, and
// most of the fifty neighbours of a lattice index far fewer.
bool indexesAsManyAsItsParent(const ObservedData& data, const UnitCell& cell, const Candidate& parent,
                              const FitSettings& fit) {
  if (parent.fit.calculated.empty()) return false;
  const std::vector<CalculatedLine> calculated =
      calculatedLines(reciprocalMetricOf(cell), Centring::P, parent.fit.calculated.back().q);
  if (calculated.empty()) return false;
  const std::vector<LineMatch> matches = indexLines(data, calculated, parent.fit.scale(), fit.finalWindow);
  const int lines = parent.merit.lines;
  return indexedAmongFirst(matches, lines) >= lines - parent.merit.unindexedInFirst;
}

}  // namespace

std::vector<UnitCell> derivedCellsOf(const UnitCell& reducedPrimitive) {
  std::vector<UnitCell> cells;
  const Matrix3 metric = metricOf(reducedPrimitive);
  const std::vector<Parity> parities = nonzeroParities();
  for (const Parity& f : parities) addIfNew(cells, reducedPrimitive, metric, sublatticeBasis(f));
  for (const Parity& v : parities) {
    const Matrix3 up = superlatticeBasis(v);
    for (const Parity& f : parities) {
      const Matrix3 m = multiply(sublatticeBasis(f), up);
      if (isUnimodularInteger(m)) continue;  // back to the lattice itself
      addIfNew(cells, reducedPrimitive, metric, m);
    }
  }
  return cells;
}

std::vector<Candidate> derivedCandidates(const ObservedData& data, const std::vector<Candidate>& ranked,
                                         const VerdictSettings& settings) {
  std::vector<Candidate> derived;
  int parents = 0;
  for (const Candidate& parent : ranked) {
    if (parents == leadingCandidatesToDerive) break;
    if (parent.shortestTranslation < shortestPlausibleTranslation) continue;
    ++parents;
    const double parentEvidence = evidenceOf(parent);
    CandidateOrigin origin = parent.origin;
    origin.pass = "derived cell";
    origin.passDescription = "a cell derived from the candidate of rank " + std::to_string(parent.rank) +
                             " (" + origin.passDescription + ")";
    for (const UnitCell& cell : derivedCellsOf(parent.reducedCell)) {
      if (!indexesAsManyAsItsParent(data, cell, parent, settings.fit)) continue;
      for (Candidate& c : candidatesOfCell(data, cell, parent.fit.zero, origin, settings)) {
        if (evidenceOf(c) > parentEvidence) derived.push_back(std::move(c));
      }
    }
  }
  return derived;
}

}  // namespace kavri::verdict
