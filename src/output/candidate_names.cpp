// The words the writers print for a candidate: its lattice ("mP monoclinic"), its centring, its flags.
#include "output/candidate_names.h"

namespace kavri::output {

std::string latticeName(const verdict::Candidate& candidate) {
  return std::string(verdict::symbolOf(candidate.lattice)) + " " +
         std::string(verdict::crystalSystemNameOf(candidate.lattice));
}

// Centrings without a word of their own are named by letter in the default branch, so C gives
// "C-centred".
std::string centringName(verdict::Centring centring) {
  switch (centring) {
    case verdict::Centring::P:
      return "primitive";
    case verdict::Centring::I:
      return "body-centred";
    case verdict::Centring::F:
      return "face-centred";
    case verdict::Centring::R:
      return "rhombohedral, hexagonal axes";
    default:
      return std::string(1, verdict::letterOf(centring)) + "-centred";
  }
}

std::string flagsText(const verdict::Candidate& candidate) {
  std::string text;
  // The separator goes in front of a flag only once the text holds something, so two flags x and y
  // read "x, y" with no comma at either end.
  for (const std::string& flag : candidate.flags) text += (text.empty() ? "" : ", ") + flag;
  return text;
}

std::string relationText(const verdict::RankedRelation& relation) {
  const std::string other = std::to_string(relation.otherRank);
  // The tail shared by the supercell and subcell texts: index 2 and other rank 1 give " (index 2)
  // of 1". A sameLattice relation leaves it unused and names only the other rank.
  const std::string index = " (index " + std::to_string(relation.index) + ") of " + other;
  switch (relation.kind) {
    case verdict::RelationKind::sameLattice:
      return "same lattice as " + other + " in another setting";
    case verdict::RelationKind::supercell:
      return "supercell" + index;
    case verdict::RelationKind::subcell:
      return "subcell" + index;
    default:
      return "";
  }
}

std::string relationsText(const verdict::Candidate& candidate) {
  std::string text;
  for (const verdict::RankedRelation& r : candidate.relations) text += (text.empty() ? "" : ", ") + relationText(r);
  return text;
}

std::string remarksText(const verdict::Candidate& candidate) {
  const std::string flags = flagsText(candidate), relations = relationsText(candidate);
  // With one part empty the plain sum is the other part alone, and with both empty it is empty, so
  // no stray comma reaches the last column of the candidate table.
  if (flags.empty() || relations.empty()) return flags + relations;
  return flags + ", " + relations;
}

}  // namespace kavri::output
