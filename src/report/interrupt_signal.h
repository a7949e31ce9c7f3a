// The interrupt signal that has arrived: the one global of the program, set by its handler.
#pragma once

#include <atomic>

namespace kavri {

// 0 while no SIGINT or SIGTERM has arrived, else its number. The handler
// writes it and the search threads read it in their loops, so it is an atomic
// (a volatile sig_atomic_t would be a data race between threads); lock-free,
// because a signal handler may touch no other kind of object.
extern std::atomic<int> interruptSignalNumber;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler needs a lock-free flag");

// Relaxed: the flag orders nothing; a search only needs to see it soon.
inline int interruptSignal() { return interruptSignalNumber.load(std::memory_order_relaxed); }

}  // namespace kavri
