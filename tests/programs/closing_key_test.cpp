// lavra's one character read at its end: the prompt on standard error only when a person is at
// the terminal both to read it and to answer it, with standard output the same in every case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/closing_key.h"
#include "tests/support/program_runner.h"
#include "tests/support/report_time.h"
#include "tests/support/table_folders.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/support/posix_process.h"
#endif

namespace {

#ifndef _WIN32
using Clock = std::chrono::steady_clock;

// Appends what `fd` has within `milliseconds`; false once it has ended or failed.
bool read_some(int fd, std::string* into, int milliseconds) {
  pollfd poller{fd, POLLIN, 0};
  if (poll(&poller, 1, milliseconds) <= 0) {
    return true;
  }
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got <= 0) {
    return false;
  }
  into->append(buffer, static_cast<size_t>(got));
  return true;
}

struct TerminalRun {
  std::string output;    // standard output, all of it
  std::string errors;    // standard error when it is a pipe
  std::string terminal;  // what the terminal showed before the key, when a stream was there
  bool waiting;          // still running some time after its output was complete
  int exit_status;       // -1 when it did not exit normally in time
};

// Runs `program` with standard output a pipe and standard input and standard error each a
// pseudo-terminal or a pipe as asked; once standard output holds `expected`, looks whether the
// program still runs, then gives it one line ("x\n": a terminal passes on whole lines alone).
TerminalRun run_at_terminal(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& directory, bool input_at_terminal,
                            bool errors_at_terminal, const std::string& expected) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  int input[2];
  int output[2];
  int errors[2];
  if (terminal < 0 || pipe(input) != 0 || pipe(output) != 0 || pipe(errors) != 0) {
    throw std::runtime_error("cannot open the streams of the program");
  }
  signal(SIGPIPE, SIG_IGN);
  const pid_t pid = start_program(
      program, arguments, directory, {}, input_at_terminal ? terminal : input[0], output[1],
      errors_at_terminal ? terminal : errors[1],
      {master, terminal, input[0], input[1], output[0], output[1], errors[0], errors[1]});
  close(terminal);
  close(input[0]);
  close(output[1]);
  close(errors[1]);

  TerminalRun run{{}, {}, {}, false, -1};
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  bool open_output = true;
  while (open_output && run.output.find(expected) == std::string::npos && Clock::now() < deadline) {
    open_output = read_some(output[0], &run.output, 50);
  }
  // Long enough for a process that does not wait to be gone, and for a prompt to arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  run.waiting = waitpid(pid, &status, WNOHANG) == 0;
  while (read_some(master, &run.terminal, 50) && Clock::now() < deadline) {
    pollfd poller{master, POLLIN, 0};
    if (poll(&poller, 1, 0) <= 0) {
      break;
    }
  }
  const char* key = "x\n";
  const ssize_t written = write(input_at_terminal ? master : input[1], key, 2);
  (void)written;  // fails only when the process has already ended, which is seen above
  close(input[1]);
  if (run.waiting) {
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() >= deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  while (read_some(output[0], &run.output, 50) && Clock::now() < deadline) {
  }
  while (read_some(errors[0], &run.errors, 50) && Clock::now() < deadline) {
  }
  close(output[0]);
  close(errors[0]);
  close(master);
  return run;
}
#endif

TEST(ClosingKey, ThePromptOnlyWhenInputAndErrorsAreBothATerminal) {
#ifdef _WIN32
  GTEST_SKIP() << "runs the program at a POSIX pseudo-terminal";
#else
  const std::string example = example_directory();
  const ProgramResult plain = run_program(LAVRA_AT_SEED_EXECUTABLE, {"5"}, example);
  ASSERT_EQ(plain.exit_status, 0);
  struct Case {
    const char* name;
    bool input_at_terminal;
    bool errors_at_terminal;
    bool prompt;
  };
  const Case cases[] = {
      {"both at the terminal", true, true, true},
      {"input from a pipe, as a script gives it", false, true, false},
      {"standard error to a pipe, a log", true, false, false},
      {"neither", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TerminalRun run = run_at_terminal(LAVRA_AT_SEED_EXECUTABLE, {"5"}, example,
                                            c.input_at_terminal, c.errors_at_terminal, "\nfo =");
    EXPECT_TRUE(run.waiting);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(without_time(run.output), without_time(plain.output));
    const bool prompted = run.terminal.find(CLOSING_KEY_PROMPT) != std::string::npos;
    EXPECT_EQ(prompted, c.prompt) << run.terminal;
    // Nothing else comes on standard error: the prompt, where it comes, is all of it.
    EXPECT_EQ(run.errors, "");
    if (c.prompt) {
      EXPECT_EQ(run.terminal, CLOSING_KEY_PROMPT);
    }
  }
#endif
}

// A table that cannot be read ends with its message, the same read and, at a terminal, the same
// prompt after what standard error says of the cause.
TEST(ClosingKey, ThePromptAfterATableMessageToo) {
#ifdef _WIN32
  GTEST_SKIP() << "runs the program at a POSIX pseudo-terminal";
#else
  const std::string message = "O Arquivo producao.txt nao pode ser aberto.\n";
  for (const bool at_terminal : {true, false}) {
    SCOPED_TRACE(at_terminal ? "at a terminal" : "from pipes");
    const TerminalRun run = run_at_terminal(LAVRA_EXECUTABLE, {}, make_temporary_directory(),
                                            at_terminal, at_terminal, message);
    EXPECT_TRUE(run.waiting);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, message);
    const std::string& errors = at_terminal ? run.terminal : run.errors;
    EXPECT_EQ(errors.rfind("A pasta procurada foi ", 0), 0u) << errors;
    const std::size_t prompt = errors.find(CLOSING_KEY_PROMPT);
    if (at_terminal) {
      ASSERT_NE(prompt, std::string::npos) << errors;
      EXPECT_EQ(prompt + std::string(CLOSING_KEY_PROMPT).size(), errors.size());
    } else {
      EXPECT_EQ(prompt, std::string::npos) << errors;
    }
  }
#endif
}

// The read is one character: a run given one byte ends on it, at once, without the line's end.
TEST(ClosingKey, OneCharacterEndsTheRun) {
#ifdef _WIN32
  GTEST_SKIP() << "writes to the program's standard input through a POSIX pipe";
#else
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  const int errors = open("/dev/null", O_WRONLY);
  const pid_t pid =
      start_program(LAVRA_AT_SEED_EXECUTABLE, {"5"}, example_directory(), {}, input[0], output[1],
                    errors, {input[0], input[1], output[0], output[1], errors});
  close(input[0]);
  close(output[1]);
  close(errors);
  std::string report;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (report.find("\nfo =") == std::string::npos && Clock::now() < deadline &&
         read_some(output[0], &report, 50)) {
  }
  ASSERT_EQ(write(input[1], "y", 1), 1);  // the pipe stays open: no end of input to end it
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const bool ended = Clock::now() < deadline;
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(input[1]);
  close(output[0]);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#endif
}

}  // namespace
