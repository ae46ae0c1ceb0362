/*
 * Checks a table's size before a search by multiplying the options once per mine into a PlanCount,
 * giving up as soon as the product no longer fits; require_exact_limits ends the process when a
 * limit is passed.
 */
#include "exact/exact_limits.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

bool count_all_plans(int mines, int options, PlanCount* count) {
  *count = plan_count_of(1);
  for (int i = 0; i < mines; ++i) {
    if (!multiply_plans(count, static_cast<std::uint32_t>(options))) {
      return false;
    }
  }
  return true;
}

ExactLimit exact_limit_passed(int mines, int options) {
  if (mines > EXACT_MAX_MINES) {
    return ExactLimit::too_many_mines;
  }
  PlanCount all_plans;
  return count_all_plans(mines, options, &all_plans) ? ExactLimit::within
                                                     : ExactLimit::too_many_plans;
}

void require_exact_limits(int mines, int options) {
  // The sizes are tested first: 0 mines would leave the product at 1 and pass as within.
  if (mines >= 1 && options >= 1 && exact_limit_passed(mines, options) == ExactLimit::within) {
    return;
  }
  std::fprintf(stderr,
               "Busca exata: tabelas de %d minas x %d opcoes fora dos limites da busca (de 1 a "
               "%d minas, ao menos 1 opcao, opcoes elevado a minas abaixo de 2^%d)\n",
               mines, options, EXACT_MAX_MINES, PLAN_COUNT_BITS);
  std::exit(1);
}
