#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// The trade-off curve of the tables: for each total production that some plan reaches, the
// highest total NPV of the plans that reach it and the lexicographically smallest plan reaching
// both (lowest option of mine 0 first, then of mine 1, ...). Totals are the float sums from
// mine 0 on, as `objective` forms them, so a point's fo under any target and weights is bit for
// bit the fo of its plan.
//
// Built a mine at a time, keeping only the partial plans that may still end on the curve. No
// plain form of it lives in the source: its oracle is the tests' own. tests/unit/frontier_test.cpp
// holds every point equal, to the bit, to `plain_frontier` there, which goes through every
// allowed plan in lexicographic order with its totals from `selection_totals`, on tables of
// ties, of sums rounded away near 2^24, of negative productions and of excluded options; and the
// best point at each target equal to `plain_enumeration` and to exact_optimum.
struct Frontier {
  int count;            // points, by increasing production
  int n;                // mines of each plan
  float* production;    // count entries
  float* npv;           // count entries
  std::int32_t* plans;  // count * n entries: point k's plan at plans[k * n]
};

// Point k's plan, n options.
inline const std::int32_t* frontier_plan(const Frontier& frontier, int k) {
  return frontier.plans + static_cast<std::size_t>(k) * frontier.n;
}

enum class FrontierStatus {
  built,
  too_large,  // a mine would keep more partial plans than the limit
  no_plan,    // some mine has no allowed option
  no_memory,
  stopped,  // the stop came before the last mine was done
};

struct FrontierResult {
  FrontierStatus status;
  int mine;           // too_large: the mine (from 0) where the limit was passed; stopped: the
                      // mine being worked on (mines before it were done)
  Frontier frontier;  // built: owned by the caller, released with free_frontier
  std::int64_t partial_plans;  // made over all mines, up to the end or the limit
};

// Partial plans made for one mine (each option of each plan kept for the mines before); at the
// limit the work takes under a gigabyte.
inline constexpr std::int64_t FRONTIER_PARTIAL_PLAN_LIMIT = 12'000'000;

// Partial plans kept over all mines, 8 bytes each until the points' plans are formed, and the
// options of the points' plans, 4 bytes each: together with one mine's work at its limit the
// build stays under a gigabyte.
inline constexpr std::int64_t FRONTIER_KEPT_PLAN_LIMIT = 40'000'000;
inline constexpr std::int64_t FRONTIER_PLAN_OPTION_LIMIT = 40'000'000;

// The part of the curve a build must get right, when not all of it: the points whose production
// lies from `low` to `high`, or the best point at every target of some groups of targets. A
// partial plan is left out when no option of the later mines can end it within [low, high]
// (production_window) or, where there are groups, when for each group no completion reaches the
// group's floor at any of its targets (completion_bound). Both grounds leave out, of the plans of
// one production, the lowest in NPV, so the plans kept are kept as the whole build keeps them.
// Without groups, every point kept is the whole curve's point for its production, to the bit.
// With groups, a point may be a plan of lower NPV than the whole curve's one for its production,
// yet only where that one's fo is below the floor at every target; so at each target of the
// groups the best point is the whole curve's, as long as each floor is a fo that some plan
// reaches at every target of its group and [low, high] holds every production a plan of fo at or
// above some floor can have (target_reach).
struct FrontierReach {
  float low = -std::numeric_limits<float>::infinity();
  float high = std::numeric_limits<float>::infinity();
  // The least and the largest total production of a plan (target_reach sets them).
  float least_total = -std::numeric_limits<float>::infinity();
  float largest_total = std::numeric_limits<float>::infinity();
  float shortfall_weight = 0.0f;
  float excess_weight = 0.0f;
  // Per group: its lowest and highest target and its floor.
  std::vector<float> first_target;
  std::vector<float> last_target;
  std::vector<double> floor;
  // Per group, multipliers_per_group multipliers of production from -excess to +shortfall, each
  // giving a bound on the completions (completion_bound.h).
  int multipliers_per_group = 0;
  std::vector<double> multipliers;
};

// When a piece of work on the curve must end before it is done: once *interrupted is set (Ctrl-C
// sets it; nullptr, never) or `deadline` has passed, as the exact search ends.
struct FrontierStop {
  const std::atomic<bool>* interrupted = nullptr;
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// Whether the stop has come.
bool frontier_stop_came(const FrontierStop& stop);

// Builds the curve over the plans whose every option is allowed (allowed[i * m + j] != 0 for
// mine i, option j; nullptr allows every option). partial_plan_limit caps the partial plans
// made for one mine; the plans kept over all mines and the options of the points' plans are
// held to FRONTIER_KEPT_PLAN_LIMIT and FRONTIER_PLAN_OPTION_LIMIT. The stop is watched between
// mines and every few thousand partial plans; once it comes the build ends with status stopped
// and no curve. A reach (nullptr: the whole curve) builds only the part it asks for, whose
// points outside [reach->low, reach->high] are left out.
FrontierResult build_frontier(const float* const* production, const float* const* npv, int n, int m,
                              const unsigned char* allowed, std::int64_t partial_plan_limit,
                              const FrontierStop& stop = {}, const FrontierReach* reach = nullptr);

void free_frontier(Frontier frontier);

// The production penalty of point k under the target and weights, as `objective` forms it.
float frontier_penalty(const Frontier& frontier, int k, float target, float shortfall_weight,
                       float excess_weight);

// fo of point k under the target and weights: its NPV less the production penalty, rounded as
// `objective` rounds them.
float frontier_value(const Frontier& frontier, int k, float target, float shortfall_weight,
                     float excess_weight);

// The point whose fo under the target and weights is the highest; of equal fo, the one whose
// plan is lexicographically smallest. Needs a curve of at least one point.
int best_frontier_point(const Frontier& frontier, float target, float shortfall_weight,
                        float excess_weight);
