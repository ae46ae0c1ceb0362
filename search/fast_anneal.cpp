// The fast annealing makes anneal's moves with anneal's draws and leaves its result to the bit.
// Where it departs from anneal, and why each departure changes nothing:
//
// 1. Values are worked out when the selection changes, not twice per move. anneal values the
//    current selection and the candidate on every move; both depend only on the selection, so
//    the current value and the candidate of every mine's move (one lane per mine) are worked out
//    once after each accepted move and read on every move until the next. Each lane adds the
//    entries in objective's order and prices the production in production_penalty's three
//    cases, kept by masks instead of branches: below the target, at it (+0) and above it.
// 2. Mine 0's entries are stored plus 0. objective's totals start at 0 and add mine 0 first;
//    0 + x is x but for -0, which becomes +0. Storing x + 0 does that addition once; a total
//    that starts that way adds the other mines as objective does.
// 3. The quotient of a lane is divided when its candidate is worked out and again when the
//    temperature falls: delta / temperature is the same number until one of them changes.
// 4. A threshold table in place of exp. The acceptance draw has 10,000 values; for each value
//    but 0 the table holds the smallest quotient that passes (acceptance_thresholds.h), so one
//    comparison gives exp's answer. Entry 0 is minus infinity: a draw of 0 still calls exp.
// 5. Remainders by multiplication, with the divisor fixed when compiled: index_of_draw and
//    step_of_draw are random_index's and random_real's own rules, and the move is
//    advanced_option, anneal's own.
// 6. Draws read in place from the random source's block, a run of moves at a time, and taken
//    when the run ends: the same draws in the same order, and none taken that was not used.
// 7. The best selection is kept as anneal keeps it: only an improving move may set it.
// 8. The lanes run as vectors of four (SSE2) or eight (AVX2), or as plain loops: every form does
//    each lane's single-precision operations one by one, in the same order, with no fused
//    multiply-add (-ffp-contract=off), so every form gives the same bits.
// 9. The mine count is a template argument, 1 to 8; other counts, and a null threshold table,
//    run anneal itself.
#include "search/fast_anneal.h"

#include <algorithm>
#include <cstring>

#include "driver/vector_width.h"
#ifdef LAVRA_WIDE_VECTORS
#include <immintrin.h>
#endif

#include "data/selection.h"
#include "driver/random_source.h"
#include "search/acceptance.h"
#include "search/anneal.h"
#include "search/objective.h"

namespace {

// One lane per mine: lane k describes the move of mine k. The lanes are worked on in groups: as
// vectors where the compiler has them, four lanes with SSE2 and all eight with AVX2 where the
// processor has it (driver/vector_width.h), and by plain loops over arrays where the compiler has
// no vectors or LAVRA_PORTABLE asks for the loops. Each lane's arithmetic is the same IEEE
// single-precision operation in every form.
constexpr int LANES = 8;

#if defined(__GNUC__) && !defined(LAVRA_PORTABLE)
using Four = float __attribute__((vector_size(4 * sizeof(float))));
#ifdef LAVRA_WIDE_VECTORS
// Eight lanes are passed and returned only inside the AVX2 form, where every use is inlined, so
// the calling convention that such a group would have elsewhere never matters. The compiler warns
// about it where the inlined code ends up, at the end of the file.
#pragma GCC diagnostic ignored "-Wpsabi"
using Eight = float __attribute__((vector_size(8 * sizeof(float))));
#endif

template <typename Group>
Group load(const float* lanes) {
  Group g;
  std::memcpy(&g, lanes, sizeof g);
  return g;
}
template <typename Group>
void store(float* lanes, Group g) {
  std::memcpy(lanes, &g, sizeof g);
}
template <typename Mask>
void store_mask(std::int32_t* lanes, Mask m) {
  std::memcpy(lanes, &m, sizeof m);
}
// Every lane x, bit for bit: x - 0 is x for every x, where 0 + x would turn -0 into +0.
template <typename Group>
Group splat(float x) {
  return x - Group{};
}
#ifdef LAVRA_WIDE_VECTORS
// Spelled out for eight lanes: a function compiled for AVX2 by its target attribute alone builds
// the broadcast above lane by lane.
template <>
__attribute__((target("avx2"))) Eight splat<Eight>(float x) {
  return _mm256_broadcastss_ps(_mm_set_ss(x));
}
#endif
template <typename Group>
Group add(Group a, Group b) {
  return a + b;
}
template <typename Group>
Group subtract(Group a, Group b) {
  return a - b;
}
template <typename Group>
Group multiply(Group a, Group b) {
  return a * b;
}
template <typename Group>
Group divide(Group a, Group b) {
  return a / b;
}
// All bits set in a lane where a < b, all clear elsewhere.
template <typename Group>
auto less(Group a, Group b) {
  return a < b;
}
// For each lane a where `when_a` is set, else b where `when_b` is set, else +0; the two masks are
// never both set.
template <typename Group, typename Mask>
Group select_either(Mask when_a, Group a, Mask when_b, Group b) {
  return reinterpret_cast<Group>((reinterpret_cast<Mask>(a) & when_a) |
                                 (reinterpret_cast<Mask>(b) & when_b));
}
#else
template <int W>
struct Lanes {
  float lane[W];
};
template <int W>
struct LaneMask {
  std::int32_t lane[W];
};
using Four = Lanes<4>;

template <typename Group>
Group load(const float* lanes) {
  Group g;
  std::memcpy(g.lane, lanes, sizeof g.lane);
  return g;
}
template <typename Group>
void store(float* lanes, Group g) {
  std::memcpy(lanes, g.lane, sizeof g.lane);
}
template <typename Mask>
void store_mask(std::int32_t* lanes, Mask m) {
  std::memcpy(lanes, m.lane, sizeof m.lane);
}
template <typename Group>
Group splat(float x) {
  Group g;
  for (float& lane : g.lane) {
    lane = x;
  }
  return g;
}
template <int W>
Lanes<W> add(Lanes<W> a, Lanes<W> b) {
  for (int j = 0; j < W; ++j) {
    a.lane[j] = a.lane[j] + b.lane[j];
  }
  return a;
}
template <int W>
Lanes<W> subtract(Lanes<W> a, Lanes<W> b) {
  for (int j = 0; j < W; ++j) {
    a.lane[j] = a.lane[j] - b.lane[j];
  }
  return a;
}
template <int W>
Lanes<W> multiply(Lanes<W> a, Lanes<W> b) {
  for (int j = 0; j < W; ++j) {
    a.lane[j] = a.lane[j] * b.lane[j];
  }
  return a;
}
template <int W>
Lanes<W> divide(Lanes<W> a, Lanes<W> b) {
  for (int j = 0; j < W; ++j) {
    a.lane[j] = a.lane[j] / b.lane[j];
  }
  return a;
}
template <int W>
LaneMask<W> less(Lanes<W> a, Lanes<W> b) {
  LaneMask<W> m;
  for (int j = 0; j < W; ++j) {
    m.lane[j] = a.lane[j] < b.lane[j] ? -1 : 0;
  }
  return m;
}
template <int W>
Lanes<W> select_either(LaneMask<W> when_a, Lanes<W> a, LaneMask<W> when_b, Lanes<W> b) {
  Lanes<W> g;
  for (int j = 0; j < W; ++j) {
    g.lane[j] = when_a.lane[j] != 0 ? a.lane[j] : when_b.lane[j] != 0 ? b.lane[j] : 0.0f;
  }
  return g;
}
#endif

// How many lanes a group holds.
template <typename Group>
constexpr int WIDTH = static_cast<int>(sizeof(Group) / sizeof(float));

// terms.npv[i][lane]: what mine i adds to the NPV total of lane's candidate, its next option's
// entry in lane i and its current option's entry in every other lane; the same for production.
struct Terms {
  float npv[LANES][LANES];
  float production[LANES][LANES];
};

// The candidate of each mine's move and how it compares with the current value.
struct Candidates {
  float value[LANES];
  float quotient[LANES];         // acceptance_quotient(value - current, temperature)
  std::int32_t improves[LANES];  // value - current > 0, all bits set or clear: one integer test
};

// See departure 2: for mine 0 the + 0 is objective's first addition; for the others it changes
// nothing, as a total that starts at 0 + x is never -0 and so adds -0 and +0 alike.
template <typename Group>
void set_terms(Terms* terms, int i, std::int32_t option, std::int32_t next_option,
               const float* const* production, const float* const* npv) {
  const Group npv_here = splat<Group>(npv[i][option] + 0.0f);
  const Group production_here = splat<Group>(production[i][option] + 0.0f);
  for (int lane = 0; lane < LANES; lane += WIDTH<Group>) {
    store(&terms->npv[i][lane], npv_here);
    store(&terms->production[i][lane], production_here);
  }
  terms->npv[i][i] = npv[i][next_option] + 0.0f;
  terms->production[i][i] = production[i][next_option] + 0.0f;
}

// acceptance_quotient, a group of lanes at a time.
template <typename Group>
Group quotients(Group value, float current, float temperature) {
  return divide(subtract(value, splat<Group>(current)), splat<Group>(temperature));
}

// The quotients at a new temperature: value and current are still those the candidates were
// worked out with, so value - current is the same delta.
template <typename Group>
void divide_deltas(Candidates* c, float current, float temperature) {
  for (int lane = 0; lane < LANES; lane += WIDTH<Group>) {
    store(&c->quotient[lane], quotients(load<Group>(&c->value[lane]), current, temperature));
  }
}

// Lane k gets objective(selection with mine k moved on), bit for bit: both totals are 0 + mine 0
// (see set_terms), then add mines 1, ... N - 1 in single precision as objective adds them, and
// the penalty is production_penalty's, (target - P) * weight or (P - target) * weight or 0, kept
// by a mask instead of a branch.
template <int N, typename Group>
void value_candidates(const Terms& terms, float target, float shortfall_weight, float excess_weight,
                      float current, float temperature, Candidates* c) {
  for (int lane = 0; lane < LANES; lane += WIDTH<Group>) {
    Group total_npv = load<Group>(&terms.npv[0][lane]);
    Group total_production = load<Group>(&terms.production[0][lane]);
    for (int i = 1; i < N; ++i) {
      total_npv = add(total_npv, load<Group>(&terms.npv[i][lane]));
      total_production = add(total_production, load<Group>(&terms.production[i][lane]));
    }
    const Group targets = splat<Group>(target);
    const Group shortfall =
        multiply(subtract(targets, total_production), splat<Group>(shortfall_weight));
    const Group excess = multiply(subtract(total_production, targets), splat<Group>(excess_weight));
    const Group penalty = select_either(less(total_production, targets), shortfall,
                                        less(targets, total_production), excess);
    const Group value = subtract(total_npv, penalty);
    store(&c->value[lane], value);
    store(&c->quotient[lane], quotients(value, current, temperature));
    store_mask(&c->improves[lane],
               less(splat<Group>(0.0f), subtract(value, splat<Group>(current))));
  }
}

template <int N, typename Group>
float anneal_lanes(std::int32_t* selection, const float* const* production, const float* const* npv,
                   int m, float target, int shortfall_weight, int excess_weight,
                   float start_temperature, float final_temperature, int moves_per_temperature,
                   float cooling_factor, const float* thresholds, std::int32_t* best,
                   std::int32_t* next_option) {
  const auto shortfall = static_cast<float>(shortfall_weight);
  const auto excess = static_cast<float>(excess_weight);
  float temperature = start_temperature;
  copy_selection(best, selection, N);
  float current = objective(selection, production, npv, N, target, shortfall_weight, excess_weight);
  float best_value = current;
  Terms terms;
  for (int i = 0; i < N; ++i) {
    next_option[i] = advanced_option(selection[i], m);
    set_terms<Group>(&terms, i, selection[i], next_option[i], production, npv);
  }
  Candidates c;
  value_candidates<N, Group>(terms, target, shortfall, excess, current, temperature, &c);

  while (temperature > final_temperature) {
    for (int done = 0; done < moves_per_temperature;) {
      // A move draws twice at most: as many moves as the block's draws cover for sure. Asking
      // for no more than one move's worth keeps the block from moving its leftover draws often.
      const std::uint32_t* first = nullptr;
      const int moves = std::min(moves_per_temperature - done, random_block(&first, 2) / 2);
      // A copy whose address is never taken, so that it can stay in a register across exp.
      const std::uint32_t* next = first;
      for (int left = moves; left > 0; --left) {
        const std::uint32_t k = index_of_draw(*next++, N);
        const bool improves = c.improves[k] != 0;
        if (!improves) {
          const std::uint32_t step = step_of_draw(*next++);
          if (!(c.quotient[k] >= thresholds[step]) ||
              (step == 0 && !passes_draw(c.quotient[k], acceptance_draw_at_step(0)))) {
            continue;
          }
        }
        current = c.value[k];
        selection[k] = next_option[k];
        next_option[k] = advanced_option(selection[k], m);
        set_terms<Group>(&terms, k, selection[k], next_option[k], production, npv);
        if (improves && current > best_value) {
          best_value = current;
          copy_selection(best, selection, N);
        }
        value_candidates<N, Group>(terms, target, shortfall, excess, current, temperature, &c);
      }
      random_take(static_cast<int>(next - first));
      done += moves;
    }
    temperature = temperature * cooling_factor;
    divide_deltas<Group>(&c, current, temperature);
  }
  copy_selection(selection, best, N);
  return best_value;
}

#ifdef LAVRA_WIDE_VECTORS
// anneal_lanes with all eight lanes in one AVX2 vector: flatten puts every procedure it calls in
// this file inside it, where the compiler may use AVX2.
template <int N>
__attribute__((target("avx2"), flatten)) float anneal_lanes_wide(
    std::int32_t* selection, const float* const* production, const float* const* npv, int m,
    float target, int shortfall_weight, int excess_weight, float start_temperature,
    float final_temperature, int moves_per_temperature, float cooling_factor,
    const float* thresholds, std::int32_t* best, std::int32_t* next_option) {
  return anneal_lanes<N, Eight>(
      selection, production, npv, m, target, shortfall_weight, excess_weight, start_temperature,
      final_temperature, moves_per_temperature, cooling_factor, thresholds, best, next_option);
}
#endif

// The widest form that the build and the processor have.
template <int N>
float anneal_lanes_widest(std::int32_t* selection, const float* const* production,
                          const float* const* npv, int m, float target, int shortfall_weight,
                          int excess_weight, float start_temperature, float final_temperature,
                          int moves_per_temperature, float cooling_factor, const float* thresholds,
                          std::int32_t* best, std::int32_t* next_option) {
#ifdef LAVRA_WIDE_VECTORS
  if (wide_vectors()) {
    return anneal_lanes_wide<N>(
        selection, production, npv, m, target, shortfall_weight, excess_weight, start_temperature,
        final_temperature, moves_per_temperature, cooling_factor, thresholds, best, next_option);
  }
#endif
  return anneal_lanes<N, Four>(
      selection, production, npv, m, target, shortfall_weight, excess_weight, start_temperature,
      final_temperature, moves_per_temperature, cooling_factor, thresholds, best, next_option);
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
  // anneal's two working selections, in the same order: best, and in place of its candidate the
  // option that each mine's move leads to.
  Selection best = alloc_selection(n);
  Selection next_option = alloc_selection(n);
  float value = 0.0f;
#define LAVRA_ANNEAL_LANES(N)                                                                      \
  case N:                                                                                          \
    value = anneal_lanes_widest<N>(                                                                \
        selection, production, npv, m, target, shortfall_weight, excess_weight, start_temperature, \
        final_temperature, moves_per_temperature, cooling_factor, thresholds, best, next_option);  \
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
