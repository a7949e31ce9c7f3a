// The non-blocking key poll with which a running search is interrupted.
#pragma once

#include <termios.h>

namespace kavri {

// On a terminal the poll switches off line buffering and echo for its
// lifetime, so that a single key is seen at once and not shown; the
// destructor puts the terminal back as it was. On anything else (a file, a
// pipe, /dev/null, a closed descriptor) no key is ever reported.
class KeyboardPoll {
 public:
  explicit KeyboardPoll(int fd);
  ~KeyboardPoll();
  KeyboardPoll(const KeyboardPoll&) = delete;
  KeyboardPoll& operator=(const KeyboardPoll&) = delete;

  // Never waits: 'i' once an interrupt signal has arrived, else the code of
  // a key waiting at the terminal (consumed), else 0.
  int poll();

  bool onTerminal() const { return onTerminal_; }

 private:
  int fd_;
  bool onTerminal_ = false;
  bool modeChanged_ = false;
  termios savedMode_{};
};

// From now on the first SIGINT or SIGTERM only sets a flag that every poll
// reports as the key i, so the run still ends through its normal path with
// complete lines; a second one of the same kind ends the program at once.
void installInterruptSignals();

// Forgets an interrupt signal that has arrived (for tests).
void clearInterruptSignal();

}  // namespace kavri
