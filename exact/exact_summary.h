#pragma once

#include "exact/plan_count.h"

// What an exact search had settled when it returned: true when every plan was settled; else the
// least upper bound it can prove: for the optimum, on the values of the plans it did not settle,
// at least the best value it found; for the k best, on the value of every plan it did not write.
// The count of better plans writes, over the distinct sums, a proven upper bound on the count in
// better_at_most (has_better_bound; the tree walk alone writes none).
struct ExactSummary {
  bool completed = true;
  double upper_bound = 0.0;
  bool has_better_bound = false;
  PlanCount better_at_most;
};
