// De Wolff's M(N) and Smith & Snyder's F(N) over one range of the indexed-line listing.
#pragma once

namespace kavri {

// What the listing gathered for the lines up to one limit (q20, q30 or SST(N)).
struct MeritRange {
  float limit = 0.0f;           // highest sin²θ of the range
  int calculatedLines = 0;      // distinct calculated lines up to the limit
  int indexedLines = 0;         // observed lines paired with a calculated one
  float sumDeltaSinSquared = 0.0f;  // Σ |Δsin²θ| of those pairs
  float sumDeltaTwoTheta = 0.0f;    // Σ |Δ2θ| in degrees
};

struct FigureOfMerit {
  int computed = 0;  // 0: the range gave no figure (no indexed line, or a zero test failed)
  int M = 0;
  float epsilon = 0.0f;           // mean |Δsin²θ|
  float meanDeltaTwoTheta = 0.0f;
  float F = 0.0f;
};

// Which product must be non-zero for the figures to be computed: M(20) and
// M(30) look at the mean |Δsin²θ|, M(N) at the mean |Δ2θ|.
enum class ZeroTest { onSinSquared, onTwoTheta };

// M = Q / (2·Nc·ε) after de Wolff, J. Appl. Cryst. 1 (1968) 108, rounded to
// an integer; F = N / (Nc·<|Δ2θ|>) after Smith & Snyder, J. Appl. Cryst. 12
// (1979) 60. observedCount is the N of the label (20, 30 or all lines).
FigureOfMerit computeFigureOfMerit(const MeritRange& range, int observedCount, ZeroTest zeroTest);

}  // namespace kavri
