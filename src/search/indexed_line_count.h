// The screening count: how many test lines a trial form indexes. Hot path:
// called for every trial that survives its plausibility checks.
#pragma once

#include "search/scaled_line_matches.h"
#include "search/scaled_test_lines.h"
#include "search/triclinic_line_table.h"

namespace kavri {

// The scaled counts run on a table prepared once per stage with the rule of
// their system (ascendingScan, everyLine, everyLineStrictly). Given
// `required` > 0, a count may stop as soon as fewer than `required` lines are
// left within reach and then returns some number below `required`; from
// `required` on, and always for `required` <= 0, it returns the count itself.

// Cubic (system 1), tetragonal (2) and hexagonal (4) forms X, Y; rule ascendingScan.
int countIndexedLinesCubicToHexagonal(const ScaledLineMatches& lines, float X, float Y,
                                      int system, int required = 0);

// Orthorhombic forms X·h² + Y·k² + Z·l²; rule everyLine.
int countIndexedLinesOrthorhombic(const ScaledLineMatches& lines, float X, float Y, float Z,
                                  int required = 0);

// Monoclinic forms X·h² + Y·k² + Z·l² + U·h·l (coefficients truncated when
// scaled); rule everyLineStrictly.
int countIndexedLinesMonoclinic(const ScaledLineMatches& lines, float X, float Y, float Z,
                                float U, int required = 0);

// The same three counts for a single form, with a table of their own.
int countIndexedLinesCubicToHexagonal(const ScaledTestLines& lines, float X, float Y, int system);
int countIndexedLinesOrthorhombic(const ScaledTestLines& lines, float X, float Y, float Z);
int countIndexedLinesMonoclinic(const ScaledTestLines& lines, float X, float Y, float Z, float U);

// Triclinic forms, in reals, in two stages; coefficients diagonal first, then h·k, h·l, k·l.
// The table holds the lines (N = USE), tolerances and the count bound sst(N) + D1 + D2.
int countIndexedLinesTriclinic(const TriclinicLineTable& lines, float A11, float A22, float A33,
                               float A12, float A13, float A23, int IQ);

// The same for a single form; sst is 1-based.
int countIndexedLinesTriclinic(const float* sst, float A11, float A22, float A33, float A12,
                               float A13, float A23, float countBound, float D1, float D2,
                               float SSQTL, int N, int IQ);

}  // namespace kavri
