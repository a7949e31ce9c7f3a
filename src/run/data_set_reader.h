// Reading the whole data set: title, observed lines, control cards and the parameter echo.
#pragma once

#include "core/context.h"

namespace kavri {

// Reads the data set from the start of the input data file and rebuilds
// ctx.pattern and ctx.params; sets the per-reading fields of ctx.state.
// The input is rewound after the control cards so the next reading starts
// again at the title. Input that cannot be used ends the run after its message.
void readDataSet(Context& ctx);

}  // namespace kavri
