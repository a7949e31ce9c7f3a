// Cell edges and angles from a direct metric.
#pragma once

#include "reduce/direct_metric.h"
#include "reduce/reduced_form.h"

namespace kavri {

// Edges in Å, angles in degrees (exactly 90 when the cosine is below 0.0001
// in magnitude); the volume is metricVolume. No axes are relabelled.
CellParameters cellFromMetric(const DirectMetric& metric);

// The same for a conventional cell, relabelled into the usual setting of its
// lattice: the unique axis of hP as c, of mC and mP as b.
CellParameters cellFromMetric(const DirectMetric& metric, LatticeCode code);

}  // namespace kavri
