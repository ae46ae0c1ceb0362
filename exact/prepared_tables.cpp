#include "exact/prepared_tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "exact/mixed_bits.h"

namespace {

// Whether the first mines' float sums repeat often: at most a quarter of the partial plans of
// the first mines have sums of their own, over at most 4096 of them (the last mine looked at
// with only its first options when all would be more).
bool sums_repeat(const ExactProblem& problem, const std::vector<unsigned char>& allowed) {
  struct Sums {
    float npv;
    float production;
  };
  std::vector<Sums> sums = {{0.0f, 0.0f}};
  for (int j = 0; j < problem.n - 1; ++j) {
    const unsigned char* row = allowed.data() + static_cast<std::size_t>(j) * problem.m;
    constexpr std::size_t LIMIT = 4096;
    const std::size_t taken = std::max<std::size_t>(2, LIMIT / sums.size());
    std::vector<Sums> next;
    for (const Sums& partial : sums) {
      std::size_t options = 0;
      for (int k = 0; k < problem.m && options < taken; ++k) {
        if (row[k] != 0) {
          next.push_back(
              {partial.npv + problem.npv[j][k], partial.production + problem.production[j][k]});
          ++options;
        }
      }
    }
    const bool whole_row =
        next.size() == sums.size() * static_cast<std::size_t>(std::count(row, row + problem.m, 1));
    sums = std::move(next);
    if (!whole_row || sums.size() * 2 > LIMIT) {
      break;
    }
  }
  // Equal bits, not equal values: +0 and -0 sums go on differently. Counted in an open hash
  // table at most half full, as a sort of the sums cost more than the rest of a 7 x 16 search.
  std::size_t slots = 2;
  while (slots < 2 * sums.size()) {
    slots *= 2;
  }
  std::vector<std::uint64_t> key(slots);
  std::vector<unsigned char> used(slots, 0);
  std::size_t distinct = 0;
  for (const Sums& partial : sums) {
    const auto bits = std::bit_cast<std::uint64_t>(partial);
    std::size_t slot = static_cast<std::size_t>(mixed_bits(bits)) & (slots - 1);
    while (used[slot] != 0 && key[slot] != bits) {
      slot = (slot + 1) & (slots - 1);
    }
    if (used[slot] == 0) {
      used[slot] = 1;
      key[slot] = bits;
      ++distinct;
    }
  }
  return sums.size() >= 16 && distinct * 4 <= sums.size();
}

// The most mines whose m^r completions, and so their count and the rank of the first of them,
// stay below 2^64.
int memo_remaining_limit(int n, int m) {
  int r = 0;
  std::uint64_t completions = 1;
  while (r < n && m > 1 && completions <= UINT64_MAX / static_cast<std::uint64_t>(m)) {
    completions *= static_cast<std::uint64_t>(m);
    ++r;
  }
  return m == 1 ? n : r;
}

// The completions of the last mines are tabled up to this many (16 options: the last 3 mines).
constexpr std::int64_t COMPLETION_LIMIT = 4096;

}  // namespace

PreparedTables build_prepared_tables(const ExactProblem& problem, ExactBounds bounds) {
  PreparedTables tables;
  const int n = problem.n;
  const int m = problem.m;
  const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(m);
  if (problem.allowed != nullptr) {
    tables.allowed.assign(problem.allowed, problem.allowed + cells);
  } else {
    tables.allowed.assign(cells, 1);
  }
  tables.count.assign(static_cast<std::size_t>(n) + 1, plan_count_of(1));
  tables.first_option.assign(static_cast<std::size_t>(n), 0);
  for (int j = 0; j < n; ++j) {
    const unsigned char* row = tables.allowed.data() + static_cast<std::size_t>(j) * m;
    tables.first_option[j] = static_cast<std::int32_t>(std::find(row, row + m, 1) - row);
  }
  for (int r = 1; r <= n; ++r) {
    const int j = n - r;
    const unsigned char* row = tables.allowed.data() + static_cast<std::size_t>(j) * m;
    tables.count[r] = tables.count[r - 1];
    // The caller's table has fewer plans than the count can hold.
    multiply_plans(&tables.count[r], static_cast<std::uint32_t>(std::count(row, row + m, 1)));
  }
  if (bounds.equal_sums == EqualSums::always ||
      (bounds.equal_sums == EqualSums::when_frequent && sums_repeat(problem, tables.allowed))) {
    tables.memo_remaining = memo_remaining_limit(n, m);
  }
  // Every bound below rests on a penalty that is 0 at the target and grows away from it (a
  // weight that is not a number fails the test too).
  if (!(problem.shortfall_weight >= 0.0f && problem.excess_weight >= 0.0f)) {
    return tables;
  }
  tables.box = bounds.box;
  tables.lagrangian = bounds.lagrangian;
  tables.weight = std::max(problem.shortfall_weight, problem.excess_weight);
  tables.npv_magnitude.assign(static_cast<std::size_t>(n) + 1, 0.0);
  tables.production_magnitude.assign(static_cast<std::size_t>(n) + 1, 0.0);
  tables.npv_chain.assign(static_cast<std::size_t>(n) + 1, 0.0);
  tables.production_chain.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (int j = 0; j < n; ++j) {
    const unsigned char* row = tables.allowed.data() + static_cast<std::size_t>(j) * m;
    float npv_low = INFINITY;
    float npv_high = -INFINITY;
    float production_low = INFINITY;
    float production_high = -INFINITY;
    for (int k = 0; k < m; ++k) {
      if (row[k] != 0) {
        npv_low = std::min(npv_low, problem.npv[j][k]);
        npv_high = std::max(npv_high, problem.npv[j][k]);
        production_low = std::min(production_low, problem.production[j][k]);
        production_high = std::max(production_high, problem.production[j][k]);
      }
    }
    tables.npv_low.push_back(npv_low);
    tables.npv_high.push_back(npv_high);
    tables.production_low.push_back(production_low);
    tables.production_high.push_back(production_high);
  }
  for (int j = n - 1; j >= 0; --j) {
    const double npv_largest =
        std::max(std::fabs(tables.npv_low[j]), std::fabs(tables.npv_high[j]));
    const double production_largest =
        std::max(std::fabs(tables.production_low[j]), std::fabs(tables.production_high[j]));
    tables.npv_magnitude[j] = tables.npv_magnitude[j + 1] + npv_largest;
    tables.production_magnitude[j] = tables.production_magnitude[j + 1] + production_largest;
    tables.npv_chain[j] = tables.npv_chain[j + 1] + (n - j) * npv_largest;
    tables.production_chain[j] = tables.production_chain[j + 1] + (n - j) * production_largest;
  }
  if (tables.lagrangian) {
    tables.lagrangian_table =
        build_lagrangian_table(problem.production, problem.npv, tables.allowed.data(), n, m,
                               problem.shortfall_weight, problem.excess_weight);
  }
  if (bounds.last_mines) {
    tables.completions.resize(1);
    std::int64_t completions = m;
    for (int r = 1; r < n && completions <= COMPLETION_LIMIT; ++r, completions *= m) {
      tables.completions.push_back(
          build_completion_table(problem.production, problem.npv, tables.allowed.data(), n, m, r,
                                 problem.shortfall_weight, problem.excess_weight));
      tables.last_mines = r;
    }
    // The whole tree is unrounded when the root is: no partial plan's sums outgrow the
    // root's bounds on them.
    const double largest_value =
        tables.npv_magnitude[0] +
        std::max(tables.weight, 1.0) * (std::fabs(problem.target) + tables.production_magnitude[0]);
    if (tables.last_mines > 0 && largest_value < unrounded_limit(problem)) {
      tables.groups = group_completions(problem, tables.allowed.data(), tables.last_mines);
    }
  }
  return tables;
}
