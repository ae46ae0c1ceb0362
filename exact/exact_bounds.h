#pragma once

// When the optimum's search lets partial plans with equal float sums share what their subtrees
// hold (exact/equal_sums.h), and the count of better plans its counts at the keyed last mines:
// where the first mines' sums repeat often, always, or never.
enum class EqualSums { when_frequent, always, never };

// The upper bounds that may discard a subtree of the exact search. Every combination gives the
// same results, only faster or slower; all are on unless a test switches them off.
struct ExactBounds {
  bool box = true;         // each remaining mine's largest and smallest NPV and production
  bool lagrangian = true;  // V - pen(P) <= V + lambda (P - target), split mine by mine
  bool last_mines = true;  // the completions of the last mines, sorted by production; where no
                           // sum of the tables can be rounded, also valued a group of equal
                           // totals at a time
  EqualSums equal_sums = EqualSums::when_frequent;
  // The optimum's search starts from a good plan (exact/starting_plan.h), and the k best's from
  // the k-th best value of the plans a dive meets (exact/bound_dive.h); or, off, the optimum's
  // from the first allowed plan, so that its own best rises many times, and the k best's from
  // nothing.
  bool improve_first_plan = true;
  // The count of better plans goes mine by mine over the distinct float sums of the partial
  // plans (exact/better_by_sums.h), the tree walk taking over where they grow too many; off, the
  // tree walk alone.
  bool distinct_sums = true;
};
