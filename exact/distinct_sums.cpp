#include "exact/distinct_sums.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "exact/completion_sums.h"
#include "exact/distinct_sums_layer.h"
#include "exact/exact_request.h"

namespace {

// A look at the clock every this many partial plans, the first of each layer among them.
constexpr std::size_t STOP_CHECK_SUMS = 1024;

// What a child costs, in callgrind's instructions on the proportional tables: one of the
// partial plans', bounded, about four times one of the completions', which are not.
constexpr std::size_t PARTIAL_PLAN_CHILD_COST = 4;
constexpr std::size_t COMPLETION_CHILD_COST = 1;

// The partial plans of mines 0 ... depth-1, and how each layer's were made.
struct Layers {
  int depth = 0;
  std::vector<Sums> layer;
  std::vector<std::vector<Step>> steps;  // steps[d]: the layer of mines 0 ... d
  std::vector<std::uint64_t> large;
  std::size_t kept_in_all = 0;
  // The next layer as made, kept from one layer to the next so that it is allocated once.
  std::vector<Sums> next;
  std::vector<Step> made;
  std::vector<unsigned char> kept;
};

enum class LayerStep { made, too_large, stopped };

// Every plan not below the floor completes a partial plan of the layer, which stays whole until
// the next is made: its bounds bound them all.
double upper_bound_of(const ArithmeticBounds& bounds, const Layers& layers, double floor_double) {
  double upper = floor_double;
  for (const Sums& sums : layers.layer) {
    upper = std::max(upper, bounds.bounded
                                ? arithmetic_bound(bounds, layers.depth, sums.npv, sums.production)
                                : INFINITY);
  }
  return upper;
}

LayerStep add_layer(const ExactProblem& problem, const ExactTables& tables,
                    const ArithmeticBounds& bounds, const unsigned char* allowed,
                    double floor_double, std::chrono::steady_clock::time_point deadline,
                    const std::atomic<bool>* interrupted, Layers* layers) {
  const int m = problem.m;
  const int d = layers->depth;
  const std::vector<Sums>& layer = layers->layer;
  std::vector<Sums>& next = layers->next;
  std::vector<Step>& made = layers->made;
  next.clear();
  made.clear();
  // Room for every child at once: most of them pass the bounds on the tables whose sums merge.
  const auto options = static_cast<std::size_t>(std::count(
      allowed + static_cast<std::size_t>(d) * m, allowed + static_cast<std::size_t>(d + 1) * m, 1));
  const std::size_t children = std::min(layer.size() * options, DISTINCT_SUMS_LAYER_LIMIT);
  next.reserve(children);
  made.reserve(children);
  // Equal sums merge as they are made, into the first made (the smallest plan), so that a child
  // whose sums an earlier child passed with is neither bounded nor stored again: its bound is the
  // same (up to the lambda it starts from, and a bound of either holds), and on the tables whose
  // sums merge nearly every child is such a one. A child bounded out is not entered, so that a
  // later one of the same sums is bounded on its own, as it would be alone.
  std::size_t slots = sums_table_slots(layer.size());
  std::vector<std::uint32_t> table(slots, EMPTY_SLOT);
  int shift = shift_for(slots);
  const Sum128* option_npv = tables.npv.data() + static_cast<std::size_t>(d) * m;
  const Sum128* option_production = tables.production.data() + static_cast<std::size_t>(d) * m;
  // The mine's allowed options and their hashes: on the tables where most options fall short
  // of the first plan, passing over the others for every partial plan costs more than the layer.
  std::vector<int> option_list;
  std::vector<std::uint64_t> option_hash;
  for (int k = 0; k < m; ++k) {
    if (allowed[static_cast<std::size_t>(d) * m + k] != 0) {
      option_list.push_back(k);
      option_hash.push_back(additive_hash(option_npv[k], option_production[k]));
    }
  }
  // The children that passed the bounds, merged or not, which the layer's limit counts.
  std::size_t passed = 0;
  for (std::size_t s = 0; s < layer.size(); ++s) {
    if (s % STOP_CHECK_SUMS == 0 && stop_is_due(interrupted, deadline)) {
      return LayerStep::stopped;
    }
    const std::uint64_t parent_hash = additive_hash(layer[s].npv, layer[s].production);
    for (std::size_t option = 0; option < option_list.size(); ++option) {
      const int k = option_list[option];
      // By halves, as the completions' children are: the words stay in registers.
      Sums child = {sum128_add_by_halves(layer[s].npv, option_npv[k]),
                    sum128_add_by_halves(layer[s].production, option_production[k]), layer[s].count,
                    layer[s].large, layer[s].lambda};
      std::size_t slot = slot_of(parent_hash + option_hash[option], shift);
      std::uint32_t held = table[slot];
      while (held != EMPTY_SLOT &&
             !(next[held].production == child.production && next[held].npv == child.npv)) {
        slot = (slot + 1) & (slots - 1);
        held = table[slot];
      }
      if (held == EMPTY_SLOT && bounds.bounded &&
          arithmetic_bound(bounds, d + 1, child.npv, child.production, &child.lambda) <
              floor_double) {
        continue;
      }
      if (passed == DISTINCT_SUMS_LAYER_LIMIT) {
        return LayerStep::too_large;
      }
      ++passed;
      if (held != EMPTY_SLOT) {
        add_count(&next[held], child, &layers->large);
        continue;
      }
      table[slot] = static_cast<std::uint32_t>(next.size());
      next.push_back(child);
      made.push_back({static_cast<std::int32_t>(s), k});
      if (2 * next.size() > slots) {
        grow_sums_table(next, &table, &slots, &shift);
      }
    }
  }
  std::vector<unsigned char>& kept = layers->kept;
  kept.assign(next.size(), 1);
  if (bounds.bounded) {
    drop_dominated(problem, bounds, next, &kept);
  }
  // Kept in place, the sums that stay moving up over those dropped; the old layer's room then
  // holds the next layer's children, so that each layer is not allocated and touched anew.
  std::vector<Step>& layer_steps = layers->steps[static_cast<std::size_t>(d)];
  std::size_t kept_count = 0;
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (kept[i] != 0) {
      next[kept_count++] = next[i];
    }
  }
  layer_steps.reserve(kept_count);
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (kept[i] != 0) {
      layer_steps.push_back(made[i]);
    }
  }
  next.resize(kept_count);
  layers->layer.swap(next);
  layers->depth = d + 1;
  layers->kept_in_all += layers->layer.size();
  // An empty layer would mean the floor was no plan's.
  return layers->kept_in_all > DISTINCT_SUMS_KEPT_LIMIT || layers->layer.empty()
             ? LayerStep::too_large
             : LayerStep::made;
}

// The options of the partial plan at place `at` of the last layer, into plan[0 ... depth-1].
void write_partial_plan(const Layers& layers, std::size_t at, std::int32_t* plan) {
  for (int d = layers.depth - 1; d >= 0; --d) {
    const Step step = layers.steps[static_cast<std::size_t>(d)][at];
    plan[d] = step.option;
    at = static_cast<std::size_t>(step.parent);
  }
}

// The last layer holds whole plans: the best value, the first plan reaching it and how many do.
DistinctSumsResult whole_plans_optimum(const ExactTables& tables, const Layers& layers,
                                       std::int32_t* plan) {
  const std::vector<Sums>& layer = layers.layer;
  std::size_t best = 0;
  ExactValue best_value = exact_value_of_sums(tables, layer[0].npv, layer[0].production);
  PlanCount count = count_of(layer[0], layers.large);
  for (std::size_t i = 1; i < layer.size(); ++i) {
    const ExactValue value = exact_value_of_sums(tables, layer[i].npv, layer[i].production);
    const int order = compare_exact(tables, value, best_value);
    if (order > 0) {
      best = i;
      best_value = value;
      count = count_of(layer[i], layers.large);
    } else if (order == 0) {
      add_plans(&count, count_of(layer[i], layers.large));
    }
  }
  write_partial_plan(layers, best, plan);
  DistinctSumsResult result;
  result.outcome = DistinctSumsOutcome::solved;
  result.value = best_value;
  result.count = count;
  return result;
}

// a * b as two words, low first, by 32-bit halves, as plain C++ has no wider product.
void multiply_words(std::uint64_t a, std::uint64_t b, std::uint64_t* low, std::uint64_t* high) {
  const std::uint64_t a_low = a & 0xFFFFFFFFu;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & 0xFFFFFFFFu;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t middle = a_high * b_low + (low_low >> 32);  // below 2^64
  const std::uint64_t cross = a_low * b_high + (middle & 0xFFFFFFFFu);
  *low = (cross << 32) | (low_low & 0xFFFFFFFFu);
  *high = a_high * b_high + (middle >> 32) + (cross >> 32);
}

// A sum of products of two counts: those of two small counts in two words, the rest, and the
// words whenever they would overflow, in a PlanCount, so that the many ties of the proportional
// tables cost no copy of a whole count each.
struct ProductSum {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  PlanCount rest;
};

void add_words_to(PlanCount* count, std::uint64_t low, std::uint64_t high) {
  PlanCount words;
  words.word[0] = low;
  words.word[1] = high;
  words.used = high != 0 ? 2 : (low != 0 ? 1 : 0);
  add_plans(count, words);
}

void add_product_of(ProductSum* sum, const Sums& sums, const std::vector<std::uint64_t>& large,
                    std::uint64_t completions) {
  if (sums.large >= 0) {
    add_product(&sum->rest, count_of(sums, large), plan_count_of(completions));
    return;
  }
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  multiply_words(sums.count, completions, &low, &high);
  const std::uint64_t new_low = sum->low + low;
  const std::uint64_t carry = new_low < low ? 1 : 0;
  const std::uint64_t new_high = sum->high + high + carry;
  // A product of counts below 2^64 and 2^62 is below 2^126, so high + carry < 2^64: the sum
  // passes 2^128 exactly when its high word wraps below the one it had.
  if (new_high < sum->high) {
    add_words_to(&sum->rest, sum->low, sum->high);
    sum->low = low;
    sum->high = high;
    return;
  }
  sum->low = new_low;
  sum->high = new_high;
}

PlanCount total_of(const ProductSum& sum) {
  PlanCount total = sum.rest;
  add_words_to(&total, sum.low, sum.high);
  return total;
}

// Each partial plan of the last layer with its best completions. The partial plans are in the
// lexicographic order of their smallest plans, so the first to reach the optimum, with its
// smallest completion, is the smallest plan.
DistinctSumsResult joined_optimum(const ExactTables& tables, const ArithmeticBounds& bounds,
                                  const Layers& layers, const CompletionSums& completions,
                                  double floor_double,
                                  std::chrono::steady_clock::time_point deadline,
                                  const std::atomic<bool>* interrupted, std::int32_t* plan) {
  DistinctSumsResult result;
  const CompletionIndex index = index_completions(tables, bounds, completions);
  const std::vector<Sums>& layer = layers.layer;
  bool found = false;
  ProductSum count;
  std::size_t best_at = 0;
  std::uint32_t best_rank = 0;
  double best_double = floor_double;
  for (std::size_t s = 0; s < layer.size(); ++s) {
    if (s % STOP_CHECK_SUMS == 0 && stop_is_due(interrupted, deadline)) {
      result.outcome = DistinctSumsOutcome::stopped;
      result.upper_bound = upper_bound_of(bounds, layers, floor_double);
      return result;
    }
    const BestCompletion completion = best_completion(
        tables, bounds, completions, index, layer[s].npv, layer[s].production, best_double);
    if (!completion.found) {
      continue;
    }
    const int order = found ? compare_exact(tables, completion.value, result.value) : 1;
    if (order < 0) {
      continue;
    }
    if (order > 0) {
      found = true;
      best_at = s;
      best_rank = completion.rank;
      result.value = completion.value;
      count = ProductSum{};
      best_double = std::max(floor_double, arithmetic_value(tables, completion.value));
    }
    add_product_of(&count, layer[s], layers.large, completion.count);
  }
  if (!found) {
    return result;  // too_large: the floor was no plan's
  }
  result.count = total_of(count);
  write_partial_plan(layers, best_at, plan);
  write_completion(completions, best_rank, tables.n, plan);
  result.outcome = DistinctSumsOutcome::solved;
  return result;
}

}  // namespace

DistinctSumsResult distinct_sums_optimum(const ExactProblem& problem, const ExactTables& tables,
                                         const ArithmeticBounds& bounds,
                                         const unsigned char* allowed, double floor_double,
                                         std::chrono::steady_clock::time_point deadline,
                                         const std::atomic<bool>* interrupted, std::int32_t* plan,
                                         int completion_mines) {
  const int n = problem.n;
  const int m = problem.m;
  DistinctSumsResult result;
  Layers layers;
  layers.layer = {{sum128_of(0), sum128_of(0), 1, -1, bounds.table.count / 2}};
  layers.steps.resize(static_cast<std::size_t>(n));
  std::vector<std::size_t> options(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const unsigned char* row = allowed + static_cast<std::size_t>(i) * m;
    options[static_cast<std::size_t>(i)] = static_cast<std::size_t>(std::count(row, row + m, 1));
  }
  CompletionSums completions = no_completion();
  bool completing = completion_mines != 0;
  while (layers.depth + completions.mines < n) {
    // The side whose next layer costs less grows, so that the two meet where their sum is least.
    const std::size_t partial_children =
        layers.layer.size() * options[static_cast<std::size_t>(layers.depth)];
    const std::size_t completion_children =
        completions.sums.size() * options[static_cast<std::size_t>(n - 1 - completions.mines)];
    const bool complete = completion_mines < 0
                              ? completing && COMPLETION_CHILD_COST * completion_children <=
                                                  PARTIAL_PLAN_CHILD_COST * partial_children
                              : completions.mines < completion_mines;
    if (complete) {
      const CompletionStep step =
          add_completion_mine(problem, tables, bounds, allowed, floor_double,
                              DISTINCT_SUMS_LAYER_LIMIT, deadline, interrupted, &completions);
      if (step == CompletionStep::stopped) {
        result.outcome = DistinctSumsOutcome::stopped;
        result.upper_bound = upper_bound_of(bounds, layers, floor_double);
        return result;
      }
      if (step == CompletionStep::too_large) {
        if (completion_mines > 0) {
          return result;
        }
        completing = false;
      }
      continue;
    }
    const LayerStep step =
        add_layer(problem, tables, bounds, allowed, floor_double, deadline, interrupted, &layers);
    if (step == LayerStep::stopped) {
      result.outcome = DistinctSumsOutcome::stopped;
      result.upper_bound = upper_bound_of(bounds, layers, floor_double);
      return result;
    }
    if (step == LayerStep::too_large) {
      return result;
    }
  }
  if (completions.mines == 0) {
    return whole_plans_optimum(tables, layers, plan);
  }
  return joined_optimum(tables, bounds, layers, completions, floor_double, deadline, interrupted,
                        plan);
}
