#include "exact/move_floor.h"

#include <algorithm>
#include <vector>

namespace {

// Each move is met with this many moves either side of its best partner's production.
constexpr int PARTNERS_EACH_SIDE = 64;
// The best this many two-mine moves are paired with one another.
constexpr int PAIRED_MOVES = 48;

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

}  // namespace

void hold_moves_near(const ExactProblem& problem, const ExactTables& tables,
                     const unsigned char* allowed, const std::int32_t* plan, HeldPlans* held) {
  const int n = problem.n;
  const int m = problem.m;
  double npv = 0.0;
  double production = 0.0;
  Sum128 exact_npv = sum128_of(0);
  Sum128 exact_production = sum128_of(0);
  for (int i = 0; i < n; ++i) {
    const std::size_t cell = static_cast<std::size_t>(i) * m + plan[i];
    npv += problem.npv[i][plan[i]];
    production += problem.production[i][plan[i]];
    exact_npv = sum128_add(exact_npv, tables.npv[cell]);
    exact_production = sum128_add(exact_production, tables.production[cell]);
  }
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
  // The plans: each two-mine move, then two of the best of them on four distinct mines.
  std::vector<std::vector<int>> changes;
  for (const TwoMoves& two : best) {
    changes.push_back({two.first, two.second});
  }
  const int paired = std::min(PAIRED_MOVES, static_cast<int>(best.size()));
  for (int a = 0; a < paired; ++a) {
    for (int b = a + 1; b < paired; ++b) {
      const int mines[4] = {moves[best[a].first].mine, moves[best[a].second].mine,
                            moves[best[b].first].mine, moves[best[b].second].mine};
      if (mines[0] != mines[2] && mines[0] != mines[3] && mines[1] != mines[2] &&
          mines[1] != mines[3]) {
        changes.push_back({best[a].first, best[a].second, best[b].first, best[b].second});
      }
    }
  }
  std::vector<std::int32_t> plans(changes.size() * static_cast<std::size_t>(n));
  std::vector<ExactValue> values(changes.size());
  for (std::size_t r = 0; r < changes.size(); ++r) {
    std::int32_t* moved = plans.data() + r * static_cast<std::size_t>(n);
    std::copy_n(plan, n, moved);
    Sum128 moved_npv = exact_npv;
    Sum128 moved_production = exact_production;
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
