// The interrupt signal that has arrived: the one global of the program, set by its handler.
#pragma once

#include <csignal>

namespace kavri {

// 0 while no SIGINT or SIGTERM has arrived, else its number. A signal handler
// may touch nothing but a variable of this type, so the search reads it
// directly in its loops to end a run soon after the signal.
extern volatile std::sig_atomic_t interruptSignalNumber;

inline int interruptSignal() { return interruptSignalNumber; }

}  // namespace kavri
