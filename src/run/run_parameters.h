// The settings of a reading: keyword defaults, card values into fields, run modes and the echo.
#pragma once

#include "core/context.h"

namespace kavri {

// Every keyword slot to its default; USE defaults to the smaller of 19 and
// the line count, IQ to that USE less 3. Both defaults are remembered.
void setDefaults(RunParameters& params, int lineCount);

// Moves the slots into the fields and applies the overrides carried in
// ctx.state and the run mode (KAVRI4, KAVRI90, KAVRI97), writing the mode
// lines. Resets the search counters that restart with every reading.
void applySettings(Context& ctx);

// Refuses settings the search cannot work with: WAVE or CEM not above 0, VOL 0,
// and index limits whose products would leave the int range.
void refuseUnusableSettings(Context& ctx);

// Refuses a base-line index limit (KH, THH, OH1, MH1, ...) above the largest
// for which the integer determinants of the trial solvers cannot overflow.
void refuseOverflowingIndexLimits(Context& ctx);

// The parameter echo to the long and the condensed output file, and the
// limits derived from the settings; halves VOL for the first search of the
// KAVRI90 and KAVRI97 modes.
void writeEchoAndDerive(Context& ctx);

// INT(value·100000 + 0.5), held within ±10⁹ so that its negation fits an int too.
int scaledByHundredThousand(float value);

}  // namespace kavri
