#include "search/fast_anneal.h"

#include <algorithm>
#include <cstring>

#include "data/selection.h"
#include "driver/random_source.h"
#include "search/acceptance.h"
#include "search/anneal.h"
#include "search/fast_remainder.h"
#include "search/objective.h"

namespace {

// One lane per mine: lane k describes the move of mine k. The lanes are worked on four at a time,
// as SSE2 vectors on x86-64 and lane by lane where there are none; each lane's arithmetic is the
// same IEEE single-precision operation either way.
constexpr int LANES = 8;
constexpr int QUAD = 4;
using Quad = float __attribute__((vector_size(QUAD * sizeof(float))));
using QuadMask = int __attribute__((vector_size(QUAD * sizeof(int))));

Quad load(const float* lanes) {
  Quad q;
  std::memcpy(&q, lanes, sizeof q);
  return q;
}
void store(float* lanes, Quad q) {
  std::memcpy(lanes, &q, sizeof q);
}
// Every lane x, bit for bit (adding x to zeros would turn -0 into +0).
Quad splat(float x) {
  return Quad{x, x, x, x};
}

// terms[i]: what mine i adds to the totals of each lane's candidate, its next option's entry in
// lane i and its current option's entry in every other lane.
struct Terms {
  float npv[LANES][LANES];
  float production[LANES][LANES];
};

// The candidate of each mine's move and how it compares with the current value.
struct Candidates {
  float value[LANES];
  float quotient[LANES];         // (value - current) / temperature
  std::int32_t improves[LANES];  // value - current > 0, all bits set or clear: one integer test
};

// Each entry is stored plus 0, which makes -0 +0 and leaves every other value as it is: for mine
// 0 that is the objective's first addition, 0 + x, done here once instead of on every sum; for
// the other mines it changes nothing, as a total that starts at 0 + x is never -0 and so adds -0
// and +0 alike.
void set_terms(Terms* terms, int i, std::int32_t option, std::int32_t next_option,
               const float* const* production, const float* const* npv) {
  const Quad npv_here = splat(npv[i][option] + 0.0f);
  const Quad production_here = splat(production[i][option] + 0.0f);
  for (int lane = 0; lane < LANES; lane += QUAD) {
    store(&terms->npv[i][lane], npv_here);
    store(&terms->production[i][lane], production_here);
  }
  terms->npv[i][i] = npv[i][next_option] + 0.0f;
  terms->production[i][i] = production[i][next_option] + 0.0f;
}

// Lane k gets objective(selection with mine k moved on), bit for bit: both totals are 0 + mine 0
// (see set_terms), then add mines 1, ... N - 1 in single precision as objective adds them, and
// the penalty is value_less_penalty's, (target - P) * weight or (P - target) * weight or 0, kept
// by a mask instead of a branch. value - current and its quotient are the oracle's own delta and
// division.
template <int N>
void value_candidates(const Terms& terms, float target, float shortfall_weight, float excess_weight,
                      float current, float temperature, Candidates* c) {
  for (int lane = 0; lane < LANES; lane += QUAD) {
    Quad total_npv = load(&terms.npv[0][lane]);
    Quad total_production = load(&terms.production[0][lane]);
    for (int i = 1; i < N; ++i) {
      total_npv += load(&terms.npv[i][lane]);
      total_production += load(&terms.production[i][lane]);
    }
    const Quad targets = splat(target);
    const Quad shortfall = (targets - total_production) * splat(shortfall_weight);
    const Quad excess = (total_production - targets) * splat(excess_weight);
    const QuadMask below = total_production < targets;
    const QuadMask above = total_production > targets;
    // Neither mask leaves all bits clear: +0, the oracle's penalty at the target.
    const auto penalty = reinterpret_cast<Quad>((reinterpret_cast<QuadMask>(shortfall) & below) |
                                                (reinterpret_cast<QuadMask>(excess) & above));
    const Quad value = total_npv - penalty;
    const Quad delta = value - splat(current);
    store(&c->value[lane], value);
    store(&c->quotient[lane], delta / splat(temperature));
    const QuadMask improves = delta > splat(0.0f);
    std::memcpy(&c->improves[lane], &improves, sizeof improves);
  }
}

// The quotients at a new temperature: value and current are still those the candidates were
// worked out with, so value - current is the same delta.
void divide_deltas(Candidates* c, float current, float temperature) {
  for (int lane = 0; lane < LANES; lane += QUAD) {
    store(&c->quotient[lane], (load(&c->value[lane]) - splat(current)) / splat(temperature));
  }
}

std::int32_t following(std::int32_t option, int m) {
  return option < m - 1 ? option + 1 : 0;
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

  // Draws are read in place from the random source's block, enough of them for a run of moves
  // at a time, and only those used are taken.
  int used = 0;
  while (temperature > final_temperature) {
    for (int done = 0; done < moves_per_temperature;) {
      random_take(used);
      // A move draws twice at most: as many moves as the block's draws cover for sure. Asking
      // for no more than one move's worth keeps the block from moving its leftover draws often.
      const std::uint32_t* first = nullptr;
      const int moves = std::min(moves_per_temperature - done, random_block(&first, 2) / 2);
      // A copy whose address is never taken, so that it can stay in a register across exp.
      const std::uint32_t* next = first;
      for (int move = 0; move < moves; ++move) {
        const int k = static_cast<int>(fast_remainder<N>(*next++));
        const bool improves = c.improves[k] != 0;
        if (!improves) {
          const std::uint32_t step = fast_remainder<RANDOM_REAL_STEPS>(*next++);
          // For step >= 1 the table's entry is where exp(quotient) > r begins (see
          // acceptance_thresholds.h). Entry 0 is minus infinity: only r = 0 gets past it to its
          // call of exp.
          if (!(c.quotient[k] >= thresholds[step]) ||
              (step == 0 && !passes_draw(c.quotient[k], random_real_at_step(0.0f, 1.0f, 0)))) {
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
      used = static_cast<int>(next - first);
      done += moves;
    }
    temperature = temperature * cooling_factor;
    divide_deltas(&c, current, temperature);
  }
  random_take(used);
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
