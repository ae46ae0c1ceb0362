/*
 * Turns the planner's fixings and exclusions into an n x m table of 0 and 1, and counts the plans
 * that table leaves. The table starts all 1 and is narrowed in passes: ranges are checked, fixings
 * rewrite whole rows, exclusions clear single entries, and last each row must still have an
 * option. The first conflict met ends the work with its phrase in error, and allowed is then only
 * partly narrowed.
 */
#include "exact/plan_constraints.h"

#include <cstdio>

namespace {

const char* option_name(ConstraintKind kind) {
  return kind == ConstraintKind::fix ? "--fixar" : "--excluir";
}

}  // namespace

bool fill_allowed_options(const PlanConstraint* constraints, int count, int n, int m,
                          unsigned char* allowed, char* error, std::size_t error_size) {
  const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(m);
  for (std::size_t c = 0; c < cells; ++c) {
    allowed[c] = 1;
  }
  // Every constraint is checked before a row is touched, since the later passes index allowed by
  // mine and option without checking again. Messages add 1 to the mine to match the command line.
  for (int c = 0; c < count; ++c) {
    const PlanConstraint& constraint = constraints[c];
    if (constraint.mine < 0 || constraint.mine >= n) {
      std::snprintf(error, error_size, "%s %d=%d: a mina %d nao existe (as minas vao de 1 a %d)",
                    option_name(constraint.kind), constraint.mine + 1, constraint.option,
                    constraint.mine + 1, n);
      return false;
    }
    if (constraint.option < 0 || constraint.option >= m) {
      std::snprintf(error, error_size, "%s %d=%d: a opcao %d nao existe (as opcoes vao de 0 a %d)",
                    option_name(constraint.kind), constraint.mine + 1, constraint.option,
                    constraint.option, m - 1);
      return false;
    }
  }
  // Fixed mines first, so that an exclusion given before the fixing still meets it.
  for (int c = 0; c < count; ++c) {
    const PlanConstraint& fixed = constraints[c];
    if (fixed.kind != ConstraintKind::fix) {
      continue;
    }
    // Looking only at earlier constraints meets each pair once. Fixing a mine twice to the same
    // option is refused too.
    for (int d = 0; d < c; ++d) {
      if (constraints[d].kind == ConstraintKind::fix && constraints[d].mine == fixed.mine) {
        std::snprintf(error, error_size, "a mina %d foi fixada duas vezes (--fixar %d=%d e %d=%d)",
                      fixed.mine + 1, fixed.mine + 1, constraints[d].option, fixed.mine + 1,
                      fixed.option);
        return false;
      }
    }
    unsigned char* row = allowed + static_cast<std::size_t>(fixed.mine) * m;
    for (int j = 0; j < m; ++j) {
      row[j] = j == fixed.option ? 1 : 0;
    }
  }
  for (int c = 0; c < count; ++c) {
    const PlanConstraint& excluded = constraints[c];
    if (excluded.kind != ConstraintKind::exclude) {
      continue;
    }
    unsigned char* row = allowed + static_cast<std::size_t>(excluded.mine) * m;
    // All constraints are searched, so the order given does not matter. Excluding another option
    // of a fixed mine is accepted: with mine 2 fixed to 3, excluding its option 1 clears an entry
    // already 0.
    for (int d = 0; d < count; ++d) {
      if (constraints[d].kind == ConstraintKind::fix && constraints[d].mine == excluded.mine &&
          constraints[d].option == excluded.option) {
        std::snprintf(error, error_size, "--fixar %d=%d e --excluir %d=%d se contradizem",
                      excluded.mine + 1, excluded.option, excluded.mine + 1, excluded.option);
        return false;
      }
    }
    row[excluded.option] = 0;
  }
  // Only exclusions can empty a row, as a fixing leaves one option and its exclusion was refused
  // above.
  for (int i = 0; i < n; ++i) {
    const unsigned char* row = allowed + static_cast<std::size_t>(i) * m;
    bool any = false;
    for (int j = 0; j < m; ++j) {
      any = any || row[j] != 0;
    }
    if (!any) {
      std::snprintf(error, error_size, "todas as opcoes da mina %d foram excluidas", i + 1);
      return false;
    }
  }
  return true;
}

// The product of the allowed options of each mine: rows with 2, 1 and 4 allowed give 8 plans, and
// a row with none gives 0.
PlanCount allowed_plan_count(const unsigned char* allowed, int n, int m) {
  PlanCount count = plan_count_of(1);
  for (int i = 0; i < n; ++i) {
    std::uint32_t options = 0;
    for (int j = 0; j < m; ++j) {
      options += allowed[static_cast<std::size_t>(i) * m + j] != 0 ? 1 : 0;
    }
    multiply_plans(&count, options);
  }
  return count;
}
