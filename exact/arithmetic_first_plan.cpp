/*
 * Builds one allowed plan greedily, then improves it by local search. The greedy pass walks the
 * mines in order, carrying 128-bit sums to feed the bound and double totals beside them. The
 * improvement rounds work on the doubles alone: a sweep of single-mine changes runs first, and the
 * costlier search over pairs runs only when that sweep changes nothing. The plan and its totals
 * must change together, since each later move is valued as a difference from those totals.
 */
#include "exact/arithmetic_first_plan.h"

#include <algorithm>
#include <cmath>

namespace {

// The plan's totals in double, near enough to judge a move by.
struct Totals {
  double npv;
  double production;
};

double value_of(const ExactProblem& problem, Totals totals) {
  return value_in_double(problem, totals.npv, totals.production);
}

// One pass over the mines taking, for each, its best option with the others held.
bool improve_one_mine(const ExactProblem& problem, const unsigned char* allowed,
                      std::vector<std::int32_t>* plan, Totals* totals, double tolerance) {
  bool improved = false;
  for (int i = 0; i < problem.n; ++i) {
    const int now = (*plan)[static_cast<std::size_t>(i)];
    // With the mine's present option taken out once, each candidate costs one addition instead of
    // a new sum over the mines.
    const Totals without = {totals->npv - problem.npv[i][now],
                            totals->production - problem.production[i][now]};
    double best = value_of(problem, *totals);
    int best_option = now;
    for (int k = 0; k < problem.m; ++k) {
      if (allowed[static_cast<std::size_t>(i) * problem.m + k] == 0 || k == now) {
        continue;
      }
      const double value = value_of(problem, {without.npv + problem.npv[i][k],
                                              without.production + problem.production[i][k]});
      // The gain must exceed the tolerance over the best so far: with best 100 and tolerance 0.5,
      // 100.4 is passed over and 100.6 taken. Accepted moves thus raise the value, and rounding
      // cannot make the rounds swap back and forth.
      if (value > best + tolerance) {
        best = value;
        best_option = k;
      }
    }
    // Applied at once, so the mines after this one are judged against the new totals.
    if (best_option != now) {
      (*plan)[static_cast<std::size_t>(i)] = best_option;
      *totals = {without.npv + problem.npv[i][best_option],
                 without.production + problem.production[i][best_option]};
      improved = true;
    }
  }
  return improved;
}

// A move of one mine to another option, by what it changes.
struct Move {
  double production;
  double npv;
  int mine;
  int option;
};

// The best pair of moves of two mines: for each move, the moves of other mines whose production
// change lands the total nearest the target are the ones a pair can gain by, so each move looks
// at its neighbours in production order on both sides of that point.
bool improve_two_mines(const ExactProblem& problem, const unsigned char* allowed,
                       std::vector<std::int32_t>* plan, Totals* totals, double tolerance) {
  std::vector<Move> moves;
  for (int i = 0; i < problem.n; ++i) {
    const int now = (*plan)[static_cast<std::size_t>(i)];
    for (int k = 0; k < problem.m; ++k) {
      if (allowed[static_cast<std::size_t>(i) * problem.m + k] != 0 && k != now) {
        // Widened before subtracting, so that the difference is not rounded to float. These are
        // changes from the present plan, so they hold for this call only.
        moves.push_back({static_cast<double>(problem.production[i][k]) - problem.production[i][now],
                         static_cast<double>(problem.npv[i][k]) - problem.npv[i][now], i, k});
      }
    }
  }
  // The binary search below needs this order.
  std::sort(moves.begin(), moves.end(),
            [](const Move& a, const Move& b) { return a.production < b.production; });
  constexpr std::ptrdiff_t NEIGHBOURS = 24;
  const double start = value_of(problem, *totals);
  double best = start;
  const Move* first = nullptr;
  const Move* second = nullptr;
  for (const Move& move : moves) {
    // The change the second move would have to bring: with target 100, total 90 and a move of +4,
    // it is 6.
    const double wanted =
        static_cast<double>(problem.target) - totals->production - move.production;
    const auto at = std::lower_bound(moves.begin(), moves.end(), wanted,
                                     [](const Move& a, double p) { return a.production < p; }) -
                    moves.begin();
    // At most 24 moves on each side, cut at the ends: at = 10 gives the range 0 to 34. A pair
    // outside these windows is not tried.
    const std::ptrdiff_t low = std::max<std::ptrdiff_t>(0, at - NEIGHBOURS);
    const std::ptrdiff_t high =
        std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(moves.size()), at + NEIGHBOURS);
    for (std::ptrdiff_t j = low; j < high; ++j) {
      const Move& other = moves[static_cast<std::size_t>(j)];
      // A mine holds one option, so two moves of the same mine cannot be added.
      if (other.mine == move.mine) {
        continue;
      }
      const double value =
          value_of(problem, {totals->npv + move.npv + other.npv,
                             totals->production + move.production + other.production});
      if (value > best + tolerance) {
        best = value;
        first = &move;
        second = &other;
      }
    }
  }
  if (first == nullptr) {
    return false;
  }
  // The two mines differ, so applying the first move leaves the second's starting option as it
  // was.
  for (const Move* move : {first, second}) {
    const int now = (*plan)[static_cast<std::size_t>(move->mine)];
    totals->npv +=
        static_cast<double>(problem.npv[move->mine][move->option]) - problem.npv[move->mine][now];
    totals->production += static_cast<double>(problem.production[move->mine][move->option]) -
                          problem.production[move->mine][now];
    (*plan)[static_cast<std::size_t>(move->mine)] = move->option;
  }
  return true;
}

}  // namespace

void arithmetic_first_plan(const ExactProblem& problem, const ExactTables& tables,
                           const ArithmeticBounds& bounds, const unsigned char* allowed,
                           std::vector<std::int32_t>* plan) {
  const int n = problem.n;
  const int m = problem.m;
  plan->assign(static_cast<std::size_t>(n), 0);
  Sum128 npv = sum128_of(0);
  Sum128 production = sum128_of(0);
  Totals totals = {0.0, 0.0};
  for (int i = 0; i < n; ++i) {
    int chosen = -1;
    double chosen_bound = -INFINITY;
    for (int k = 0; k < m; ++k) {
      const std::size_t cell = static_cast<std::size_t>(i) * m + k;
      if (allowed[cell] == 0) {
        continue;
      }
      // Without bounds the options all tie at 0, and the first allowed one is kept.
      const double bound = bounds.bounded
                               ? arithmetic_bound(bounds, i + 1, sum128_add(npv, tables.npv[cell]),
                                                  sum128_add(production, tables.production[cell]))
                               : 0.0;
      if (chosen < 0 || bound > chosen_bound) {
        chosen = k;
        chosen_bound = bound;
      }
    }
    // Needs at least one allowed option for the mine: chosen would otherwise still be -1.
    const std::size_t cell = static_cast<std::size_t>(i) * m + chosen;
    npv = sum128_add(npv, tables.npv[cell]);
    production = sum128_add(production, tables.production[cell]);
    totals.npv += problem.npv[i][chosen];
    totals.production += problem.production[i][chosen];
    (*plan)[static_cast<std::size_t>(i)] = chosen;
  }
  // Moves worth less than the doubles' own rounding of the totals are not moves.
  const double tolerance = bounds.bounded ? bounds.margin[0] : 0.0;
  // Caps the work; the loop usually has its natural end when neither kind of move improves the
  // plan.
  constexpr int ROUNDS = 256;
  for (int round = 0; round < ROUNDS; ++round) {
    const bool one = improve_one_mine(problem, allowed, plan, &totals, tolerance);
    if (!one && !improve_two_mines(problem, allowed, plan, &totals, tolerance)) {
      break;
    }
  }
}
