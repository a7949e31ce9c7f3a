// The interrupt check inside one screening count, for counts that walk boxes of millions of reflections.
#pragma once

#include "report/interrupt_signal.h"
#include "report/run_ended.h"

namespace kavri {

// A large CEM lets one triclinic count walk up to 2048³ reflections, minutes
// of work: a signal that has arrived ends the run from within it. One relaxed
// load per row of reflections, nothing next to the row's work.
inline void endRunOnInterruptSignal() {
  if (interruptSignal() != 0) endRun(RunEnded::Reason::interrupted);
}

}  // namespace kavri
