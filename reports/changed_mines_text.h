#pragma once

#include <string>

#include "tradeoff/frontier.h"

// The mines (counted from 1) whose option in the optimum at target t differs from the optimum at
// the previous target, target_points[t - 1], joined by spaces, or "nenhuma"; `first` for target
// 0, which has none before it. The console, the CSV and the HTML report all say it so.
std::string changed_mines_text(const Frontier& frontier, const int* target_points, int t,
                               const char* first);
