#include "tradeoff/frontier.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "search/objective.h"
#include "tradeoff/completion_bound.h"
#include "tradeoff/option_mask.h"
#include "tradeoff/production_window.h"

namespace {

// A partial plan of mines 0 ... k: its float sums, the plan it extends (an index into the plans
// kept for mine k - 1) and the option of mine k.
struct Partial {
  float production;
  float npv;
  std::int32_t parent;
  std::int32_t option;
};

// The plans kept for one mine, in lexicographic order of the plans they end.
struct Step {
  std::int32_t parent;
  std::int32_t option;
};

std::uint32_t bits_of(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Two partial plans with the same production and NPVs a and b > a, with r mines still to add:
// each float addition moves a sum by at most u = 2^-24 of its magnitude, which stays below
// `magnitude` (the larger |NPV| plus the largest |NPV| of every remaining mine), so the gap b - a
// shrinks by at most 2 r u magnitude (1 + u)^r. Above this margin the plan with NPV a ends below
// the other one after any same remaining options; at or below it, rounding may make them tie.
double tie_margin(int remaining, double magnitude) {
  return 0x1p-22 * remaining * magnitude;
}

// Partial plans made between two looks at the stop: the clock is read far less often than a
// plan is made, yet a look comes every few milliseconds.
constexpr std::size_t PLANS_BETWEEN_LOOKS = 4096;

}  // namespace

bool frontier_stop_came(const FrontierStop& stop) {
  return (stop.interrupted != nullptr && stop.interrupted->load()) ||
         std::chrono::steady_clock::now() >= stop.deadline;
}

FrontierResult build_frontier(const float* const* production, const float* const* npv, int n, int m,
                              const unsigned char* allowed, std::int64_t partial_plan_limit,
                              const FrontierStop& stop, const FrontierReach* reach) {
  FrontierResult result{};
  std::vector<double> largest_npv_after(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = n - 1; i >= 0; --i) {
    double largest = 0.0;
    bool any = false;
    for (int j = 0; j < m; ++j) {
      if (option_allowed(allowed, m, i, j)) {
        largest = std::max(largest, std::fabs(static_cast<double>(npv[i][j])));
        any = true;
      }
    }
    if (!any) {
      result.status = FrontierStatus::no_plan;
      result.mine = i;
      return result;
    }
    largest_npv_after[i] = largest_npv_after[i + 1] + largest;
  }
  // Whether every mine after i has an allowed option of production 0: adding it leaves a float
  // as it is, so each production reached at mine i is still reached at the last.
  std::vector<bool> zero_after(static_cast<std::size_t>(n), true);
  for (int i = n - 2; i >= 0; --i) {
    bool zero = false;
    for (int j = 0; j < m; ++j) {
      zero = zero || (option_allowed(allowed, m, i + 1, j) && production[i + 1][j] == 0.0f);
    }
    zero_after[static_cast<std::size_t>(i)] = zero && zero_after[static_cast<std::size_t>(i) + 1];
  }

  try {
    // A reach: the productions of mines 0 ... i that may still end in its window, and the
    // bounds on the completions' fo at its targets.
    std::vector<float> lowest;
    std::vector<float> highest;
    CompletionBounds bounds{};
    const bool floors = reach != nullptr && !reach->floor.empty();
    if (reach != nullptr) {
      lowest.resize(static_cast<std::size_t>(n));
      highest.resize(static_cast<std::size_t>(n));
      production_window(production, n, m, allowed, reach->low, reach->high, lowest.data(),
                        highest.data());
      if (floors) {
        bounds = completion_bounds(production, npv, n, m, allowed, *reach);
      }
    }
    std::int64_t kept_over_mines = 0;
    std::vector<std::vector<Step>> steps(static_cast<std::size_t>(n));
    std::vector<Partial> kept = {{0.0f, 0.0f, -1, -1}};
    std::vector<Partial> made;
    std::vector<std::int32_t> next_in_key;
    std::vector<bool> alive;
    // Per production reached: the first and last plan still kept for it. The plans of one
    // production are made in lexicographic order, so a later one is kept only when its NPV is
    // higher, and their NPVs rise along the chain.
    std::unordered_map<std::uint32_t, std::pair<std::int32_t, std::int32_t>> chains;
    for (int i = 0; i < n; ++i) {
      int options = 0;
      for (int j = 0; j < m; ++j) {
        options += option_allowed(allowed, m, i, j) ? 1 : 0;
      }
      if (static_cast<std::int64_t>(kept.size()) * options > partial_plan_limit) {
        result.status = FrontierStatus::too_large;
        result.mine = i;
        return result;
      }
      const int remaining = n - 1 - i;
      if (floors) {
        prepare_cells(&bounds, *reach, i, lowest[static_cast<std::size_t>(i)],
                      highest[static_cast<std::size_t>(i)]);
      }
      made.clear();
      next_in_key.clear();
      alive.clear();
      chains.clear();
      chains.reserve(kept.size() * 2);
      for (std::size_t parent = 0; parent < kept.size(); ++parent) {
        if (parent % PLANS_BETWEEN_LOOKS == 0 && frontier_stop_came(stop)) {
          result.status = FrontierStatus::stopped;
          result.mine = i;
          return result;
        }
        for (int j = 0; j < m; ++j) {
          if (!option_allowed(allowed, m, i, j)) {
            continue;
          }
          const Partial plan{kept[parent].production + production[i][j],
                             kept[parent].npv + npv[i][j], static_cast<std::int32_t>(parent), j};
          // Left out by the production alone, or by the fo, whose bound grows with the NPV: of
          // the plans of one production those left out are the lowest, and the plans kept are
          // kept as the whole build would.
          if (reach != nullptr && (!(plan.production >= lowest[static_cast<std::size_t>(i)]) ||
                                   !(plan.production <= highest[static_cast<std::size_t>(i)]) ||
                                   (floors && !completion_may_reach_floor(
                                                  bounds, *reach, i, plan.npv, plan.production)))) {
            continue;
          }
          const auto index = static_cast<std::int32_t>(made.size());
          const auto [chain, first] = chains.try_emplace(bits_of(plan.production), index, index);
          if (!first) {
            auto& [head, tail] = chain->second;
            if (plan.npv <= made[static_cast<std::size_t>(tail)].npv) {
              continue;  // an earlier plan of this production ends at least as high
            }
            // Plans of this production whose NPV lies too far below the new one can no longer
            // end as high; they leave the chain (and the curve) from its low end.
            while (head != -1) {
              const Partial& lower = made[static_cast<std::size_t>(head)];
              const double magnitude = std::max(std::fabs(static_cast<double>(lower.npv)),
                                                std::fabs(static_cast<double>(plan.npv))) +
                                       largest_npv_after[static_cast<std::size_t>(i) + 1];
              if (static_cast<double>(plan.npv) - static_cast<double>(lower.npv) <=
                  tie_margin(remaining, magnitude)) {
                break;
              }
              alive[static_cast<std::size_t>(head)] = false;
              head = next_in_key[static_cast<std::size_t>(head)];
            }
            if (head == -1) {
              head = index;
            } else {
              next_in_key[static_cast<std::size_t>(tail)] = index;
            }
            tail = index;
          }
          made.push_back(plan);
          next_in_key.push_back(-1);
          alive.push_back(true);
        }
      }
      result.partial_plans += static_cast<std::int64_t>(made.size());
      kept.clear();
      std::vector<Step>& step = steps[static_cast<std::size_t>(i)];
      for (std::size_t k = 0; k < made.size(); ++k) {
        if (alive[k]) {
          step.push_back({made[k].parent, made[k].option});
          Partial plan = made[k];
          plan.parent = static_cast<std::int32_t>(step.size() - 1);
          kept.push_back(plan);
        }
      }
      kept_over_mines += static_cast<std::int64_t>(step.size());
      // The whole curve's plans of one mine seldom fall in number from one mine to the next, so
      // a curve whose later mines would, at this mine's count, pass the limit is given up here
      // rather than after the seconds it would take to get there. A reach's window narrows
      // towards the last mine, so its counts fall there: it is taken to keep half as many on
      // average over the later mines.
      const std::int64_t here = static_cast<std::int64_t>(step.size());
      const std::int64_t estimate = reach == nullptr ? here * remaining : here * remaining / 2;
      // The points number at least the productions of this mine where each of them stays
      // reachable to the end (and no window leaves it out), so their plans' options are known
      // to pass their limit already.
      const bool points_known =
          i == n - 1 || (reach == nullptr && zero_after[static_cast<std::size_t>(i)]);
      const std::int64_t points_at_least =
          i == n - 1 ? here : static_cast<std::int64_t>(chains.size());
      if (kept_over_mines + estimate > FRONTIER_KEPT_PLAN_LIMIT ||
          (points_known && points_at_least * n > FRONTIER_PLAN_OPTION_LIMIT)) {
        result.status = FrontierStatus::too_large;
        result.mine = i;
        return result;
      }
    }

    // One plan is left for each production of the last mine: the curve's points.
    std::vector<std::int32_t> order(kept.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
      order[k] = static_cast<std::int32_t>(k);
    }
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
      return kept[static_cast<std::size_t>(a)].production <
             kept[static_cast<std::size_t>(b)].production;
    });
    Frontier frontier{static_cast<int>(kept.size()), n, nullptr, nullptr, nullptr};
    frontier.production = static_cast<float*>(std::malloc(sizeof(float) * order.size()));
    frontier.npv = static_cast<float*>(std::malloc(sizeof(float) * order.size()));
    frontier.plans = static_cast<std::int32_t*>(
        std::malloc(sizeof(std::int32_t) * order.size() * static_cast<std::size_t>(n)));
    if (frontier.production == nullptr || frontier.npv == nullptr || frontier.plans == nullptr) {
      free_frontier(frontier);
      result.status = FrontierStatus::no_memory;
      return result;
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
      const Partial& point = kept[static_cast<std::size_t>(order[k])];
      frontier.production[k] = point.production;
      frontier.npv[k] = point.npv;
      std::int32_t* plan = frontier.plans + k * static_cast<std::size_t>(n);
      std::int32_t at = static_cast<std::int32_t>(order[k]);
      for (int i = n - 1; i >= 0; --i) {
        const Step& step = steps[static_cast<std::size_t>(i)][static_cast<std::size_t>(at)];
        plan[i] = step.option;
        at = step.parent;
      }
    }
    result.status = FrontierStatus::built;
    result.frontier = frontier;
  } catch (const std::bad_alloc&) {
    result.status = FrontierStatus::no_memory;
  }
  return result;
}

void free_frontier(Frontier frontier) {
  std::free(frontier.plans);
  std::free(frontier.npv);
  std::free(frontier.production);
}

float frontier_penalty(const Frontier& frontier, int k, float target, float shortfall_weight,
                       float excess_weight) {
  return production_penalty(frontier.production[k], target, shortfall_weight, excess_weight);
}

float frontier_value(const Frontier& frontier, int k, float target, float shortfall_weight,
                     float excess_weight) {
  return value_less_penalty(frontier.npv[k], frontier.production[k], target, shortfall_weight,
                            excess_weight);
}

int best_frontier_point(const Frontier& frontier, float target, float shortfall_weight,
                        float excess_weight) {
  int point = 0;
  float best_value = frontier_value(frontier, 0, target, shortfall_weight, excess_weight);
  for (int k = 1; k < frontier.count; ++k) {
    const float value = frontier_value(frontier, k, target, shortfall_weight, excess_weight);
    if (value > best_value ||
        (value == best_value &&
         std::lexicographical_compare(
             frontier_plan(frontier, k), frontier_plan(frontier, k) + frontier.n,
             frontier_plan(frontier, point), frontier_plan(frontier, point) + frontier.n))) {
      point = k;
      best_value = value;
    }
  }
  return point;
}
