// The triclinic screening count with the test lines read one by one.
#pragma once

namespace kavri {

struct TriclinicCoefficients {
  float A11, A22, A33, A12, A13, A23;
};

// The count for any lines (sst 1-based): in two stages as the table count,
// each reflection's lines found by a scan from the first line it can reach.
int countIndexedLinesTriclinicByScan(const float* sst, const TriclinicCoefficients& f,
                                     float countBound, float D1, float D2, float SSQTL, int N,
                                     int IQ);

}  // namespace kavri
