#pragma once

#include <atomic>
#include <chrono>

// What a caller asks of an exact search beside the problem: when it must end before its proof
// and whether it reports how far it has gone. The search ends early once `interrupted` is set
// (Ctrl-C sets it) or `deadline` has passed, and prints a progress line on standard error about
// a second after `started`, and then twice a second, when `progress` is set. It reads all of
// them and writes none.
struct ExactRequest {
  std::atomic<bool> interrupted{false};
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  bool progress = false;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // The exact arithmetic's count of ties, after its proof, ends this long after the proof at the
  // latest: a table whose optimum ties by the trillion is proven in a moment and counted forever.
  std::chrono::steady_clock::duration tie_count_limit = std::chrono::steady_clock::duration::max();
};

// Whether a search that ends at `deadline` or at Ctrl-C (*interrupted; nullptr, never) must end
// now. It reads the clock, which the searches do only every so many nodes.
inline bool stop_is_due(const std::atomic<bool>* interrupted,
                        std::chrono::steady_clock::time_point deadline) {
  return (interrupted != nullptr && interrupted->load(std::memory_order_relaxed)) ||
         std::chrono::steady_clock::now() >= deadline;
}
