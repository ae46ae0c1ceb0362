/*
 * Turns a run's results into the bytes of an .xlsx workbook. results_workbook has each sheet built
 * as rows of typed cells from one WorkbookInput, which the builders only read, and passes the
 * sheets on in tab order. The plan sheet shows one result, exact or float, as
 * first_result_is_exact decides, and append_arithmetic_rows then adds what the other arithmetic
 * has to say. The curve and target sheets read the frontier through its pointer without a test, so
 * the caller must test it first.
 */
#include "workbook/results_workbook.h"

#include <algorithm>
#include <vector>

#include "reports/changed_mines_text.h"
#include "reports/constraint_words.h"
#include "reports/plan_figures.h"
#include "reports/plan_text.h"
#include "search/objective.h"
#include "workbook/workbook_file.h"

namespace {

using Row = std::vector<Cell>;

// A plan's totals, penalty and fo as `objective` forms them, as the console's reports print them.
Row labelled(const char* label, Cell value) {
  return {text_cell(label), std::move(value)};
}

// The headings of a table of plans: its own columns, then one a mine.
Row plan_headings(std::vector<const char*> columns, int n) {
  Row row;
  for (const char* column : columns) {
    row.push_back(heading_cell(column));
  }
  // Mines count from 0 in the arrays and from 1 in the sheet: index 0 is headed "mina 1".
  for (int i = 0; i < n; ++i) {
    row.push_back(heading_cell("mina " + std::to_string(i + 1)));
  }
  return row;
}

// Adds one cell a mine, in the order of plan_headings' mine columns, so a row must already hold
// exactly as many cells as the sheet's own headings or the options shift under the wrong mine.
void append_options(Row* row, const std::int32_t* plan, int n) {
  for (int i = 0; i < n; ++i) {
    row->push_back(whole_cell(plan[i]));
  }
}

// The rows that name the arithmetic of the plan sheet's optimum and give the other arithmetic's
// answer: the exact optimum's figures without rounding and the float room where it is the first
// result, with the float search's best where that stopped; the exact optimum beside a float one.
void append_arithmetic_rows(const WorkbookInput& input, Sheet* sheet) {
  const ExactResults& results = input.results;
  const ExactArithmeticResult* exact = results.exact;
  const int n = input.problem.n;
  if (!first_result_is_exact(results)) {
    sheet->rows.push_back(labelled("aritmetica", text_cell("float do lavra")));
    // Without an exact result there is nothing to compare, and the sheet ends with the name of the
    // arithmetic.
    if (exact == nullptr) {
      return;
    }
    // Compares the plans option by option, not their values: two different plans of equal fo still
    // give "outro plano".
    const bool same = std::equal(results.optimum_plan, results.optimum_plan + n, exact->plan);
    sheet->rows.push_back(labelled(
        "otimo na aritmetica exata",
        text_cell(same ? "o mesmo plano" : "outro plano: " + plan_text(exact->plan, n, ' '))));
    sheet->rows.push_back(labelled("fo exato", double_cell(static_cast<double>(exact->value))));
    sheet->rows.push_back(labelled("otimo exato comprovado",
                                   text_cell(exact->summary.optimum_proven ? "sim" : "nao")));
    return;
  }
  // From here on exact is read without a test, which relies on first_result_is_exact being true
  // only when there is an exact result.
  sheet->rows.push_back(labelled("aritmetica", text_cell("exata")));
  sheet->rows.push_back(labelled("fo exato", double_cell(static_cast<double>(exact->value))));
  sheet->rows.push_back(
      labelled("producao exata", double_cell(static_cast<double>(exact->production))));
  sheet->rows.push_back(labelled("vpl exato", double_cell(static_cast<double>(exact->npv))));
  sheet->rows.push_back(
      labelled("penalidade exata", double_cell(static_cast<double>(exact->penalty))));
  sheet->rows.push_back(labelled("folga do arredondamento float", double_cell(exact->float_room)));
  // The exact result comes first here, so a float optimum that is present is reported as the best
  // found, with its bound, and not as proven. Without one, the row says that the float search was
  // not asked for.
  if (results.has_optimum) {
    sheet->rows.push_back(labelled("otimo float", text_cell("nao comprovado no tempo dado")));
    sheet->rows.push_back(labelled("melhor fo float achado", real_cell(results.optimum.value)));
    sheet->rows.push_back(labelled("limite superior float comprovado",
                                   double_cell(confined_float_bound(*exact, results.upper_bound))));
  } else {
    sheet->rows.push_back(labelled("otimo float", text_cell("nao pedido (--aritmetica exata)")));
  }
}

// The plan, its fo, its count, its proof and its bound must all come from the same result, so each
// choice below follows exact_first or a first_result helper. Mixing them would pair one
// arithmetic's plan with the other's figures.
Sheet plan_sheet(const WorkbookInput& input) {
  const ExactProblem& problem = input.problem;
  const ExactResults& results = input.results;
  const bool exact_first = first_result_is_exact(results);
  const std::int32_t* plan = first_result_plan(results);
  const PlanFigures figures = plan_figures(problem, plan);
  Sheet sheet{PLAN_SHEET, {}, false, {}};
  sheet.rows.push_back(
      {heading_cell("mina"), heading_cell("opcao"), heading_cell("producao"), heading_cell("vpl")});
  // The mine is shown from 1 but the option as the tables index it, from 0: plan[0] = 3 gives the
  // row 1, 3, production[0][3], npv[0][3].
  for (int i = 0; i < problem.n; ++i) {
    sheet.rows.push_back({whole_cell(i + 1), whole_cell(plan[i]),
                          real_cell(problem.production[i][plan[i]]),
                          real_cell(problem.npv[i][plan[i]])});
  }
  // The blank cell stands in the option column, which has no total, and keeps the sums under
  // "producao" and "vpl".
  sheet.rows.push_back({heading_cell("total"),
                        {CellKind::blank, ""},
                        real_cell(figures.totals.production),
                        real_cell(figures.totals.npv)});
  // An empty row parts the table of mines from the label and value pairs that follow.
  sheet.rows.push_back({});
  sheet.rows.push_back(labelled("penalidade", real_cell(figures.penalty)));
  // The console's "fo otimo" is the search's value, which is the plan's fo to the bit; the exact
  // optimum's plan has its float fo here and its exact value below.
  sheet.rows.push_back(labelled(
      "fo", real_cell(exact_first ? results.exact->optimum.float_value : results.optimum.value)));
  sheet.rows.push_back(
      labelled("planos com esse valor",
               count_cell(exact_first ? results.exact->optimum.count : results.optimum.count)));
  sheet.rows.push_back(labelled("planos", count_cell(input.plan_count)));
  const bool proven = first_result_proven(results);
  sheet.rows.push_back(labelled("otimo comprovado", text_cell(proven ? "sim" : "nao")));
  // A proven optimum is its own upper bound, so the bound gets a row only when the proof is
  // lacking.
  if (!proven) {
    sheet.rows.push_back(labelled(
        "limite superior comprovado",
        double_cell(exact_first ? results.exact->summary.upper_bound : results.upper_bound)));
  }
  append_arithmetic_rows(input, &sheet);
  return sheet;
}

Sheet parameters_sheet(const WorkbookInput& input) {
  const ExactProblem& problem = input.problem;
  Sheet sheet{PARAMETERS_SHEET, {}, false, {}};
  sheet.rows.push_back({heading_cell("parametro"), heading_cell("valor")});
  sheet.rows.push_back(labelled("tabela de producao", text_cell(input.production_source)));
  sheet.rows.push_back(labelled("tabela de VPL", text_cell(input.npv_source)));
  sheet.rows.push_back(labelled("minas", whole_cell(problem.n)));
  sheet.rows.push_back(labelled("opcoes", whole_cell(problem.m)));
  sheet.rows.push_back(labelled("meta", real_cell(problem.target)));
  sheet.rows.push_back(labelled("peso da falta", real_cell(problem.shortfall_weight)));
  sheet.rows.push_back(labelled("peso do excesso", real_cell(problem.excess_weight)));
  // No words means no constraint, which the sheet spells out as "nenhuma" so that the cell is not
  // left empty.
  const std::string constraints = constraint_words(problem.allowed, problem.n, problem.m, false);
  sheet.rows.push_back(
      labelled("restricoes", text_cell(constraints.empty() ? "nenhuma" : constraints)));
  return sheet;
}

Sheet best_plans_sheet(const WorkbookInput& input) {
  const ExactProblem& problem = input.problem;
  const ExactResults& results = input.results;
  Sheet sheet{BEST_PLANS_SHEET, {}, false, {}};
  sheet.rows.push_back(
      plan_headings({"posicao", "fo", "producao", "vpl", "penalidade"}, problem.n));
  for (int j = 0; j < results.best_count; ++j) {
    // The plans lie end to end, n options each: with n = 5, plan j = 2 starts at element 10. The
    // cast comes before the product so that it is formed in size_t and not in int.
    const std::int32_t* plan = results.best_plans + static_cast<std::size_t>(j) * problem.n;
    const PlanFigures figures = plan_figures(problem, plan);
    Row row{whole_cell(j + 1), real_cell(results.best_values[j]),
            real_cell(figures.totals.production), real_cell(figures.totals.npv),
            real_cell(figures.penalty)};
    append_options(&row, plan, problem.n);
    sheet.rows.push_back(std::move(row));
  }
  // The note goes below the list, which holds the plans found until the search stopped.
  if (!results.best_proven) {
    sheet.rows.push_back({text_cell("busca interrompida: a lista nao esta comprovada")});
  }
  return sheet;
}

Sheet curve_sheet(const WorkbookInput& input) {
  const ExactProblem& problem = input.problem;
  const Frontier& frontier = *input.frontier;
  Sheet sheet{CURVE_SHEET, {}, true, {}};
  sheet.rows.push_back(plan_headings({"producao", "vpl", "penalidade", "fo"}, frontier.n));
  // One row a frontier point, in the frontier's order; penalty and fo are taken at the problem's
  // own target, unlike those of targets_sheet.
  for (int k = 0; k < frontier.count; ++k) {
    Row row{real_cell(frontier.production[k]), real_cell(frontier.npv[k]),
            real_cell(frontier_penalty(frontier, k, problem.target, problem.shortfall_weight,
                                       problem.excess_weight)),
            real_cell(frontier_value(frontier, k, problem.target, problem.shortfall_weight,
                                     problem.excess_weight))};
    append_options(&row, frontier_plan(frontier, k), frontier.n);
    sheet.rows.push_back(std::move(row));
  }
  // The chart takes x from column 0, "producao", and y from column 1, "vpl". Row 0 holds the
  // headings, so the points fill rows 1 to count: 3 points lie in rows 1 to 3. Moving those
  // columns or adding a row above them means changing these numbers.
  sheet.chart = {"Curva de producao e VPL", "producao", "vpl", 0, 1, 1, frontier.count};
  return sheet;
}

Sheet targets_sheet(const WorkbookInput& input) {
  const ExactProblem& problem = input.problem;
  const Frontier& frontier = *input.frontier;
  Sheet sheet{TARGETS_SHEET, {}, false, {}};
  sheet.rows.push_back(plan_headings(
      {"meta", "fo", "producao", "vpl", "penalidade", "minas que mudam"}, frontier.n));
  for (int t = 0; t < input.target_count; ++t) {
    // target_points gives an index into the frontier, and several targets may share one point. The
    // fo and penalty still differ between such rows, since each is worked out at the row's own
    // target with the problem's weights.
    const int k = input.target_points[t];
    const float target = input.targets[t];
    Row row{real_cell(target),
            real_cell(frontier_value(frontier, k, target, problem.shortfall_weight,
                                     problem.excess_weight)),
            real_cell(frontier.production[k]),
            real_cell(frontier.npv[k]),
            real_cell(frontier_penalty(frontier, k, target, problem.shortfall_weight,
                                       problem.excess_weight)),
            text_cell(changed_mines_text(frontier, input.target_points, t, "-"))};
    append_options(&row, frontier_plan(frontier, k), frontier.n);
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

}  // namespace

std::string results_workbook(const WorkbookInput& input) {
  std::vector<Sheet> sheets;
  sheets.push_back(plan_sheet(input));
  sheets.push_back(parameters_sheet(input));
  if (input.results.has_best) {
    sheets.push_back(best_plans_sheet(input));
  }
  // The frontier may be there for the targets alone, so the curve also needs shows_curve, while
  // the target sheet below needs only the frontier and at least one target.
  if (input.frontier != nullptr && input.shows_curve) {
    sheets.push_back(curve_sheet(input));
  }
  if (input.frontier != nullptr && input.target_count > 0) {
    sheets.push_back(targets_sheet(input));
  }
  return workbook_bytes(sheets.data(), static_cast<int>(sheets.size()));
}
