/*
 * Brings together the selection and the two tables of one problem. The struct is returned by value
 * but owns its three blocks, so it is released once, through free_problem with the same rows. Only
 * the matrices are filled; the selection's entries are still undefined.
 */
#include "data/problem_storage.h"

#include "data/load_matrix.h"

ProblemStorage alloc_and_load_problem(const char* production_path, const char* npv_path, int rows,
                                      int cols, TableMessages messages) {
  ProblemStorage storage{};
  storage.selection = alloc_selection(rows, messages.stream);
  storage.production = alloc_matrix(rows, cols, messages.stream);
  storage.npv = alloc_matrix(rows, cols, messages.stream);
  load_matrix(production_path, rows, cols, storage.production, messages);
  load_matrix(npv_path, rows, cols, storage.npv, messages);
  return storage;
}

void free_problem(ProblemStorage storage, int rows) {
  free_selection(storage.selection);
  free_matrix(storage.production, rows);
  free_matrix(storage.npv, rows);
}
