// The signal that ends a run from wherever it is decided.
#pragma once

namespace kavri {

// Thrown by an operation that ends the run (a failed open, an invalid
// control card, an end-of-file error, refused data, the interrupt key).
// The main program catches it and takes the one end-of-run path, so
// everything written so far stays in the files.
struct RunEnded {
  enum class Reason { finished, interrupted, error };
  Reason reason = Reason::finished;
};

[[noreturn]] inline void endRun(RunEnded::Reason reason) { throw RunEnded{reason}; }

}  // namespace kavri
