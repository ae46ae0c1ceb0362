#include "search/fast_anneal.h"

#include "data/selection.h"
#include "driver/random_source.h"
#include "search/acceptance.h"
#include "search/anneal.h"
#include "search/objective.h"

namespace {

// One lane per mine: lane k describes the move of mine k. Eight single-precision lanes, which
// the compiler runs as two SSE2 vectors on x86-64 and lane by lane where there are none; each
// lane's arithmetic is the same IEEE single-precision operation either way.
constexpr int LANES = 8;
using Lanes = float __attribute__((vector_size(LANES * sizeof(float))));
using Masks = int __attribute__((vector_size(LANES * sizeof(int))));

// terms[i]: what mine i adds to the totals of each lane's candidate, its next option's entry in
// lane i and its current option's entry in every other lane.
struct Terms {
  Lanes npv[LANES];
  Lanes production[LANES];
};

// The candidate of each mine's move and how it compares with the current value.
struct Candidates {
  Lanes value;
  Lanes delta;
  Lanes quotient;  // delta / temperature
};

void set_terms(Terms* terms, int i, std::int32_t option, std::int32_t next_option,
               const float* const* production, const float* const* npv) {
  terms->npv[i] = Lanes{} + npv[i][option];
  terms->production[i] = Lanes{} + production[i][option];
  terms->npv[i][i] = npv[i][next_option];
  terms->production[i][i] = production[i][next_option];
}

// Lane k gets objective(selection with mine k moved on), bit for bit: both totals start at 0
// and add mines 0, 1, ... N - 1 in single precision as objective adds them, and the penalty is
// value_less_penalty's, (target - P) * weight or (P - target) * weight or 0, kept by a mask
// instead of a branch. delta and quotient are the oracle's own subtraction and division.
template <int N>
void value_candidates(const Terms& terms, float target, float shortfall_weight, float excess_weight,
                      float current, float temperature, Candidates* c) {
  Lanes total_npv = {};
  Lanes total_production = {};
  for (int i = 0; i < N; ++i) {
    total_npv += terms.npv[i];
    total_production += terms.production[i];
  }
  const Lanes shortfall = (target - total_production) * shortfall_weight;
  const Lanes excess = (total_production - target) * excess_weight;
  const Masks below = total_production < target;
  const Masks above = total_production > target;
  // Neither mask leaves all bits clear: +0, the oracle's penalty at the target.
  const auto penalty = reinterpret_cast<Lanes>((reinterpret_cast<Masks>(shortfall) & below) |
                                               (reinterpret_cast<Masks>(excess) & above));
  c->value = total_npv - penalty;
  c->delta = c->value - current;
  c->quotient = c->delta / temperature;
}

std::int32_t following(std::int32_t option, int m) {
  return option < m - 1 ? option + 1 : 0;
}

// Draws straight from the random source's block; only the draws used are taken.
struct Draws {
  const std::uint32_t* first;
  const std::uint32_t* next;
  const std::uint32_t* end;
};

void refill(Draws* d) {
  random_take(static_cast<int>(d->next - d->first));
  const int count = random_block(&d->first);
  d->next = d->first;
  d->end = d->first + count;
}

template <int N>
float anneal_lanes(std::int32_t* selection, const float* const* production, const float* const* npv,
                   int m, float target, int shortfall_weight, int excess_weight,
                   float start_temperature, float final_temperature, int moves_per_temperature,
                   float cooling_factor, const float* thresholds, std::int32_t* best,
                   std::int32_t* next_option) {
  const auto shortfall = static_cast<float>(shortfall_weight);
  const auto excess = static_cast<float>(excess_weight);
  float temperature = start_temperature;
  copy_selection(best, selection, N);
  // The value of the current selection changes only when a move is accepted, and so do the
  // candidates of its moves: both are worked out then, not twice on every move.
  float current = objective(selection, production, npv, N, target, shortfall_weight, excess_weight);
  float best_value = current;
  Terms terms;
  for (int i = 0; i < N; ++i) {
    next_option[i] = following(selection[i], m);
    set_terms(&terms, i, selection[i], next_option[i], production, npv);
  }
  Candidates c;
  value_candidates<N>(terms, target, shortfall, excess, current, temperature, &c);

  Draws draws{nullptr, nullptr, nullptr};
  refill(&draws);
  while (temperature > final_temperature) {
    for (int move = 0; move < moves_per_temperature; ++move) {
      if (draws.next == draws.end) {
        refill(&draws);
      }
      const int k = static_cast<int>(*draws.next++ % static_cast<std::uint32_t>(N));
      const bool improves = c.delta[k] > 0.0f;
      if (!improves) {
        if (draws.next == draws.end) {
          refill(&draws);
        }
        const std::uint32_t step = *draws.next++ % RANDOM_REAL_STEPS;
        // For step >= 1 the table's entry is where exp(quotient) > r begins (see
        // acceptance_thresholds.h); r = 0 keeps the call of exp.
        const bool accepted =
            step != 0 ? c.quotient[k] >= thresholds[step]
                      : passes_draw(c.quotient[k], random_real_at_step(0.0f, 1.0f, step));
        if (!accepted) {
          continue;
        }
      }
      current = c.value[k];
      selection[k] = next_option[k];
      next_option[k] = following(selection[k], m);
      set_terms(&terms, k, selection[k], next_option[k], production, npv);
      // The oracle's test: a new best is only looked for on an improving move.
      if (improves && current > best_value) {
        best_value = current;
        copy_selection(best, selection, N);
      }
      value_candidates<N>(terms, target, shortfall, excess, current, temperature, &c);
    }
    temperature = temperature * cooling_factor;
    c.quotient = c.delta / temperature;
  }
  random_take(static_cast<int>(draws.next - draws.first));
  copy_selection(selection, best, N);
  return best_value;
}

}  // namespace

float fast_anneal(std::int32_t* selection, const float* const* production, const float* const* npv,
                  int n, int m, float target, int shortfall_weight, int excess_weight,
                  float start_temperature, float final_temperature, int moves_per_temperature,
                  float cooling_factor, const float* thresholds) {
  if (thresholds == nullptr || n < 1 || n > LANES) {
    return anneal(selection, production, npv, n, m, target, shortfall_weight, excess_weight,
                  start_temperature, final_temperature, moves_per_temperature, cooling_factor);
  }
  // The oracle's two working selections, in the same order: best, and in place of its candidate
  // the option that each mine's move leads to.
  Selection best = alloc_selection(n);
  Selection next_option = alloc_selection(n);
  float value = 0.0f;
#define LAVRA_ANNEAL_LANES(N)                                                                      \
  case N:                                                                                          \
    value = anneal_lanes<N>(selection, production, npv, m, target, shortfall_weight,               \
                            excess_weight, start_temperature, final_temperature,                   \
                            moves_per_temperature, cooling_factor, thresholds, best, next_option); \
    break;
  switch (n) {
    LAVRA_ANNEAL_LANES(1)
    LAVRA_ANNEAL_LANES(2)
    LAVRA_ANNEAL_LANES(3)
    LAVRA_ANNEAL_LANES(4)
    LAVRA_ANNEAL_LANES(5)
    LAVRA_ANNEAL_LANES(6)
    LAVRA_ANNEAL_LANES(7)
    LAVRA_ANNEAL_LANES(8)
  }
#undef LAVRA_ANNEAL_LANES
  free_selection(best);
  free_selection(next_option);
  return value;
}
