#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// The programs under test are Windows programs, run under wine or on Windows.
#ifdef _WIN32
inline constexpr bool ON_WINDOWS = true;
#else
inline constexpr bool ON_WINDOWS = false;
#endif

struct ProgramResult {
  int exit_status;  // -1 when the program did not exit normally or was stopped for taking too long
  bool timed_out;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs `program` with `arguments` in `directory`, with standard input closed (on Windows: at its
// end from the start), with the extra environment variables given, and stops it after
// `timeout_seconds`. The output is read as text: a Windows program's "\r\n" comes back as "\n".
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& directory,
                          const std::vector<std::pair<std::string, std::string>>& environment = {},
                          int timeout_seconds = 120);

// A fresh empty directory under the system's temporary directory. It is removed, with all that
// it holds, when the test program exits.
std::string make_temporary_directory();

void write_file(const std::string& path, const std::string& contents);

// A temporary file opened for binary reading and writing, holding `contents` and positioned at
// its start; the caller closes it.
std::FILE* file_holding(const std::string& contents);
std::string read_file(const std::string& path);

// The names of the entries of a folder, sorted.
std::vector<std::string> files_in(const std::string& directory);

// Splits text into lines, dropping the line breaks; a last line without one is kept.
std::vector<std::string> split_lines(const std::string& text);
// Splits a line into the fields between separators: n separators give n + 1 fields.
std::vector<std::string> split_on(const std::string& line, char separator);
