// Solvers of the trial equations shared by the crystal-system tests.
#pragma once

#include "core/context.h"

namespace kavri {

// Whether triple 2 may belong to a later base line than triple 1.
bool canFollow(int h1, int k1, int l1, int h2, int k2, int l2);

// Cubic (system 1 and any code but 2 to 5), tetragonal (2) and hexagonal (4)
// solution from one or two base lines. Returns ok.
bool solveTwoParameterTrial(int h1, int k1, int l1, int h2, int k2, int l2, int system,
                            float q1, float q2, float& X, float& Y, float xMin, float yMin);

// Two-dimensional (hk0) solution. Returns ok.
bool solveZoneTrial(int h1, int k1, int h2, int k2, float q1, float q2, float& X, float& Y,
                    float minimum);

// The minors of the orthorhombic determinant that depend only on the first
// two base lines; recomputed when the caller marks a base line as new.
struct OrthorhombicSolverCache {
  bool firstNew = true;
  bool secondNew = true;
  // Filled by the solver; opaque to callers.
  int minors[9] = {};
};

bool solveOrthorhombicTrial(int h1, int k1, int l1, int h2, int k2, int l2, int h3, int k3, int l3,
                            float q1, float q2, float q3, float& X, float& Y, float& Z,
                            OrthorhombicSolverCache& cache, float minimum);

// First test line from 3 on that the (hk0) zone X·a² + Y·b² cannot index; 0 when all fit.
int firstLineOutsideZone(const float* Q, float X, float Y, int testLineCount, float D1, float D2,
                         float SSQTL);

// First line from firstLine on that the zone X·a² + Y·b² + W·a·b cannot index; 0 when none.
int nextLineOutsideZone(const float* Q, float X, float Y, float W, int firstLine,
                        int testLineCount, float D1, float D2, float SSQTL);

// Whether a determinant lies in the density window of some Z.
bool inDensityWindow(const RunParameters& params, float determinant);

}  // namespace kavri
