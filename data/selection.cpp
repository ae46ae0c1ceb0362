/*
 * Allocates, releases and copies a selection, a single malloc block of 32-bit integers. Its
 * entries are undefined until written, and copy_selection needs room for n entries in the
 * destination and n readable ones in the source.
 */
#include "data/selection.h"

#include <cstdio>
#include <cstdlib>

#include "platform/standard_output.h"

Selection alloc_selection(int n, std::FILE* messages) {
  auto* selection = static_cast<Selection>(std::malloc(sizeof(std::int32_t) * n));
  if (selection == nullptr) {
    std::fprintf(messages != nullptr ? messages : stdout,
                 "Falta memoria para alocar o vetor de ponteiros");
    standard_output_written();
    std::exit(1);
  }
  return selection;
}

void free_selection(Selection selection) {
  std::free(selection);
}

void copy_selection(Selection destination, const std::int32_t* source, int n) {
  for (int i = 0; i < n; ++i) {
    destination[i] = source[i];
  }
}
