#pragma once

#include <cstdio>

#include "data/matrix.h"

// Where a program prints that a table could not be opened or read, and whether it then waits
// for one key, so that a console window opened for the program stays readable.
struct TableMessages {
  std::FILE* stream;
  bool wait_for_key;
};

// lavra's: standard output, then the wait.
inline constexpr TableMessages MESSAGES_THEN_WAIT{nullptr, true};

// Fills m (rows x cols) from the text file at path. When the file cannot be opened or does not
// hold rows * cols acceptable numbers, prints one message naming the file on the stream chosen
// (standard output when it is null), then on standard error what is known of the cause, waits for
// one character of standard input if asked, and ends the process with status 1.
void load_matrix(const char* path, int rows, int cols, Matrix m,
                 TableMessages messages = MESSAGES_THEN_WAIT);
