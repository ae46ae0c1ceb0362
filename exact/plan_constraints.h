#pragma once

#include <cstddef>
#include <cstdint>

#include "exact/plan_count.h"

// What the planner imposes on the plans: a mine held to one option (--fixar MINA=OPCAO) or an
// option a mine may not take (--excluir MINA=OPCAO). Mines are counted from 1 and options from 0
// on the command line, as lavra prints them; here both from 0.
enum class ConstraintKind { fix, exclude };

struct PlanConstraint {
  ConstraintKind kind;
  int mine;
  int option;
};

// How many --fixar and --excluir one command line may give.
inline constexpr int MAX_PLAN_CONSTRAINTS = 4096;

// The options each mine of an n x m table may take under the constraints: allowed[i * m + j] is 1
// where mine i may take option j, 0 where not. Returns false, with one Portuguese phrase in
// error, for a mine or option outside the table, a mine fixed twice, a fixed option also
// excluded, or a mine left with no option.
bool fill_allowed_options(const PlanConstraint* constraints, int count, int n, int m,
                          unsigned char* allowed, char* error, std::size_t error_size);

// How many plans take allowed options only (fewer than the n x m table has).
PlanCount allowed_plan_count(const unsigned char* allowed, int n, int m);
