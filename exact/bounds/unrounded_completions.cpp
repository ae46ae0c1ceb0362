/*
 * Finds the magnitude below which a problem's sums and penalties need no float rounding, and
 * merges completions whose two totals are equal. The limit is built from the lowest set bit among
 * target, entries and weights; the grouping compares the double totals exactly, without a
 * tolerance.
 */
#include "exact/bounds/unrounded_completions.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "exact/bounds/last_completions.h"

namespace {

// The exponent of the lowest set bit of a finite nonzero float.
int grain(float x) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const int exponent = static_cast<int>((bits >> 23) & 0xffu);
  const std::uint32_t fraction = bits & 0x7fffffu;
  if (exponent == 0) {
    // A subnormal has no implicit leading bit; x being nonzero keeps the fraction nonzero.
    return -149 + std::countr_zero(fraction);
  }
  // For 6.0f this is 129 - 150 + 22 = 1, as 6 = 3 * 2^1.
  return exponent - 150 + std::countr_zero(fraction | 0x800000u);
}

}  // namespace

double unrounded_limit(const ExactProblem& problem) {
  // Above the grain of any finite float, so it still stands only if no nonzero value was taken.
  int least = 1000;
  auto take = [&least](float x) {
    if (!std::isfinite(x)) {
      return false;
    }
    if (x != 0.0f) {
      least = std::min(least, grain(x));
    }
    return true;
  };
  if (!take(problem.target)) {
    return 0.0;
  }
  for (int j = 0; j < problem.n; ++j) {
    for (int k = 0; k < problem.m; ++k) {
      if (!take(problem.production[j][k]) || !take(problem.npv[j][k])) {
        return 0.0;
      }
    }
  }
  // All zero: every sum is 0, never rounded.
  if (least == 1000) {
    return std::isfinite(problem.shortfall_weight) && std::isfinite(problem.excess_weight)
               ? INFINITY
               : 0.0;
  }
  // Starts at 0 because the sums are also used unweighted: a coarse weight must not raise the
  // grain. Entries of grain -1 with a weight of 0.25 give -3, a limit of 2^21.
  int weight_grain = 0;
  for (const float weight : {problem.shortfall_weight, problem.excess_weight}) {
    if (!std::isfinite(weight)) {
      return 0.0;
    }
    if (weight != 0.0f) {
      weight_grain = std::min(weight_grain, grain(weight));
    }
  }
  least += weight_grain;
  return least < -149 ? 0.0 : std::ldexp(1.0, least + 24);
}

std::vector<CompletionGroup> group_completions(const ExactProblem& problem,
                                               const unsigned char* allowed, int r) {
  const std::vector<Completion> completions =
      allowed_completions(problem.production, problem.npv, allowed, problem.n, problem.m, r);
  std::vector<CompletionGroup> all;
  all.reserve(completions.size());
  for (const Completion& c : completions) {
    all.push_back({c.production, c.npv, 1, c.rank});
  }
  // Brings equal totals next to each other, as the merge below looks only at the last group.
  std::sort(all.begin(), all.end(), [](const CompletionGroup& a, const CompletionGroup& b) {
    return a.production != b.production ? a.production < b.production : a.npv < b.npv;
  });
  std::vector<CompletionGroup> groups;
  for (const CompletionGroup& c : all) {
    if (!groups.empty() && groups.back().production == c.production && groups.back().npv == c.npv) {
      groups.back().count += 1;
      // The sort leaves ties in no set rank order, hence the minimum.
      groups.back().first_rank = std::min(groups.back().first_rank, c.first_rank);
    } else {
      groups.push_back(c);
    }
  }
  return groups;
}
