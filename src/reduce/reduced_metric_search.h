// The Buerger-reduced metric of a lattice and the boundary conditions of the
// reduced cell (International Tables A, Sect. 9.2).
#pragma once

#include "reduce/direct_metric.h"
#include "report/report_streams.h"

namespace kavri {

// Equalities of the reduction hold to this many Å².
constexpr float reductionTolerance = 0.05f;

// How often the search widens the lattice basis by the space diagonal before it gives up.
constexpr int maxSpaceDiagonalRetries = 8;

// A sorted metric with |D| <= B/2, |E| <= A/2, |F| <= A/2 and, for type 2,
// |D| + |E| + |F| <= (A + B)/2.
bool isBuergerReduced(const DirectMetric& metric, int type);

struct ReducedMetricResult {
  DirectMetric metric;
  int type = allPositive;
  bool found = false;  // false: the retries ran out; metric is the shortest basis tried, sorted
};

// Tries the small unimodular matrices on the metric, retrying with the space
// diagonal a+b+c as third axis (a " SPACE DIAGONAL TEST " line on the long
// output each time) until some matrix gives a reduced metric.
ReducedMetricResult searchReducedMetric(const DirectMetric& metric, ReportStreams& report);

// Moves the reduced metric onto the boundary conventions (equal lengths,
// products on the boundary of the reduced domain), repeating until nothing changes.
void applySpecialConditions(DirectMetric& metric, float tolerance, int& type);

}  // namespace kavri
