// The non-blocking key poll with which a running search is interrupted.
#include "run/keyboard_poll.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>

#include "report/interrupt_signal.h"

namespace kavri {
namespace {

extern "C" void noteInterruptSignal(int signal) {
  interruptSignalNumber.store(signal, std::memory_order_relaxed);
}

}  // namespace

KeyboardPoll::KeyboardPoll(int fd) : fd_(fd) {
  if (fd_ < 0 || isatty(fd_) != 1) return;
  // A run started in the background must not touch the terminal: changing
  // its mode or reading from it would stop the program.
  const pid_t foreground = tcgetpgrp(fd_);
  if (foreground != -1 && foreground != getpgrp()) return;
  onTerminal_ = true;
  if (tcgetattr(fd_, &savedMode_) != 0) return;
  termios raw = savedMode_;
  // Keys arrive one by one without echo; ISIG stays on so that Ctrl-C still
  // raises the interrupt signal.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  modeChanged_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
}

KeyboardPoll::~KeyboardPoll() {
  if (modeChanged_) tcsetattr(fd_, TCSANOW, &savedMode_);
}

int KeyboardPoll::poll() {
  if (interruptSignal() != 0) return 'i';
  if (!onTerminal_) return 0;
  pollfd waiting{fd_, POLLIN, 0};
  if (::poll(&waiting, 1, 0) != 1 || (waiting.revents & POLLIN) == 0) return 0;
  unsigned char key = 0;
  if (read(fd_, &key, 1) != 1) return 0;
  return key;
}

void installInterruptSignals() {
  struct sigaction action {};
  action.sa_handler = noteInterruptSignal;
  sigemptyset(&action.sa_mask);
  // A second signal of the same kind takes its default action, so that a
  // search stuck between two polls can still be stopped.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void clearInterruptSignal() { interruptSignalNumber.store(0, std::memory_order_relaxed); }

}  // namespace kavri
