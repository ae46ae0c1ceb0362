#include "exact/exact_better_completions.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "exact/exact_request.h"

namespace {

// A look at the clock every this many partial plans, the first among them.
constexpr std::size_t STOP_CHECK_PARTIALS = 1024;

struct Completion {
  Sum128 npv;
  Sum128 production;
  std::uint64_t count;  // completions of these sums
};

// Increasing production, and increasing NPV where the productions are equal.
bool production_first(const Completion& a, const Completion& b) {
  if (!(a.production == b.production)) {
    return sum128_less(a.production, b.production);
  }
  return sum128_less(a.npv, b.npv);
}

// The distinct sums of the allowed completions of mines depth ... n - 1, a mine at a time from the
// last, in increasing production.
std::vector<Completion> completions_of(const ExactProblem& problem, const ExactTables& tables,
                                       const unsigned char* allowed, int depth) {
  const int m = problem.m;
  std::vector<Completion> layer = {{sum128_of(0), sum128_of(0), 1}};
  std::vector<Completion> next;
  for (int mine = problem.n - 1; mine >= depth; --mine) {
    next.clear();
    for (const Completion& completion : layer) {
      for (int k = 0; k < m; ++k) {
        const std::size_t cell = static_cast<std::size_t>(mine) * m + k;
        if (allowed[cell] != 0) {
          next.push_back({sum128_add(completion.npv, tables.npv[cell]),
                          sum128_add(completion.production, tables.production[cell]),
                          completion.count});
        }
      }
    }
    std::sort(next.begin(), next.end(), production_first);
    layer.clear();
    for (const Completion& completion : next) {
      if (!layer.empty() && layer.back().production == completion.production &&
          layer.back().npv == completion.npv) {
        layer.back().count += completion.count;
      } else {
        layer.push_back(completion);
      }
    }
  }
  return layer;
}

// Sums of counts over the first places of an order, a place at a time.
struct Fenwick {
  std::vector<std::uint64_t> tree;  // 1-based
  explicit Fenwick(std::size_t size) : tree(size + 1, 0) {}
  void add(std::size_t place, std::uint64_t count) {
    for (std::size_t i = place + 1; i < tree.size(); i += i & (~i + 1)) {
      tree[i] += count;
    }
  }
  // The counts at places 0 ... end - 1.
  std::uint64_t below(std::size_t end) const {
    std::uint64_t sum = 0;
    for (std::size_t i = end; i > 0; i -= i & (~i + 1)) {
      sum += tree[i];
    }
    return sum;
  }
};

// One form of the value: the shortfall's, s (target - production), or the excess's,
// e (production - target), whatever side of the target the production is on.
ExactValue valued_as(const ExactTables& tables, Sum128 npv, Sum128 production, bool shortfall) {
  return shortfall ? ExactValue{npv, production,
                                wide_product(sum128_subtract(tables.target, production),
                                             tables.shortfall_weight)}
                   : ExactValue{npv, production,
                                wide_product(sum128_subtract(production, tables.target),
                                             tables.excess_weight)};
}

// A value in double and how far it may lie from the exact one. Each of its terms passes through
// at most three roundings (the sum's conversion, which may round twice where it spans two words,
// the weight's and the product) and their difference through one more, each within 2^-53 of its
// magnitude: 2^-48 of the terms' magnitudes bounds them all, with room to spare; the last term
// covers what rounding among the smallest doubles loses.
struct Approximate {
  double value;
  double error;
};

// The powers of two of the tables' digits, and the weights over theirs, as doubles: a product
// by a power of two is exact among normal doubles.
struct Units {
  double npv;
  double production;
  double shortfall;
  double excess;
};

Units units_of(const ExactTables& tables) {
  return {std::ldexp(1.0, tables.npv_digit), std::ldexp(1.0, tables.production_digit),
          std::ldexp(static_cast<double>(tables.shortfall_weight), tables.weight_digit),
          std::ldexp(static_cast<double>(tables.excess_weight), tables.weight_digit)};
}

// A sum as a double: one conversion where it fits a word, else its two words' (the conversion of a
// whole 128-bit integer is a slow call of the compiler's library). Past one word the sum is
// 2^63 or more in magnitude, so the low word's rounding is within 2^-52 of it.
double approximation_of(Sum128 sum) {
  const auto low = static_cast<std::int64_t>(sum.low);
  if (sum.high == (low < 0 ? ~std::uint64_t{0} : 0)) {
    return static_cast<double>(low);
  }
  return static_cast<double>(static_cast<std::int64_t>(sum.high)) * 0x1p64 +
         static_cast<double>(sum.low);
}

Approximate approximate_as(const ExactTables& tables, const Units& units, Sum128 npv,
                           Sum128 production, bool shortfall) {
  const Sum128 deviation = shortfall ? sum128_subtract(tables.target, production)
                                     : sum128_subtract(production, tables.target);
  const double gain = approximation_of(npv) * units.npv;
  const double penalty = (shortfall ? units.shortfall : units.excess) *
                         (approximation_of(deviation) * units.production);
  return {gain - penalty, 0x1p-48 * (std::fabs(gain) + std::fabs(penalty)) + 0x1p-1000};
}

// 1 or -1 where a is surely above or below b by their doubles, further apart than twice their
// errors (enough to cover the rounding of the test itself); 0 where only the exact values tell.
int approximate_order(const Approximate& a, const Approximate& b) {
  const double room = 2.0 * (a.error + b.error);
  if (a.value > b.value + room) {
    return 1;
  }
  if (b.value > a.value + room) {
    return -1;
  }
  return 0;
}

struct Side {
  std::vector<std::uint32_t> order;  // the completions by their value alone under the form
  std::vector<std::uint32_t> rank;   // each completion's place in that order
};

Side side_of(const ExactTables& tables, const Units& units,
             const std::vector<Completion>& completions, bool shortfall) {
  const std::size_t size = completions.size();
  std::vector<ExactValue> alone(size);
  std::vector<Approximate> alone_double(size);
  for (std::size_t i = 0; i < size; ++i) {
    alone[i] = valued_as(tables, completions[i].npv, completions[i].production, shortfall);
    alone_double[i] =
        approximate_as(tables, units, completions[i].npv, completions[i].production, shortfall);
  }
  Side side;
  side.order.resize(size);
  std::iota(side.order.begin(), side.order.end(), 0u);
  std::sort(side.order.begin(), side.order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int order = approximate_order(alone_double[a], alone_double[b]);
    return (order != 0 ? order : compare_exact(tables, alone[a], alone[b])) < 0;
  });
  side.rank.resize(size);
  for (std::size_t place = 0; place < size; ++place) {
    side.rank[side.order[place]] = static_cast<std::uint32_t>(place);
  }
  return side;
}

// The first place of side.order from which every completion makes the partial plan beat
// `given` under the form: the order is that of the whole plan's value under it.
std::size_t first_beating(const ExactTables& tables, const Units& units,
                          const std::vector<Completion>& completions, const Side& side,
                          bool shortfall, Sum128 npv, Sum128 production, const ExactValue& given,
                          const Approximate& given_double) {
  std::size_t low = 0;
  std::size_t high = side.order.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const Completion& completion = completions[side.order[middle]];
    const Sum128 whole_npv = sum128_add(npv, completion.npv);
    const Sum128 whole_production = sum128_add(production, completion.production);
    int order = approximate_order(
        approximate_as(tables, units, whole_npv, whole_production, shortfall), given_double);
    if (order == 0) {
      order =
          compare_exact(tables, valued_as(tables, whole_npv, whole_production, shortfall), given);
    }
    if (order > 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace

bool count_better_completions_exact(const ExactProblem& problem, const ExactTables& tables,
                                    const unsigned char* allowed, int depth,
                                    const std::vector<Sum128>& npv,
                                    const std::vector<Sum128>& production, const ExactValue& given,
                                    std::chrono::steady_clock::time_point deadline,
                                    const std::atomic<bool>* interrupted,
                                    std::vector<std::uint64_t>* better) {
  const std::vector<Completion> completions = completions_of(problem, tables, allowed, depth);
  const std::size_t size = completions.size();
  const std::size_t partials = npv.size();
  better->assign(partials, 0);
  // Where each partial plan's completions pass its room below the target: those before stay at
  // or below it.
  std::vector<std::size_t> split(partials);
  for (std::size_t i = 0; i < partials; ++i) {
    const Sum128 room = sum128_subtract(tables.target, production[i]);
    split[i] = static_cast<std::size_t>(
        std::upper_bound(completions.begin(), completions.end(), room,
                         [](Sum128 value, const Completion& completion) {
                           return sum128_less(value, completion.production);
                         }) -
        completions.begin());
  }
  // The given plan's value takes the form of its side of the target, as exact_value_of_sums
  // has it.
  const Units units = units_of(tables);
  const Approximate given_double = approximate_as(tables, units, given.npv, given.production,
                                                  !sum128_less(tables.target, given.production));
  std::vector<std::uint32_t> by_split(partials);
  std::iota(by_split.begin(), by_split.end(), 0u);
  std::sort(by_split.begin(), by_split.end(),
            [&](std::uint32_t a, std::uint32_t b) { return split[a] < split[b]; });
  for (const bool shortfall : {true, false}) {
    if (stop_is_due(interrupted, deadline)) {
      return false;
    }
    const Side side = side_of(tables, units, completions, shortfall);
    // The shortfall's completions are the prefix before the split, filled from the least
    // production; the excess's the rest, filled from the most.
    Fenwick filled(size);
    std::uint64_t filled_count = 0;
    std::size_t next = shortfall ? 0 : size;
    for (std::size_t q = 0; q < partials; ++q) {
      if (q % STOP_CHECK_PARTIALS == 0 && stop_is_due(interrupted, deadline)) {
        return false;
      }
      const std::uint32_t i = by_split[shortfall ? q : partials - 1 - q];
      while (shortfall ? next < split[i] : next > split[i]) {
        const std::size_t place = shortfall ? next++ : --next;
        filled.add(side.rank[place], completions[place].count);
        filled_count += completions[place].count;
      }
      const std::size_t first = first_beating(tables, units, completions, side, shortfall, npv[i],
                                              production[i], given, given_double);
      (*better)[i] += filled_count - filled.below(first);
    }
  }
  return true;
}
