// One whole run of a program, timed from its start to its end without a
// shell, `date` or /usr/bin/time in between, whose own start-up (about 4 ms)
// would otherwise be counted with every run:
//
//   kavri_timed_run PROGRAM [ARGUMENT ...]
//
// Runs PROGRAM with its input from /dev/null and its output and errors to
// /dev/null, and prints one line: the wall time in nanoseconds, from just
// before the process is created to just after it has been waited for, and
// its peak resident memory in kB. Exits 1 if the program could not be run or
// did not end with status 0.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

extern char** environ;

namespace {

long long nanosecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// stdin from /dev/null, stdout and stderr to it.
bool silenceStreams(posix_spawn_file_actions_t& actions) {
  return posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
         posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
         posix_spawn_file_actions_adddup2(&actions, 1, 2) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kavri_timed_run PROGRAM [ARGUMENT ...]\n");
    return 2;
  }
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0 || !silenceStreams(actions)) {
    std::fprintf(stderr, "kavri_timed_run: cannot set up the program's streams\n");
    return 1;
  }
  const long long start = nanosecondsNow();
  pid_t child = 0;
  if (posix_spawn(&child, argv[1], &actions, nullptr, argv + 1, environ) != 0) {
    std::fprintf(stderr, "kavri_timed_run: cannot run %s\n", argv[1]);
    return 1;
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "kavri_timed_run: lost %s\n", argv[1]);
      return 1;
    }
  }
  const long long end = nanosecondsNow();
  posix_spawn_file_actions_destroy(&actions);
  std::printf("%lld %ld\n", end - start, usage.ru_maxrss);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
