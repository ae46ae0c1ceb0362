#pragma once

#include <vector>

// The bound over the last few mines. Each way of completing the last r mines adds unrounded sums
// (npv_c, production_c) to a partial plan's float sums (npv, production). As
// pen(x) = max(s (target - x), e (x - target)) with s, e >= 0, a completion is worth, in unrounded
// arithmetic, at most both of
//   npv + npv_c + s (production + production_c - target)
//   npv + npv_c - e (production + production_c - target),
// and exactly the first when production + production_c <= target, the second otherwise. With
// the completions sorted by production, the best of the first kind among those below the target
// is a prefix maximum of npv_c + s production_c, the best of the second kind among those above a
// suffix maximum of npv_c - e production_c: one binary search gives the best completion in
// unrounded arithmetic. A completion that the double arithmetic puts on the wrong side of the
// target is still valued by one of the two upper expressions, so the split never costs soundness;
// the rounding margin absorbs the float rounding of the objective and the double rounding here.
struct CompletionTable {
  std::vector<double> production;  // every completion's total production, increasing
  std::vector<double> below;       // max of npv_c + s production_c over completions 0 ... i
  std::vector<double> above;       // max of npv_c - e production_c over completions i ... end
};

// The completions of mines n - r ... n - 1 that take allowed options only (`allowed`: n x m,
// 1 where allowed, each mine with one at least). Needs weights >= 0.
CompletionTable build_completion_table(const float* const* production, const float* const* npv,
                                       const unsigned char* allowed, int n, int m, int r,
                                       float shortfall_weight, float excess_weight);

// The best completion of a partial plan with float sums npv and production, in unrounded
// arithmetic, before the rounding margin.
double last_mines_bound(const CompletionTable& table, float npv, float production, float target,
                        float shortfall_weight, float excess_weight);
