// The keyboard poll: never a key from a file, a pipe or a closed input; single keys on a terminal.
#include "run/keyboard_poll.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <csignal>

namespace kavri {
namespace {

TEST(KeyboardPoll, PipeGivesNoKeyEvenWithDataWaiting) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "i", 1), 1);
  {
    KeyboardPoll poll(ends[0]);
    EXPECT_FALSE(poll.onTerminal());
    EXPECT_EQ(poll.poll(), 0);
  }
  close(ends[1]);
  {
    KeyboardPoll poll(ends[0]);  // a pipe at its end
    EXPECT_EQ(poll.poll(), 0);
  }
  close(ends[0]);
}

TEST(KeyboardPoll, DevNullAndClosedInputGiveNoKey) {
  const int devNull = open("/dev/null", O_RDONLY);
  ASSERT_GE(devNull, 0);
  KeyboardPoll fromNull(devNull);
  EXPECT_EQ(fromNull.poll(), 0);
  close(devNull);
  KeyboardPoll fromClosed(devNull);
  EXPECT_EQ(fromClosed.poll(), 0);
  KeyboardPoll fromNothing(-1);
  EXPECT_EQ(fromNothing.poll(), 0);
}

TEST(KeyboardPoll, TerminalGivesSingleKeysWithoutEchoAndIsRestored) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo terminal";
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_NE(before.c_lflag & ICANON, 0u);
  {
    KeyboardPoll poll(slave);
    EXPECT_TRUE(poll.onTerminal());
    termios during{};
    ASSERT_EQ(tcgetattr(slave, &during), 0);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(poll.poll(), 0);

    ASSERT_EQ(write(master, "x", 1), 1);
    // The terminal delivers the key asynchronously: wait until it is readable.
    pollfd readable{slave, POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, 5000), 1);
    EXPECT_EQ(poll.poll(), 'x');
    EXPECT_EQ(poll.poll(), 0);
  }
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  close(slave);
  close(master);
}

TEST(KeyboardPoll, InterruptSignalReadsAsTheKeyI) {
  struct sigaction oldInt {}, oldTerm {};
  sigaction(SIGINT, nullptr, &oldInt);
  sigaction(SIGTERM, nullptr, &oldTerm);
  installInterruptSignals();
  KeyboardPoll poll(-1);
  for (int signal : {SIGINT, SIGTERM}) {
    clearInterruptSignal();
    EXPECT_EQ(poll.poll(), 0);
    raise(signal);
    EXPECT_EQ(poll.poll(), 'i');
    EXPECT_EQ(poll.poll(), 'i');
    // The next signal of this kind would end the program.
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
  clearInterruptSignal();
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGTERM, &oldTerm, nullptr);
}

}  // namespace
}  // namespace kavri
