#pragma once

#include <cstdio>

#include "data/float_evaluation.h"

// One row per mine, one column per option; each row is a separate allocation. The dimensions are
// not stored: every operation is given them.
using Matrix = float**;

// Ends the process with status 1 when the memory cannot be had, saying so on `messages`
// (standard output when it is null).
Matrix alloc_matrix(int rows, int cols, std::FILE* messages = nullptr);
// Releases the last row first and the row array last.
void free_matrix(Matrix m, int rows);
