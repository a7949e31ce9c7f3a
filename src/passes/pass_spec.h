// One search pass of `kavri index`: which change of the data it searches, and the data set it reads.
#pragma once

#include <string>
#include <vector>

#include "input/card_statements.h"
#include "input/peak_list.h"

namespace kavri::passes {

enum class PassKind { given, zeroCorrection, linesLeftOut, settingsChanged };

struct PassSpec {
  PassKind kind = PassKind::given;
  // Degrees 2θ taken off every line before the search (observed 2θ = true 2θ
  // + zero, so the correction is the zero the pass assumes).
  double zeroCorrection = 0.0;
  std::vector<int> linesLeftOut;                    // observed line numbers, from 1
  std::vector<input::CardStatement> cardChanges;    // statements that replace the data set's

  // "zero correction +0.050", "lines 4, 6 left out, zero correction ...", "NIX=2, ..."
  std::string description() const;
  const char* kindName() const;  // "search", "zero correction", "lines left out", "settings changed"
};

// The card-format data set of a pass: the peak list's own data set with the
// lines corrected by the pass's zero and without the lines it leaves out,
// and the cards with `defaults` for every keyword the data set does not set
// and the pass's changes over all. The given data with no defaults is the
// data set as it came.
std::string passDataSetText(const input::PeakList& list, const std::vector<input::CardStatement>& defaults,
                            const PassSpec& spec);

// A position corrected by a zero of the 2θ scale, in the list's unit
// (through 2θ at the list's wavelength for the units that are not angles).
double correctedPosition(double position, input::PositionUnit unit, double wavelength, double zero);

}  // namespace kavri::passes
