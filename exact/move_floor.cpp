#include "exact/move_floor.h"

#include <algorithm>
#include <vector>

namespace {

// Each move is met with this many moves either side of its best partner's production.
constexpr int PARTNERS_EACH_SIDE = 64;
// The sets of two-mine moves met are at most this many for each plan of the list, and 64.
constexpr std::size_t SETS_PER_PLAN = 4;

struct Move {
  double production;  // the change of the plan's production, in double
  double npv;
  int mine;
  int option;
};

struct TwoMoves {
  double value;  // the plan's objective in double: a screen, never the order of the list
  int first;     // places in the moves' order
  int second;
};

// A set of two-mine moves: the best's move number `last` and the set `without` it (-1: none),
// which the sets met list before it.
struct MoveSet {
  double loss;
  int last;
  int without;
};

}  // namespace

void hold_moves_near(const ExactProblem& problem, const ExactTables& tables,
                     const unsigned char* allowed, const std::int32_t* plan, HeldPlans* held) {
  const int n = problem.n;
  const int m = problem.m;
  double npv = 0.0;
  double production = 0.0;
  for (int i = 0; i < n; ++i) {
    npv += problem.npv[i][plan[i]];
    production += problem.production[i][plan[i]];
  }
  const ExactValue own_value = exact_value(tables, plan);
  std::vector<Move> moves;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      if (j != plan[i] && allowed[static_cast<std::size_t>(i) * m + j] != 0) {
        moves.push_back(
            {static_cast<double>(problem.production[i][j]) - problem.production[i][plan[i]],
             static_cast<double>(problem.npv[i][j]) - problem.npv[i][plan[i]], i, j});
      }
    }
  }
  std::sort(moves.begin(), moves.end(),
            [](const Move& a, const Move& b) { return a.production < b.production; });
  const int count = static_cast<int>(moves.size());
  const std::size_t wanted = static_cast<std::size_t>(2 * held->k);
  std::vector<TwoMoves> best;  // a heap, the least value on top
  const auto later = [](const TwoMoves& a, const TwoMoves& b) { return a.value > b.value; };
  const auto offer = [&](double value, int first, int second) {
    if (best.size() == wanted && !(value > best.front().value)) {
      return;
    }
    best.push_back({value, first, second});
    std::push_heap(best.begin(), best.end(), later);
    if (best.size() > wanted) {
      std::pop_heap(best.begin(), best.end(), later);
      best.pop_back();
    }
  };
  for (int x = 0; x < count; ++x) {
    const double wanted_production = problem.target - production - moves[x].production;
    const int at = static_cast<int>(
        std::lower_bound(moves.begin(), moves.end(), wanted_production,
                         [](const Move& a, double p) { return a.production < p; }) -
        moves.begin());
    for (int y = std::max(0, at - PARTNERS_EACH_SIDE); y < std::min(count, at + PARTNERS_EACH_SIDE);
         ++y) {
      if (moves[y].mine <= moves[x].mine) {
        continue;  // each pair once, never one mine twice
      }
      offer(value_in_double(problem, npv + moves[x].npv + moves[y].npv,
                            production + moves[x].production + moves[y].production),
            x, y);
    }
  }
  std::sort(best.begin(), best.end(), later);
  // The plans: each two-mine move, then sets of them on distinct mines, fewest lost first.
  std::vector<std::vector<int>> changes;
  for (const TwoMoves& two : best) {
    changes.push_back({two.first, two.second});
  }
  // What each move loses against the plan, in best's order, so increasing: a set loses about
  // the sum of its moves' losses where each move brings the production back as it found it.
  const double own = value_in_double(problem, npv, production);
  std::vector<double> loss(best.size());
  for (std::size_t b = 0; b < best.size(); ++b) {
    loss[b] = std::max(0.0, own - best[b].value);
  }
  // Sets by increasing sum of losses: from a set whose last move is b, the set with b + 1 added
  // and the set with b + 1 in b's place; each set met once.
  std::vector<MoveSet> sets;  // those met, each its last move and the set without it
  std::vector<MoveSet> next;  // a heap, the least loss on top
  const auto more_lost = [](const MoveSet& a, const MoveSet& b) { return a.loss > b.loss; };
  if (!best.empty()) {
    next.push_back({loss[0], 0, -1});
  }
  const std::size_t set_limit = SETS_PER_PLAN * static_cast<std::size_t>(held->k) + 64;
  std::vector<int> mines;
  while (!next.empty() && sets.size() < set_limit) {
    std::pop_heap(next.begin(), next.end(), more_lost);
    const MoveSet set = next.back();
    next.pop_back();
    const int place = static_cast<int>(sets.size());
    sets.push_back(set);
    const std::size_t after = static_cast<std::size_t>(set.last) + 1;
    if (after < best.size()) {
      next.push_back({set.loss + loss[after], set.last + 1, place});
      std::push_heap(next.begin(), next.end(), more_lost);
      next.push_back({set.loss - loss[static_cast<std::size_t>(set.last)] + loss[after],
                      set.last + 1, set.without});
      std::push_heap(next.begin(), next.end(), more_lost);
    }
    if (set.without < 0) {
      continue;  // one move: held already
    }
    std::vector<int> change;
    mines.clear();
    for (int at = place; at >= 0; at = sets[static_cast<std::size_t>(at)].without) {
      const TwoMoves& two = best[static_cast<std::size_t>(sets[static_cast<std::size_t>(at)].last)];
      change.push_back(two.first);
      change.push_back(two.second);
      mines.push_back(moves[two.first].mine);
      mines.push_back(moves[two.second].mine);
    }
    std::sort(mines.begin(), mines.end());
    if (std::adjacent_find(mines.begin(), mines.end()) == mines.end()) {
      changes.push_back(change);
    }
  }
  std::vector<std::int32_t> plans(changes.size() * static_cast<std::size_t>(n));
  std::vector<ExactValue> values(changes.size());
  for (std::size_t r = 0; r < changes.size(); ++r) {
    std::int32_t* moved = plans.data() + r * static_cast<std::size_t>(n);
    std::copy_n(plan, n, moved);
    Sum128 moved_npv = own_value.npv;
    Sum128 moved_production = own_value.production;
    for (const int c : changes[r]) {
      const std::size_t was = static_cast<std::size_t>(moves[c].mine) * m + plan[moves[c].mine];
      const std::size_t cell = static_cast<std::size_t>(moves[c].mine) * m + moves[c].option;
      moved_npv = sum128_add(sum128_subtract(moved_npv, tables.npv[was]), tables.npv[cell]);
      moved_production = sum128_add(sum128_subtract(moved_production, tables.production[was]),
                                    tables.production[cell]);
      moved[moves[c].mine] = moves[c].option;
    }
    values[r] = exact_value_of_sums(tables, moved_npv, moved_production);
  }
  hold_plans(tables, plans.data(), values.data(), static_cast<int>(changes.size()), held);
}

void hold_unions_near(const ExactProblem& problem, const ExactTables& tables,
                      const std::int32_t* plan, const HeldPlans& near, HeldPlans* held) {
  const int n = problem.n;
  const int m = problem.m;
  // Each plan of near as the mines where it moved plan, and what the moves add to its sums.
  std::vector<std::vector<int>> moved(static_cast<std::size_t>(near.count));
  std::vector<Sum128> npv_change(static_cast<std::size_t>(near.count), sum128_of(0));
  std::vector<Sum128> production_change(static_cast<std::size_t>(near.count), sum128_of(0));
  const ExactValue own_value = exact_value(tables, plan);
  const Sum128 npv = own_value.npv;
  const Sum128 production = own_value.production;
  for (int r = 0; r < near.count; ++r) {
    const std::int32_t* other = near.plans.data() + static_cast<std::ptrdiff_t>(r) * n;
    for (int i = 0; i < n; ++i) {
      if (other[i] != plan[i]) {
        const std::size_t was = static_cast<std::size_t>(i) * m + plan[i];
        const std::size_t cell = static_cast<std::size_t>(i) * m + other[i];
        moved[static_cast<std::size_t>(r)].push_back(i);
        npv_change[static_cast<std::size_t>(r)] =
            sum128_add(npv_change[static_cast<std::size_t>(r)],
                       sum128_subtract(tables.npv[cell], tables.npv[was]));
        production_change[static_cast<std::size_t>(r)] =
            sum128_add(production_change[static_cast<std::size_t>(r)],
                       sum128_subtract(tables.production[cell], tables.production[was]));
      }
    }
  }
  // Held a list's worth at a time, so that the plans made wait in no larger table.
  std::vector<std::int32_t> plans;
  std::vector<ExactValue> values;
  std::vector<unsigned char> taken(static_cast<std::size_t>(n), 0);
  for (int a = 0; a < near.count; ++a) {
    const std::vector<int>& first = moved[static_cast<std::size_t>(a)];
    for (const int i : first) {
      taken[static_cast<std::size_t>(i)] = 1;
    }
    for (int b = a + 1; b < near.count; ++b) {
      const std::vector<int>& second = moved[static_cast<std::size_t>(b)];
      bool apart = true;
      for (const int i : second) {
        apart = apart && taken[static_cast<std::size_t>(i)] == 0;
      }
      if (!apart) {
        continue;
      }
      const std::int32_t* one = near.plans.data() + static_cast<std::ptrdiff_t>(a) * n;
      const std::int32_t* other = near.plans.data() + static_cast<std::ptrdiff_t>(b) * n;
      const std::size_t at = plans.size();
      plans.insert(plans.end(), one, one + n);
      for (const int i : second) {
        plans[at + static_cast<std::size_t>(i)] = other[i];
      }
      values.push_back(exact_value_of_sums(
          tables,
          sum128_add(npv, sum128_add(npv_change[static_cast<std::size_t>(a)],
                                     npv_change[static_cast<std::size_t>(b)])),
          sum128_add(production, sum128_add(production_change[static_cast<std::size_t>(a)],
                                            production_change[static_cast<std::size_t>(b)]))));
      if (static_cast<int>(values.size()) == held->k) {
        hold_plans(tables, plans.data(), values.data(), held->k, held);
        plans.clear();
        values.clear();
      }
    }
    for (const int i : first) {
      taken[static_cast<std::size_t>(i)] = 0;
    }
  }
  hold_plans(tables, plans.data(), values.data(), static_cast<int>(values.size()), held);
}
