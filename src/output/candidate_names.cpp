// The words the writers print for a candidate: its lattice ("mP monoclinic"), its centring, its flags.
#include "output/candidate_names.h"

namespace kavri::output {

std::string latticeName(const verdict::Candidate& candidate) {
  return std::string(verdict::symbolOf(candidate.lattice)) + " " +
         std::string(verdict::crystalSystemNameOf(candidate.lattice));
}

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
  for (const std::string& flag : candidate.flags) text += (text.empty() ? "" : ", ") + flag;
  return text;
}

}  // namespace kavri::output
