// Reading the whole data set: title, observed lines, control cards and the parameter echo.
#include "run/data_set_reader.h"

namespace kavri {

void readDataSet(Context& ctx) { (void)ctx; }

}  // namespace kavri
