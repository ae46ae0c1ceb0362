/*
 * Looks up the plans at targets t - 1 and t through their points on the curve, and turns the
 * differing mines' indices into text.
 */
#include "reports/changed_mines_text.h"

#include <cstdint>
#include <vector>

#include "tradeoff/sensitivity.h"

std::string changed_mines_text(const Frontier& frontier, const int* target_points, int t,
                               const char* first) {
  // Target 0 must leave here, since target_points[t - 1] would be read before the array.
  if (t == 0) {
    return first;
  }
  const std::int32_t* before = frontier_plan(frontier, target_points[t - 1]);
  const std::int32_t* after = frontier_plan(frontier, target_points[t]);
  std::vector<int> mines(static_cast<std::size_t>(frontier.n));
  const int count = changed_mines(before, after, frontier.n, mines.data());
  if (count == 0) {
    return "nenhuma";
  }
  std::string text;
  for (int c = 0; c < count; ++c) {
    // Indices 0 and 3 give "1 4".
    text += (c == 0 ? "" : " ") + std::to_string(mines[static_cast<std::size_t>(c)] + 1);
  }
  return text;
}
