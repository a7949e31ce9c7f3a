// Checks and bookkeeping shared by the two triclinic tests for every trial cell.
#pragma once

#include <limits>

#include "core/context.h"
#include "core/crystal_system.h"
#include "evaluate/quadratic_form_cell.h"

namespace kavri {

// The cell of a trial with every check that does not depend on the adaptive
// volume limit (every one but the volume's), for the current crystal system;
// the direct angles only when asked for. False when it fails them. Inline:
// the zone test checks every form it completes.
inline bool passesFixedCellChecks(const Context& ctx, const QuadraticForm& form, bool withAngles,
                                  CellParameters& cell) {
  const float noLimit = std::numeric_limits<float>::infinity();
  if (!withAngles && ctx.state.crystalSystem == triclinic) {
    return triclinicCellWithoutAngles(form, ctx.params.WAVE, ctx.params.CEM, noLimit, cell) != 0;
  }
  return cellFromQuadraticForm(form, ctx.params.WAVE, ctx.state.crystalSystem, ctx.params.CEM,
                               noLimit, cell) != 0;
}

// The density rule of the triclinic tests: the determinant detScale/V² is
// checked against the window of the first Z whose lower bound it reaches; a
// determinant below every window passes (the cell may hold more molecules
// than the windows cover). Always true without DENS.
bool passesTriclinicDensity(const RunParameters& params, float detScale, float volume);

// Counts an accepted trial volume towards the adaptive volume limit (only in
// the modes that adapt it). Every 25 trials the limit moves halfway towards
// their mean volume and the new limit is written to the long output file;
// returns true then.
bool adaptTriclinicVolumeLimit(Context& ctx, float volume);

// A direct-cell angle in radians as printed: degrees, an obtuse angle (which
// the conversion gives negative) as 180 minus its magnitude.
float printedAngle(float radians);

}  // namespace kavri
