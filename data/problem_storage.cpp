#include "data/problem_storage.h"

#include "data/load_matrix.h"

ProblemStorage alloc_and_load_problem(const char* production_path, const char* npv_path, int rows,
                                      int cols) {
  ProblemStorage storage{};
  storage.selection = alloc_selection(rows);
  storage.production = alloc_matrix(rows, cols);
  storage.npv = alloc_matrix(rows, cols);
  load_matrix(production_path, rows, cols, storage.production);
  load_matrix(npv_path, rows, cols, storage.npv);
  return storage;
}

void free_problem(ProblemStorage storage, int rows) {
  free_selection(storage.selection);
  free_matrix(storage.production, rows);
  free_matrix(storage.npv, rows);
}
