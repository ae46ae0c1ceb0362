#pragma once

#include <atomic>
#include <chrono>

// What may end a search before its proof, and what it had settled then. The search reads
// `requested` as it goes (Ctrl-C sets it; so does the search itself once `deadline` has
// passed), prints a progress line on standard error after about a second when `progress` is
// set, and on its return says whether it went through to the end.
struct ExactStop {
  std::atomic<bool> requested{false};
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  bool progress = false;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // Written by the search: true when every plan was settled; else the least upper bound it can
  // prove on the values of the plans it did not settle, and at least the best value it found.
  bool completed = true;
  double upper_bound = 0.0;
};
