/*
 * Allocates and releases a matrix as an array of row pointers plus one block per row. The floats
 * hold no defined value until the caller fills them, and free_matrix must be given the same number
 * of rows that alloc_matrix was.
 */
#include "data/matrix.h"

#include <cstdio>
#include <cstdlib>

#include "platform/standard_output.h"

Matrix alloc_matrix(int rows, int cols, std::FILE* messages) {
  std::FILE* out = messages != nullptr ? messages : stdout;
  auto* m = static_cast<Matrix>(std::malloc(sizeof(float*) * rows));
  if (m == nullptr) {
    std::fprintf(out, "Falta memoria para alocar a matriz de ponteiros\n");
    standard_output_written();
    std::exit(1);
  }
  for (int i = 0; i < rows; ++i) {
    m[i] = static_cast<float*>(std::malloc(sizeof(float) * cols));
    if (m[i] == nullptr) {
      std::fprintf(out, "Falta memoria para alocar a matriz de ponteiros.\n");
      // The rows already obtained are not freed, since the process ends here.
      standard_output_written();
      std::exit(1);
    }
  }
  return m;
}

void free_matrix(Matrix m, int rows) {
  for (int i = rows - 1; i >= 0; --i) {
    std::free(m[i]);
  }
  std::free(m);
}
