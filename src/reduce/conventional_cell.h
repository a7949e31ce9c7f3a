// The conventional cell of a reduced form: the axis change from the reduced
// cell to the cell of its metric symmetry (International Tables A, Table 9.2.5.1).
#pragma once

#include "reduce/direct_metric.h"
#include "reduce/reduced_form.h"

namespace kavri {

// Rows of the axis change of reduced form 1 to 44.
const AxisMatrix& conventionalMatrix(int formNumber);

// Forms 17, 27 and 43 come out with the monoclinic angle between arbitrary
// axes; brings the largest product into E (β) and the long axis first, then
// takes a − c or −a − c as the new a.
void adjustMonoclinicSetting(int formNumber, DirectMetric& metric);

// Final axis order of aP (by type), mP, oI, oF and oP cells.
DirectMetric permuteConventional(const DirectMetric& metric, LatticeCode code, int type);

}  // namespace kavri
