/*
 * Prints a plan on standard output, one line for each entry.
 */
#include "data/print_selection.h"

#include <cstdio>

void print_selection(const std::int32_t* selection, int n) {
  for (int i = 0; i < n; ++i) {
    std::printf("Mina %d=%d \n", i + 1, static_cast<int>(selection[i]));
  }
}
