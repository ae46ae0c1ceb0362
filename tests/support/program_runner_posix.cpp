// run_program on POSIX systems: fork, exec and poll over two pipes.
#include "tests/support/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/posix_process.h"

namespace {

// Does one read per call, so that run_program can check its deadline between reads. End of file or
// a real error clears the flag; an interrupted read leaves it set for another try.
void drain(int fd, std::string* into, bool* open) {
  char buffer[65536];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) {
    into->append(buffer, static_cast<size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    *open = false;
  }
}

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& directory,
                          const std::vector<std::pair<std::string, std::string>>& environment,
                          int timeout_seconds) {
  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid =
      start_program(program, arguments, directory, environment, -1, out_pipe[1], err_pipe[1],
                    {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]});
  // While the parent holds a write end, its own reads never reach end of file, and the loop would
  // run until the deadline.
  close(out_pipe[1]);
  close(err_pipe[1]);

  ProgramResult result{-1, false, {}, {}};
  bool out_open = true;
  bool err_open = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  while (out_open || err_open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    // poll skips negative descriptors and sets their revents to 0, so a finished pipe stops waking
    // the loop while the other is still read.
    pollfd fds[2] = {{out_open ? out_pipe[0] : -1, POLLIN, 0},
                     {err_open ? err_pipe[0] : -1, POLLIN, 0}};
    // On a timeout or an interrupting signal nothing is read, and the loop head measures the time
    // left again.
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) {
      continue;
    }
    // Tests for any event, since a hang-up may come without POLLIN; drain then reads 0 bytes and
    // marks the pipe finished.
    if (fds[0].revents != 0) {
      drain(out_pipe[0], &result.output, &out_open);
    }
    if (fds[1].revents != 0) {
      drain(err_pipe[0], &result.errors, &err_open);
    }
  }
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  // Also collects a child killed at the deadline, which would otherwise remain a zombie.
  waitpid(pid, &status, 0);
  // Death by a signal keeps the -1, while a failed chdir or execv in start_program shows up as
  // status 127.
  if (!result.timed_out && WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  }
  return result;
}
