#pragma once

#include <cstdint>

#include "exact/exact_arithmetic_search.h"
#include "exact/exact_search.h"
#include "reports/csv_style.h"
#include "reports/exact_arithmetic_result.h"
#include "reports/exact_results.h"
#include "reports/plan_figures.h"

// The last line of each console report: "Tempo de execucao" and the seconds, right-aligned in
// eight characters as in lavra's report.
void print_seconds(double seconds);
// The end of a CSV header: one column a mine, mina_1 to mina_n, the columns in `after` (each
// with its leading comma) and the line break.
void print_csv_mine_columns(int n, CsvStyle style, const char* after = "");
// The columns after the mines' that name the arithmetic of a row of the optimum's CSV: the
// arithmetic the row's plan is the optimum of (or the best met in), whether that optimum and its
// count are proven, the proven bound where not, the plan's exact figures where the exact
// arithmetic gave them, and the float room. The columns before them keep their meaning: the
// plan's figures in lavra's float arithmetic and the count of plans of the row's value.
inline constexpr char OPTIMUM_ARITHMETIC_COLUMNS[] =
    ",aritmetica,otimo_comprovado,contagem_comprovada,limite_superior,fo_exato,producao_exata,"
    "vpl_exato,penalidade_exata,folga_float";

// A row's cells under OPTIMUM_ARITHMETIC_COLUMNS for a plan of the exact arithmetic, each with
// its leading comma, then the line break: "exata", whether the optimum and the row's count are
// proven, the proven bound on the optimum where it is not, the plan's exact figures and the
// float room.
void print_exact_arithmetic_cells(bool optimum_proven, bool count_proven, double upper_bound,
                                  const ExactFigures& figures, double float_room, CsvStyle style);
// A CSV row's cells of a plan: its options, one a mine; its float fo, production, NPV and penalty.
void print_csv_options(const std::int32_t* plan, int n, CsvStyle style);
void print_csv_figures(PlanFigures figures, CsvStyle style);

// Each mine's option in `plan` with its production and NPV, under a heading naming the plan
// (`which`), then the totals and the penalty of its figures.
void print_mine_figures(ExactProblem problem, const std::int32_t* plan, const char* which,
                        PlanFigures figures);

// The default report: the optimal plan's "Mina k=j" lines, each mine's option with its
// production and NPV, the totals, the penalty, fo, how many of plan_count plans tie with it and
// the seconds taken.
void print_optimum_report(ExactProblem problem, const std::int32_t* optimum_plan, Optimum optimum,
                          const PlanCount& plan_count, double seconds);

// The float optimum's report as print_optimum_report has it, then which arithmetic it is proven
// in and the exact arithmetic's optimum beside it: the same plan or another, its value and ties.
void print_optimum_report_with_exact(ExactProblem problem, const std::int32_t* optimum_plan,
                                     Optimum optimum, const ExactArithmeticResult& exact,
                                     const PlanCount& plan_count, double seconds);

// What a float search stopped before its proof had met: its best fo and its proven bound.
struct FloatSearchMet {
  float value;
  double upper_bound;
};

// The exact arithmetic's optimum as the first result: its plan, the plan's figures, its value
// (or, stopped, the best met with the proven bound), its ties, the plan's float fo and how far
// float rounding can put any plan above its exact value, with why the float optimum is not shown:
// not asked (float_met nullptr), or stopped, with what it met.
void print_exact_arithmetic_report(ExactProblem problem, const ExactArithmeticResult& exact,
                                   const FloatSearchMet* float_met, const PlanCount& plan_count,
                                   double seconds);

// The `count` best plans (plans[j * n] ... for plan j, best first, values[j] its fo), each with
// its fo and totals, then the seconds taken.
void print_best_plans_report(ExactProblem problem, const std::int32_t* plans, const float* values,
                             int count, const PlanCount& plan_count, double seconds);

// A given plan: its lines, options, totals, penalty and fo, the optimum and the plan reaching it,
// the gap in fo and in per cent, and how many plans are strictly better.
void print_plan_check_report(ExactProblem problem, const std::int32_t* plan,
                             const std::int32_t* optimum_plan, Optimum optimum,
                             const PlanCount& better, const PlanCount& plan_count, double seconds);

// The same results as CSV: a header line, then one plan a line (no time: it is not a result).
// The optimum's has a row for each arithmetic the run searched, the first result first (the
// float optimum where proven, else the exact one), each naming its arithmetic in columns after
// the mines'.
// With CSV_SEMICOLONS_DECIMAL_COMMAS, columns are separated by semicolons and decimals written with
// a comma.
void print_optimum_csv(ExactProblem problem, const ExactResults& results,
                       const PlanCount& plan_count, CsvStyle style);
void print_best_plans_csv(ExactProblem problem, const std::int32_t* plans, int count,
                          CsvStyle style);
// --plano's: planos_melhores is the count of better plans, or stopped the plans met, and
// planos_melhores_no_maximo, after the mines, its proven upper bound (better_most; empty where
// nullptr, none known), every digit of each.
void print_plan_check_csv(ExactProblem problem, const std::int32_t* plan,
                          const std::int32_t* optimum_plan, Optimum optimum,
                          const PlanCount& better, const PlanCount* better_most, CsvStyle style);

// The best plan a search stopped before its proof had found: its lines, options, totals,
// penalty and fo, the proven upper bound on the optimum and the largest gap it leaves, and how
// many plans of that value the search had met (at least that many tie), of plan_count.
void print_stopped_optimum_report(ExactProblem problem, const std::int32_t* found_plan,
                                  Optimum found, double upper_bound, const PlanCount& plan_count,
                                  double seconds);

// The best plans a search stopped before its proof had met (perhaps none, perhaps fewer than
// asked): each is a real plan with its exact fo, and the j-th best plan of all has at least the
// fo of the j-th listed; `outside_bound` is the proven bound on the fo of every plan not listed.
void print_stopped_best_plans_report(ExactProblem problem, const std::int32_t* plans,
                                     const float* values, int count, double outside_bound,
                                     const PlanCount& plan_count, double seconds);

// A given plan checked by searches that may have stopped: the optimum (proven, or the best fo
// met with the proven bound on it, and so the gap as a range) and the plans strictly better
// (proven, or the lower bound met before the stop).
struct PlanCheckBounds {
  bool optimum_proven;
  double upper_bound;  // when the optimum is not proven
  bool better_proven;
  const PlanCount* better_most;  // not proven: an upper bound on the count (nullptr: none)
};
void print_stopped_plan_check_report(ExactProblem problem, const std::int32_t* plan,
                                     const std::int32_t* optimum_plan, Optimum optimum,
                                     const PlanCount& better, PlanCheckBounds bounds,
                                     const PlanCount& plan_count, double seconds);
