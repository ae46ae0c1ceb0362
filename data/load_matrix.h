#pragma once

#include "data/matrix.h"

// Fills m (rows x cols) from the text file at path. When the file cannot be opened or does not
// hold rows * cols acceptable numbers, prints one message naming the file, reads one character
// from standard input and ends the process with status 1.
void load_matrix(const char* path, int rows, int cols, Matrix m);
