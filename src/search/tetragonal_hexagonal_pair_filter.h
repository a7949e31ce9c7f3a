// Which pairs of base-line triples the tetragonal and hexagonal tests solve.
#pragma once

namespace kavri {

// h² + k² (tetragonal) or h² + h·k + k² (hexagonal): the h-k factor of sin²θ.
int planeIndexSum(int system, int h, int k);

// The second base line lies above the first, so its triple must rise in l
// or in the h-k part; other pairs cannot give positive coefficients in order.
bool basePairTried(int system, int h1, int k1, int l1, int h2, int k2, int l2);

}  // namespace kavri
