#pragma once

#include "data/load_matrix.h"
#include "data/matrix.h"
#include "data/selection.h"

// What a program holds for one problem: a selection of one entry per mine and the two tables.
struct ProblemStorage {
  Selection selection;
  Matrix production;
  Matrix npv;
};

// Allocates the selection (rows entries), then the production matrix, then the NPV matrix
// (rows x cols each), and fills the two matrices from their files, production first. Every
// failure prints its message and ends the process with status 1, as the procedures it calls do.
// The messages go where `messages` says, as load_matrix's do.
ProblemStorage alloc_and_load_problem(const char* production_path, const char* npv_path, int rows,
                                      int cols, TableMessages messages = MESSAGES_THEN_WAIT);

// Releases the selection, then the production matrix, then the NPV matrix.
void free_problem(ProblemStorage storage, int rows);
