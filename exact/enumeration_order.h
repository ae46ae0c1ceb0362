#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The order in which both enumerations visit every plan, shared so that their ties break alike:
// lexicographic, the last mine counting fastest.

// Whether every mine's option of the plan is allowed (`allowed` n x m, nullptr: all are).
inline bool is_allowed(const std::vector<std::int32_t>& plan, int n, int m,
                       const unsigned char* allowed) {
  bool taken = true;
  for (int i = 0; i < n && allowed != nullptr; ++i) {
    taken = taken && allowed[static_cast<std::ptrdiff_t>(i) * m + plan[i]] != 0;
  }
  return taken;
}

// The next plan in that order; false after the last one.
inline bool next_plan(std::vector<std::int32_t>* plan, int n, int m) {
  int i = n - 1;
  while (i >= 0 && (*plan)[i] == m - 1) {
    (*plan)[i] = 0;
    --i;
  }
  if (i < 0) {
    return false;
  }
  ++(*plan)[i];
  return true;
}
