// From a cell the search announced to refined candidate lattices.
#include "verdict/candidate_builder.h"

#include <algorithm>

#include "core/crystal_system.h"
#include "verdict/lattice_classification.h"
#include "verdict/ranking.h"
#include "verdict/reduced_cell.h"

namespace kavri::verdict {
namespace {

// Rhombohedral never comes out of this mapping. Such a lattice arrives as a hexagonal cell, and
// becomes hR only when centringsToTry offers R and the lines bear it out.
LatticeSystem latticeSystemOfSearch(int crystalSystem) {
  switch (crystalSystem) {
    case cubic:
      return LatticeSystem::cubic;
    case tetragonal:
      return LatticeSystem::tetragonal;
    case orthorhombic:
      return LatticeSystem::orthorhombic;
    case hexagonal:
      return LatticeSystem::hexagonal;
    case monoclinic:
      return LatticeSystem::monoclinic;
    default:
      return LatticeSystem::triclinic;
  }
}

// The centrings a cell of the system can hide, most lattice points first.
std::vector<Centring> centringsToTry(LatticeSystem system) {
  switch (system) {
    case LatticeSystem::cubic:
      return {Centring::F, Centring::I};
    case LatticeSystem::tetragonal:
      return {Centring::I};
    case LatticeSystem::hexagonal:
      return {Centring::R};
    case LatticeSystem::orthorhombic:
      // F has to stand before C, A and B. Its reflections, with h, k and l all even or all odd,
      // also satisfy each of those three conditions, so an F lattice would be taken for C if C
      // were tried first.
      return {Centring::F, Centring::I, Centring::C, Centring::A, Centring::B};
    case LatticeSystem::monoclinic:
      // B is left out because the unique axis is b: a B centring there only describes a smaller
      // primitive monoclinic cell.
      return {Centring::C, Centring::A, Centring::I};
    // An empty list makes centringShownByLines settle on P.
    default:
      return {};
  }
}

int indexedCount(const std::vector<LineMatch>& matches) {
  return static_cast<int>(std::count_if(matches.begin(), matches.end(), [](const LineMatch& m) { return m.indexed; }));
}

// The centring that keeps every line the primitive cell indexes, or P.
Centring centringShownByLines(const ObservedData& data, const LatticeFit& primitive, const FitSettings& settings) {
  const int primitiveCount = indexedCount(primitive.matches);
  // Without this return, zero lines indexed would count as "no line lost", and the first centring
  // on the list would win on no evidence.
  if (primitiveCount == 0) return Centring::P;
  // The last calculated line of the primitive fit bounds the centred lists, so this relies on that
  // list running upward in Q.
  const double qLimit = primitive.calculated.empty() ? 0.0 : primitive.calculated.back().q;
  for (Centring centring : centringsToTry(primitive.system)) {
    // The metric and scale of the primitive fit are used again without a new refinement. Only the
    // set of allowed reflections changes, so a lost line is due to the centring alone.
    const std::vector<CalculatedLine> allowed = calculatedLines(primitive.reciprocalMetric, centring, qLimit);
    if (allowed.empty()) continue;
    const std::vector<LineMatch> matches = indexLines(data, allowed, primitive.scale(), settings.finalWindow);
    if (indexedCount(matches) >= primitiveCount) return centring;
  }
  return Centring::P;
}

// Refines the start cell under the constraints of the type, then takes the merit, reduced cell and
// flags from the refined result, not from the start. The fit must therefore come first. The
// centring has to be the one the start cell is described in, because the reduction to a primitive
// cell uses it too.
Candidate candidateOf(const ObservedData& data, BravaisType type, Centring centring, const UnitCell& start,
                      const ScaleCorrection& startScale, const CandidateOrigin& origin,
                      const VerdictSettings& settings) {
  // Works on a copy, so the starting zero and displacement of one candidate do not carry over to
  // the next.
  FitSettings fitSettings = settings.fit;
  fitSettings.refineZero = settings.refineZero;
  fitSettings.startZero = startScale.zero;
  fitSettings.startDisplacement = startScale.displacement;
  Candidate candidate;
  candidate.lattice = type;
  candidate.origin = origin;
  candidate.fit = fitLattice(data, latticeSystemOf(type), centring, start, fitSettings);
  candidate.merit = meritFiguresOf(data, candidate.fit);
  candidate.reducedCell = reducedPrimitiveCell(candidate.fit.cell, centring);
  // The shortest edge of a Niggli-reduced cell is the shortest translation of the lattice, which
  // the conventional edges can miss. A body-centred cubic cell with a = 2.2 Å has half its body
  // diagonal, about 1.91 Å, as shortest translation and is flagged although its edge is above 2.0.
  candidate.shortestTranslation = std::min({candidate.reducedCell.a, candidate.reducedCell.b, candidate.reducedCell.c});
  if (candidate.fit.status == LatticeFit::Status::notRefined) candidate.flags.push_back("not refined");
  if (candidate.fit.status == LatticeFit::Status::refinedWithoutZero) candidate.flags.push_back("zero not refined");
  // The confidence step finds this flag by its exact text, so the wording must change in both
  // places or in neither.
  if (candidate.shortestTranslation < shortestPlausibleTranslation) candidate.flags.push_back("implausible");
  return candidate;
}

}  // namespace

// Writes the form as a symmetric matrix, scales it to the reciprocal metric and inverts that to
// get the direct cell. Off-diagonal elements are half the mixed coefficients, because hᵀ G* h
// counts each of them twice.
UnitCell cellOfSearchForm(const AnnouncedSolution& solution, double wavelength) {
  const QuadraticForm& f = solution.form;
  const double a11 = f.A11, a22 = f.A22, a33 = f.A33, a13 = f.A13, a12 = f.A12, a23 = f.A23;
  Matrix3 form{};
  switch (solution.crystalSystem) {
    case tetragonal:
      // With a and b equal, the search's second coefficient belongs to the c axis, here and in the
      // hexagonal case.
      form = {{{a11, 0, 0}, {0, a11, 0}, {0, 0, a22}}};
      break;
    case hexagonal:
      // The halves give the mixed term hk the full coefficient A11, as in A11(h² + hk + k²) + A22
      // l².
      form = {{{a11, a11 / 2.0, 0}, {a11 / 2.0, a11, 0}, {0, 0, a22}}};
      break;
    case orthorhombic:
      form = {{{a11, 0, 0}, {0, a22, 0}, {0, 0, a33}}};
      break;
    case monoclinic:
      form = {{{a11, 0, a13 / 2.0}, {0, a22, 0}, {a13 / 2.0, 0, a33}}};
      break;
    case triclinic:
      form = {{{a11, a12 / 2.0, a13 / 2.0}, {a12 / 2.0, a22, a23 / 2.0}, {a13 / 2.0, a23 / 2.0, a33}}};
      break;
    default:
      form = {{{a11, 0, 0}, {0, a11, 0}, {0, 0, a11}}};
      break;
  }
  // From sin²θ = λ²Q/4. With λ = 1.6 Å the factor is 4 / 2.56 = 1.5625, so a cubic A11 of 0.01
  // becomes 0.015625 Å⁻² and a = 8 Å.
  const double scale = 4.0 / (wavelength * wavelength);
  Matrix3 reciprocal{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) reciprocal[i][j] = form[i][j] * scale;
  }
  // cellOf needs a positive definite metric. The cell returned here has zero edges, which
  // candidatesOf recognises as no cell.
  if (!isPositiveDefinite(reciprocal)) return UnitCell{};
  return cellOf(inverse(reciprocal));
}

BravaisType bravaisTypeOf(LatticeSystem system, Centring centring) {
  const bool primitive = centring == Centring::P;
  switch (system) {
    case LatticeSystem::cubic:
      return primitive ? BravaisType::cP : centring == Centring::I ? BravaisType::cI : BravaisType::cF;
    case LatticeSystem::tetragonal:
      return primitive ? BravaisType::tP : BravaisType::tI;
    case LatticeSystem::hexagonal:
      return primitive ? BravaisType::hP : BravaisType::hR;
    case LatticeSystem::rhombohedral:
      return BravaisType::hR;
    case LatticeSystem::orthorhombic:
      if (primitive) return BravaisType::oP;
      if (centring == Centring::I) return BravaisType::oI;
      return centring == Centring::F ? BravaisType::oF : BravaisType::oC;
    case LatticeSystem::monoclinic:
      return primitive ? BravaisType::mP : BravaisType::mC;
    default:
      return BravaisType::aP;
  }
}

std::vector<Candidate> candidatesOf(const ObservedData& data, const AnnouncedSolution& solution,
                                    const CandidateOrigin& origin, const VerdictSettings& settings) {
  std::vector<Candidate> candidates;
  const UnitCell searchCell = cellOfSearchForm(solution, data.wavelength);
  // Written as a negated comparison so that a NaN edge is turned away as well as a zero one.
  if (!(searchCell.a > 0.0)) return candidates;
  const LatticeSystem searchSystem = latticeSystemOfSearch(solution.crystalSystem);

  FitSettings primitiveSettings = settings.fit;
  primitiveSettings.refineZero = settings.refineZero;
  // A pass that corrected the lines found the cell of the corrected data:
  // on the observed scale its zero is the correction.
  primitiveSettings.startZero = origin.zeroCorrection;
  // Fitted as primitive first, so that no reflection is ruled out before the lines have been asked
  // about the centring.
  const LatticeFit primitive = fitLattice(data, searchSystem, Centring::P, searchCell, primitiveSettings);
  const Centring centring = centringShownByLines(data, primitive, settings.fit);
  const BravaisType searchType = bravaisTypeOf(searchSystem, centring);

  // The lattice in its standard setting: the highest symmetry the metric
  // has, and the search's own lattice beside it when that is lower. Each
  // starts from the primitive fit's whole scale correction, displacement
  // included: its zero alone may lie far from the lines' actual shift.
  const std::vector<LatticeMatch> matches = classifyLattice(primitive.cell, centring, settings.latticeTolerance);
  // With no lattice recognised, the search's system and axes are kept and refined as they came.
  if (matches.empty()) {
    candidates.push_back(candidateOf(data, searchType, centring, primitive.cell, primitive.scale(), origin, settings));
    return candidates;
  }
  // Relies on classifyLattice putting the highest symmetry first.
  const LatticeMatch& best = matches.front();
  candidates.push_back(candidateOf(data, best.type, best.centring, best.conventional, primitive.scale(), origin, settings));
  // Both readings are the same lattice, and a second candidate would only repeat the first.
  if (best.type == searchType) return candidates;
  // A match of the search's own type is preferred to the raw primitive fit because it brings the
  // conventional cell and the centring that goes with it.
  const auto own = std::find_if(matches.begin(), matches.end(), [&](const LatticeMatch& m) { return m.type == searchType; });
  if (own != matches.end()) {
    candidates.push_back(candidateOf(data, own->type, own->centring, own->conventional, primitive.scale(), origin, settings));
  } else {
    candidates.push_back(candidateOf(data, searchType, centring, primitive.cell, primitive.scale(), origin, settings));
  }
  return candidates;
}

std::vector<Candidate> candidatesOfCell(const ObservedData& data, const UnitCell& primitiveCell, double startZero,
                                        const CandidateOrigin& origin, const VerdictSettings& settings) {
  std::vector<Candidate> candidates;
  if (!(primitiveCell.a > 0.0 && primitiveCell.b > 0.0 && primitiveCell.c > 0.0)) return candidates;
  FitSettings primitiveSettings = settings.fit;
  primitiveSettings.refineZero = settings.refineZero;
  primitiveSettings.startZero = startZero;
  const LatticeFit primitive = fitLattice(data, LatticeSystem::triclinic, Centring::P, primitiveCell, primitiveSettings);
  // A cell that indexes nothing gives no ground for a centring or a lattice, so no candidate is
  // made of it.
  if (indexedCount(primitive.matches) == 0) return candidates;
  const Centring centring = centringShownByLines(data, primitive, settings.fit);
  std::vector<LatticeMatch> matches = classifyLattice(primitive.cell, centring, settings.latticeTolerance);
  // A cell derived from a refined lattice keeps that lattice's symmetry
  // exactly; its free triclinic refinement can drift from it by more than
  // the tolerance where lines are missing or foreign. The higher symmetry
  // of the two is the one to refine (and to judge by its figures).
  if (centring == Centring::P) {
    const std::vector<LatticeMatch> startMatches = classifyLattice(primitiveCell, centring, settings.latticeTolerance);
    // Fewer free parameters mean higher symmetry. On a tie the matches of the refined cell stay,
    // since that cell has already been adjusted to the lines.
    if (!startMatches.empty() &&
        (matches.empty() || freeParametersOf(startMatches.front().type) < freeParametersOf(matches.front().type))) {
      // This replaces the starting cell as well as the type: the final refinement then sets out
      // from the cell as it was handed in.
      matches = startMatches;
    }
  }
  if (matches.empty()) {
    candidates.push_back(candidateOf(data, bravaisTypeOf(LatticeSystem::triclinic, centring), centring, primitive.cell,
                                     primitive.zero, origin, settings));
  } else {
    // Unlike candidatesOf, only the best match is refined, as there is no search system to set
    // beside it.
    const LatticeMatch& best = matches.front();
    candidates.push_back(candidateOf(data, best.type, best.centring, best.conventional, primitive.zero, origin, settings));
  }
  return candidates;
}

}  // namespace kavri::verdict
