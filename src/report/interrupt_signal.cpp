// The interrupt signal that has arrived: the one global of the program, set by its handler.
#include "report/interrupt_signal.h"

namespace kavri {

std::atomic<int> interruptSignalNumber{0};

}  // namespace kavri
