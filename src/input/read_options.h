// What the user tells `kavri index` about a peak list: its unit, wavelength and zero, and settings for the search.
#pragma once

#include <optional>
#include <vector>

#include "input/card_statements.h"
#include "input/position_units.h"

namespace kavri::input {

struct ReadOptions {
  std::optional<GivenUnit> unit;     // --unit: beats the header and CHOICE
  std::optional<double> wavelength;  // --wave, Å: beats the file's comment and WAVE
  std::optional<double> zero;        // --zero, degrees 2θ, observed 2θ = true 2θ + zero
  std::vector<CardStatement> cards;  // --vol, --cem, --merit, --nix, --cards, in the order given
  int block = 0;                     // --block: which peak list of a GSAS-II export, from 1 (0: the first)
};

}  // namespace kavri::input
