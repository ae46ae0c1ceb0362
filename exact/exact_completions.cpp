/*
 * Works out up to what size sums of the given floats stay exact in float, and tables the
 * completions of r mines in groups of equal production and NPV. The size follows from the finest
 * binary digit among entries, target and weights; the groups from a sort that puts equal
 * completions side by side.
 */
#include "exact/exact_completions.h"

#include "exact/completion_sums.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// The exponent of the lowest set bit of a finite nonzero float.
int grain(float x) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const int exponent = static_cast<int>((bits >> 23) & 0xffu);
  const std::uint32_t fraction = bits & 0x7fffffu;
  if (exponent == 0) {
    return -149 + std::countr_zero(fraction);
  }
  // 0.75 is 0xC00000 * 2^-24 with its hidden bit: stored exponent 126 and 22 trailing zeros give
  // 126 - 150 + 22 = -2.
  return exponent - 150 + std::countr_zero(fraction | 0x800000u);
}

}  // namespace

double exact_size(const float* const* production, const float* const* npv, int n, int m,
                  float target, float shortfall_weight, float excess_weight) {
  // Above the grain of any float, so 1000 still here after the loops means that every value was
  // zero.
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
  if (!take(target)) {
    return 0.0;
  }
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < m; ++k) {
      if (!take(production[j][k]) || !take(npv[j][k])) {
        return 0.0;
      }
    }
  }
  // All zero: every sum is 0 and exact.
  if (least == 1000) {
    return std::isfinite(shortfall_weight) && std::isfinite(excess_weight) ? INFINITY : 0.0;
  }
  // Starts at 0 so that coarse weights never raise the grain, as NPVs enter the value unweighted.
  int weight_grain = 0;
  for (const float weight : {shortfall_weight, excess_weight}) {
    if (!std::isfinite(weight)) {
      return 0.0;
    }
    if (weight != 0.0f) {
      weight_grain = std::min(weight_grain, grain(weight));
    }
  }
  least += weight_grain;
  // A multiple of 2^least below 2^(least + 24) fits a float's 24 bits. Entries in quarters with
  // weights 3 and 15 give 2^(-2 + 0 + 24) = 4194304.
  return least < -149 ? 0.0 : std::ldexp(1.0, least + 24);
}

std::vector<CompletionGroup> group_completions(const float* const* production,
                                               const float* const* npv,
                                               const unsigned char* allowed, int n, int m, int r) {
  std::int64_t count = 1;
  for (int i = 0; i < r; ++i) {
    count *= m;
  }
  std::vector<CompletionGroup> all;
  all.reserve(static_cast<std::size_t>(count));
  for_each_completion(production, npv, allowed, n, m, r,
                      [&all](std::uint64_t code, double p, double v) {
                        all.push_back({p, v, 1, static_cast<std::int64_t>(code)});
                      });
  std::sort(all.begin(), all.end(), [](const CompletionGroup& a, const CompletionGroup& b) {
    return a.production != b.production ? a.production < b.production : a.npv < b.npv;
  });
  std::vector<CompletionGroup> groups;
  for (const CompletionGroup& c : all) {
    if (!groups.empty() && groups.back().production == c.production && groups.back().npv == c.npv) {
      groups.back().count += 1;
      // std::sort may reorder equal pairs, so the smallest code is sought, not taken from the
      // first.
      groups.back().first_rank = std::min(groups.back().first_rank, c.first_rank);
    } else {
      groups.push_back(c);
    }
  }
  return groups;
}
