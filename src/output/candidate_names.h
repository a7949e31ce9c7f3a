// The words the writers print for a candidate: its lattice ("mP monoclinic"), its centring, its flags.
#pragma once

#include <string>

#include "verdict/candidate.h"

namespace kavri::output {

// The lattice symbol and crystal system: "tP tetragonal".
std::string latticeName(const verdict::Candidate& candidate);

// "primitive", "body-centred", "face-centred", "C-centred", ...; a
// rhombohedral lattice says that it is given in hexagonal axes.
std::string centringName(verdict::Centring centring);

// The flags separated by commas; empty when there are none.
std::string flagsText(const verdict::Candidate& candidate);

// A relation in words: "supercell (index 2) of 1", "same lattice as 3 in another setting".
std::string relationText(const verdict::RankedRelation& relation);

// The candidate's relations to those ranked above it, separated by commas.
std::string relationsText(const verdict::Candidate& candidate);

// The flags and the relations, separated by commas.
std::string remarksText(const verdict::Candidate& candidate);

}  // namespace kavri::output
