/*
 * Starts a child program on raw pipes or files and watches it until a steady-clock deadline. The
 * parent makes the streams, starts the child, closes its own copies of the child's ends, then
 * reads, waits and closes the rest. Reads wait at most 50 ms at a time so that the deadline is
 * checked between them. A child can be reaped only once, so its status is kept at whichever point
 * finds it gone.
 */
#include "tests/support/waiting_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/support/posix_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads what is there on `fd` within `milliseconds`; false when it has ended.
bool read_some(int fd, std::string* into, int milliseconds) {
  pollfd poller{fd, POLLIN, 0};
  if (poll(&poller, 1, milliseconds) <= 0) {
    // A timeout counts as still open, so the caller's loop has to bring its own deadline.
    return true;
  }
  char buffer[65536];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) {
    into->append(buffer, static_cast<size_t>(got));
    return true;
  }
  // Zero bytes means the end; of the errors, only an interrupted read is worth another try.
  return got < 0 && errno == EINTR;
}

void read_to_end(int fd, std::string* into, Clock::time_point deadline) {
  while (Clock::now() < deadline && read_some(fd, into, 50)) {
  }
}

// Waits for the process until the deadline, then stops it; -1 unless it exited normally.
int exit_status_of(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      // The blocking waitpid after the kill reaps the child, so that no zombie is left.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The text holds `expected` and the line it ends on is complete.
bool holds_line(const std::string& text, const std::string& expected) {
  const std::size_t at = text.find(expected);
  // Searching from the match's last character lets an expected text that itself ends in a line
  // break count: "ab\n" found at 0 is searched from 2.
  return at != std::string::npos && text.find('\n', at + expected.size() - 1) != std::string::npos;
}

}  // namespace

WaitingRun run_until_key_is_pressed(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& directory,
                                    const std::string& expected_output, int timeout_seconds) {
  int input[2];
  int output[2];
  int errors[2];
  if (pipe(input) != 0 || pipe(output) != 0 || pipe(errors) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // A program that ends before reading its input must not kill the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  const pid_t pid = start_program(program, arguments, directory, {}, input[0], output[1], errors[1],
                                  {input[0], input[1], output[0], output[1], errors[0], errors[1]});
  // With a write end still open in the parent, reading output or errors would not reach the end of
  // the stream.
  close(input[0]);
  close(output[1]);
  close(errors[1]);

  WaitingRun run{{}, false, false, -1, {}, {}};
  const auto deadline = Clock::now() + std::chrono::seconds(timeout_seconds);
  bool open = true;
  while (open && !holds_line(run.output, expected_output) && Clock::now() < deadline) {
    open = read_some(output[0], &run.output, 50);
  }
  run.output_complete = holds_line(run.output, expected_output);
  if (run.output_complete) {
    // Long enough for a process that does not wait to be gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    // Zero means still running. A child that has ended is reaped by this call, so its status must
    // be taken now.
    run.waiting_after_output = waitpid(pid, &status, WNOHANG) == 0;
    if (!run.waiting_after_output) {
      run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  const char key = '\n';
  const ssize_t written = write(input[1], &key, 1);
  (void)written;  // fails only when the process has already ended, which is seen above
  close(input[1]);
  // A child reaped above is left out, as waiting for it again would fail.
  if (run.waiting_after_output || !run.output_complete) {
    run.exit_status = exit_status_of(pid, deadline);
  }
  read_to_end(output[0], &run.output_after_key, deadline);
  read_to_end(errors[0], &run.errors, deadline);
  close(output[0]);
  close(errors[0]);
  return run;
}

RedirectedRun run_with_output_to(
    const std::string& program, const std::vector<std::string>& arguments,
    const std::string& directory, const std::string& output_path,
    const std::vector<std::pair<std::string, std::string>>& environment, int timeout_seconds) {
  const int input = open("/dev/null", O_RDONLY);
  // Without O_CREAT or O_TRUNC the path must exist already and keeps what it held.
  const int output = open(output_path.c_str(), O_WRONLY);
  int errors[2];
  if (input < 0 || output < 0 || pipe(errors) != 0) {
    throw std::runtime_error("cannot open the streams of the program");
  }
  const pid_t pid = start_program(program, arguments, directory, environment, input, output,
                                  errors[1], {input, output, errors[0], errors[1]});
  close(input);
  close(output);
  close(errors[1]);
  RedirectedRun run{-1, {}};
  const auto deadline = Clock::now() + std::chrono::seconds(timeout_seconds);
  // Read before waiting, as a child that fills the error pipe blocks until somebody empties it.
  read_to_end(errors[0], &run.errors, deadline);
  close(errors[0]);
  run.exit_status = exit_status_of(pid, deadline);
  return run;
}
