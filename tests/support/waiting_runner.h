#pragma once

// POSIX only: runs a program with its standard input held open, or with its standard output
// sent to a given file, to see what it does with both.
#include <string>
#include <utility>
#include <vector>

struct WaitingRun {
  std::string output;            // standard output up to the key press
  bool output_complete;          // the output reached the line with the expected text
  bool waiting_after_output;     // and the process had not ended by then, nor a little later
  int exit_status;               // -1 when it did not exit normally in time
  std::string output_after_key;  // standard output after the key press
  std::string errors;            // standard error, all of it
};

// Runs `program` in `directory` with standard input an open pipe. Reads standard output until it
// holds `expected_output` and the line that ends it (for at most `timeout_seconds`), checks that
// the process is still running some time after, then writes one byte to its standard input and
// waits for it to end.
WaitingRun run_until_key_is_pressed(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& directory,
                                    const std::string& expected_output, int timeout_seconds = 15);

struct RedirectedRun {
  int exit_status;  // -1 when it did not exit normally in time
  std::string errors;
};

// Runs `program` in `directory` with standard output written to `output_path` (a file or a
// device such as /dev/full), standard input at its end, the extra environment variables given.
RedirectedRun run_with_output_to(
    const std::string& program, const std::vector<std::string>& arguments,
    const std::string& directory, const std::string& output_path,
    const std::vector<std::pair<std::string, std::string>>& environment = {},
    int timeout_seconds = 30);
