/*
 * Prints the results of a search for the best plans as Portuguese console reports and as CSV, all
 * to stdout. A console report runs from a heading that says whether the result is proven, through
 * the plan and its figures, to the comparison with the optimum or a bound, and ends with the time.
 * The CSV printers join small pieces, some of which end the line while others leave it open, so
 * the calls must follow the order of the header. The pieces declared outside the unnamed
 * namespaces also serve the reports of the exact arithmetic. Nothing is kept between calls.
 */
#include "reports/exact_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/float_text.h"
#include "data/print_selection.h"
#include "exact/gap.h"
#include "reports/csv_style.h"
#include "reports/plan_count_text.h"
#include "reports/plan_figures.h"
#include "reports/plan_text.h"
#include "search/objective.h"

// The lines of the mines are read from the problem's tables, but the total and the penalty come
// from `figures`, so the caller must have computed those for this same plan. Each option indexes
// its mine's row directly and must be one of that mine's columns. Mines are printed from 1 and
// options from 0.
void print_mine_figures(ExactProblem problem, const std::int32_t* plan, const char* which,
                        PlanFigures figures) {
  std::printf("PRODUCAO E VPL DE CADA MINA NO PLANO %s\n", which);
  for (int i = 0; i < problem.n; ++i) {
    std::printf("Mina %d: opcao %d, producao %f, VPL %f \n", i + 1, static_cast<int>(plan[i]),
                static_cast<double>(problem.production[i][plan[i]]),
                static_cast<double>(problem.npv[i][plan[i]]));
  }
  std::printf("Total: producao %f, VPL %f \n", static_cast<double>(figures.totals.production),
              static_cast<double>(figures.totals.npv));
  std::printf("Penalidade pela producao fora da meta de %s = %f \n",
              float_text(problem.target).text, static_cast<double>(figures.penalty));
}

namespace {

// Writes no line end, so that a caller can put a rank or a label before the options and more
// figures after them.
void print_options(const std::int32_t* plan, int n) {
  std::printf("%s", plan_text(plan, n, ' ').c_str());
}

}  // namespace

// The comma is asked for whatever the style, because csv_printf turns it into the style's
// separator: options 2, 0 and 5 come out as 2,0,5 or as 2;0;5.
void print_csv_options(const std::int32_t* plan, int n, CsvStyle style) {
  csv_printf(style, "%s", plan_text(plan, n, ',').c_str());
}

// The order is that of the header names fo, producao, vpl and penalidade. There is no comma at
// either end, so the caller writes the ones that join these cells to their neighbours.
void print_csv_figures(PlanFigures figures, CsvStyle style) {
  csv_printf(style, "%f,%f,%f,%f", static_cast<double>(figures.value),
             static_cast<double>(figures.totals.production),
             static_cast<double>(figures.totals.npv), static_cast<double>(figures.penalty));
}

void print_seconds(double seconds) {
  std::printf("Tempo de execucao = %8.2f \n", seconds);
}

// Each name brings its own leading comma, so the header text before it must not end in one and a
// non-empty `after` must start with one. For n = 2 it adds ",mina_1,mina_2", then `after` and the
// line end.
void print_csv_mine_columns(int n, CsvStyle style, const char* after) {
  for (int i = 0; i < n; ++i) {
    csv_printf(style, ",mina_%d", i + 1);
  }
  csv_printf(style, "%s\n", after);
}

namespace {

// Holds what the reports with and without the exact arithmetic share. It leaves out the time,
// which must remain the last line once the exact part has been added.
void print_float_optimum(ExactProblem problem, const std::int32_t* optimum_plan, Optimum optimum,
                         const PlanCount& plan_count) {
  std::printf("OPCAO OTIMA EM CADA MINA (busca exaustiva)\n");
  print_selection(optimum_plan, problem.n);
  print_mine_figures(problem, optimum_plan, "OTIMO", plan_figures(problem, optimum_plan));
  std::printf("fo otimo =%f \n", static_cast<double>(optimum.value));
  std::printf("Planos com esse valor = %s de %s \n",
              readable_plan_count_text(optimum.count, problem.m).c_str(),
              readable_plan_count_text(plan_count, problem.m).c_str());
}

double approximately(long double value) {
  return static_cast<double>(value);
}

// The exact optimum's value and its count, proven or met before the stop.
void print_exact_value_and_count(ExactProblem problem, const ExactArithmeticResult& exact,
                                 const PlanCount& plan_count) {
  // The value and the number of ties are proven separately, hence two independent tests: a search
  // can have settled the optimum and still have stopped before finding every plan that reaches it.
  if (exact.summary.optimum_proven) {
    std::printf("fo otimo na aritmetica exata =%f \n", approximately(exact.value));
  } else {
    std::printf("fo na aritmetica exata =%f \n", approximately(exact.value));
    std::printf("Limite superior comprovado para o fo otimo exato = %f \n",
                exact.summary.upper_bound);
    // The optimum lies between the value met and the bound, so their difference is the most that
    // can be missing: 100 met under a bound of 105 leaves at most 5.
    std::printf("Diferenca maxima para o otimo exato = %f \n",
                exact.summary.upper_bound - approximately(exact.value));
  }
  if (exact.summary.ties_proven) {
    std::printf("Planos com esse valor exato = %s de %s \n",
                readable_plan_count_text(exact.optimum.count, problem.m).c_str(),
                readable_plan_count_text(plan_count, problem.m).c_str());
  } else {
    // The plans met are real, so the count is a lower bound and is worded as one.
    std::printf("Planos com esse valor exato achados ate a parada = %s de %s (pode haver mais) \n",
                readable_plan_count_text(exact.optimum.count, problem.m).c_str(),
                readable_plan_count_text(plan_count, problem.m).c_str());
  }
}

}  // namespace

void print_optimum_report(ExactProblem problem, const std::int32_t* optimum_plan, Optimum optimum,
                          const PlanCount& plan_count, double seconds) {
  print_float_optimum(problem, optimum_plan, optimum, plan_count);
  print_seconds(seconds);
}

void print_optimum_report_with_exact(ExactProblem problem, const std::int32_t* optimum_plan,
                                     Optimum optimum, const ExactArithmeticResult& exact,
                                     const PlanCount& plan_count, double seconds) {
  print_float_optimum(problem, optimum_plan, optimum, plan_count);
  std::printf("Otimo comprovado na aritmetica float do lavra (o fo que o lavra calcula) \n");
  // The plans are compared option by option over n mines, not by value, so two different plans
  // that tie still count as different.
  const bool same = std::equal(optimum_plan, optimum_plan + problem.n, exact.plan);
  if (same) {
    std::printf("Na aritmetica exata das mesmas tabelas, o otimo e o mesmo plano \n");
  } else {
    // The float fo of the other plan is given so that it can be set beside the float optimum
    // printed above, both being in the same arithmetic.
    std::printf(
        "Na aritmetica exata das mesmas tabelas, o otimo e outro plano: %s (fo float %f) \n",
        plan_text(exact.plan, problem.n, ' ').c_str(),
        static_cast<double>(exact.optimum.float_value));
  }
  print_exact_value_and_count(problem, exact, plan_count);
  print_seconds(seconds);
}

// `float_met` carries two meanings: nullptr says that the float optimum was not asked for, and a
// value says that its search stopped unproven, with the best fo and the bound it had reached.
void print_exact_arithmetic_report(ExactProblem problem, const ExactArithmeticResult& exact,
                                   const FloatSearchMet* float_met, const PlanCount& plan_count,
                                   double seconds) {
  if (exact.summary.optimum_proven) {
    std::printf("OPCAO OTIMA EM CADA MINA (busca exaustiva, aritmetica exata)\n");
  } else {
    std::printf(
        "MELHOR PLANO ENCONTRADO (busca interrompida, aritmetica exata: o otimo nao foi "
        "comprovado)\n");
  }
  print_selection(exact.plan, problem.n);
  print_mine_figures(problem, exact.plan, exact.summary.optimum_proven ? "OTIMO" : "ENCONTRADO",
                     plan_figures(problem, exact.plan));
  // The total printed just above is the float one. These sums come from the exact arithmetic and
  // are rounded only to be printed, so the two lines can differ slightly.
  std::printf("Total sem arredondamento: producao %f, VPL %f, penalidade %f \n",
              approximately(exact.production), approximately(exact.npv),
              approximately(exact.penalty));
  print_exact_value_and_count(problem, exact, plan_count);
  std::printf("fo desse plano na aritmetica float do lavra =%f \n",
              static_cast<double>(exact.optimum.float_value));
  std::printf(
      "%s; o arredondamento float pode por o fo de um plano ate %g acima do seu valor "
      "exato \n",
      float_met == nullptr
          ? "O otimo na aritmetica float do lavra nao foi pedido"
          : "O otimo na aritmetica float do lavra nao foi comprovado no tempo dado",
      exact.float_room);
  if (float_met != nullptr) {
    std::printf("Melhor fo float achado ate a parada =%f; limite superior comprovado = %f \n",
                static_cast<double>(float_met->value), float_met->upper_bound);
  }
  print_seconds(seconds);
}

namespace {

// The listed plans, one a line: rank, options, fo, production and NPV.
void print_listed_plans(const ExactProblem& problem, const std::int32_t* plans, const float* values,
                        int count) {
  for (int j = 0; j < count; ++j) {
    // `plans` holds count rows of n options and `values` runs parallel to it, one fo a row. The
    // index is widened before the product so that a long list cannot overflow an int.
    const std::int32_t* plan = plans + static_cast<long long>(j) * problem.n;
    const PlanFigures figures = plan_figures(problem, plan);
    std::printf("%d) ", j + 1);
    print_options(plan, problem.n);
    // The fo is the one handed over with the list, while production and NPV are recomputed from
    // the plan.
    std::printf(" | fo =%f | producao %f | VPL %f \n", static_cast<double>(values[j]),
                static_cast<double>(figures.totals.production),
                static_cast<double>(figures.totals.npv));
  }
}

}  // namespace

void print_best_plans_report(ExactProblem problem, const std::int32_t* plans, const float* values,
                             int count, const PlanCount& plan_count, double seconds) {
  // A list of one gets a heading in the singular.
  if (count == 1) {
    std::printf("O MELHOR PLANO DE %s (opcoes da mina 1 a mina %d)\n",
                readable_plan_count_text(plan_count, problem.m).c_str(), problem.n);
  } else {
    std::printf("OS %d MELHORES PLANOS DE %s (opcoes da mina 1 a mina %d)\n", count,
                readable_plan_count_text(plan_count, problem.m).c_str(), problem.n);
  }
  print_listed_plans(problem, plans, values, count);
  print_seconds(seconds);
}

// For a finished search: the optimum, the gap and the count are all stated as facts.
// print_stopped_plan_check_report is the counterpart that words them as bounds where they are not
// proven.
void print_plan_check_report(ExactProblem problem, const std::int32_t* plan,
                             const std::int32_t* optimum_plan, Optimum optimum,
                             const PlanCount& better, const PlanCount& plan_count, double seconds) {
  const PlanFigures figures = plan_figures(problem, plan);
  std::printf("PLANO DADO\n");
  print_selection(plan, problem.n);
  print_mine_figures(problem, plan, "DADO", figures);
  std::printf("fo =%f \n", static_cast<double>(figures.value));
  std::printf("Plano otimo: ");
  print_options(optimum_plan, problem.n);
  std::printf(" \n");
  std::printf("fo otimo =%f \n", static_cast<double>(optimum.value));
  const Gap gap = gap_to_optimum(figures.value, optimum.value);
  // The percentage is relative to the optimum, so it is missing when that is 0 and the text says
  // why.
  if (gap.has_per_cent) {
    std::printf("Diferenca para o otimo = %f (%.2f %%) \n", gap.value, gap.per_cent);
  } else {
    std::printf("Diferenca para o otimo = %f (sem percentual: o fo otimo e 0) \n", gap.value);
  }
  // A count of 0 means that no plan beats the given one, which is then itself an optimum.
  std::printf("Planos melhores que o dado = %s de %s \n",
              readable_plan_count_text(better, problem.m).c_str(),
              readable_plan_count_text(plan_count, problem.m).c_str());
  print_seconds(seconds);
}

namespace {

const char* yes_no(bool yes) {
  return yes ? "sim" : "nao";
}

// One row of the optimum's CSV up to its plan's exact figures, which the caller adds.
void print_optimum_csv_row_start(ExactProblem problem, const std::int32_t* plan,
                                 const PlanCount& count, const PlanCount& plan_count,
                                 CsvStyle style) {
  print_csv_figures(plan_figures(problem, plan), style);
  // The counts use plan_count_text here and not the readable form of the console. The last comma
  // opens the first mine's cell.
  csv_printf(style, ",%s,%s,", plan_count_text(count).c_str(), plan_count_text(plan_count).c_str());
  print_csv_options(plan, problem.n, style);
}

void print_float_optimum_csv_row(ExactProblem problem, const ExactResults& results,
                                 const PlanCount& plan_count, CsvStyle style) {
  print_optimum_csv_row_start(problem, results.optimum_plan, results.optimum.count, plan_count,
                              style);
  const bool proven = results.optimum_proven;
  // The float search has a single flag for both cells, the optimum and its count, unlike the exact
  // one, which proves its ties separately.
  csv_printf(style, ",float,%s,%s,", yes_no(proven), yes_no(proven));
  if (!proven) {
    // A proven exact optimum can tighten the bound of a stopped float search. With a search bound
    // of 105, an exact optimum of 100 and a float room of 0.5, the cell shows about 100.5.
    const double bound = results.exact != nullptr
                             ? confined_float_bound(*results.exact, results.upper_bound)
                             : results.upper_bound;
    csv_printf(style, "%f", bound);
  }
  // The first comma closes limite_superior, the next ones leave the four exact figures empty, and
  // the last opens the float room. The row thus keeps as many cells as
  // print_exact_arithmetic_cells writes.
  csv_printf(style, ",,,,,");
  // The room comes with the exact result, so without one its cell stays empty.
  if (results.exact != nullptr) {
    csv_printf(style, "%g", results.exact->float_room);
  }
  csv_printf(style, "\n");
}

void print_exact_optimum_csv_row(ExactProblem problem, const ExactArithmeticResult& exact,
                                 const PlanCount& plan_count, CsvStyle style) {
  // The first figures are the float ones of the exact optimum's plan, but the count is of plans
  // that tie in the exact arithmetic.
  print_optimum_csv_row_start(problem, exact.plan, exact.optimum.count, plan_count, style);
  // The braces give npv before production, whereas the cells are printed with production first.
  // Both orders matter when a figure is added.
  print_exact_arithmetic_cells(
      exact.summary.optimum_proven, exact.summary.ties_proven, exact.summary.upper_bound,
      {exact.value, exact.npv, exact.production, exact.penalty}, exact.float_room, style);
}

}  // namespace

// Writes nine cells and the line end, so it must be the last call of a row, and the header's last
// columns must name the same nine in this order. The bound's cell is empty when the optimum is
// proven, which leaves two commas in a row: ",exata,sim,sim,,".
void print_exact_arithmetic_cells(bool optimum_proven, bool count_proven, double upper_bound,
                                  const ExactFigures& figures, double float_room, CsvStyle style) {
  csv_printf(style, ",exata,%s,%s,", yes_no(optimum_proven), yes_no(count_proven));
  if (!optimum_proven) {
    csv_printf(style, "%f", upper_bound);
  }
  csv_printf(style, ",%f,%f,%f,%f,%g\n", approximately(figures.value),
             approximately(figures.production), approximately(figures.npv),
             approximately(figures.penalty), float_room);
}

void print_optimum_csv(ExactProblem problem, const ExactResults& results,
                       const PlanCount& plan_count, CsvStyle style) {
  csv_printf(style, "fo,producao,vpl,penalidade,planos_com_esse_valor,planos");
  print_csv_mine_columns(problem.n, style, OPTIMUM_ARITHMETIC_COLUMNS);
  // The first row is the first result of the console's report; the other arithmetic's optimum,
  // where the run searched it, follows.
  if (first_result_is_exact(results)) {
    // The exact result is dereferenced here without a test of its own, so first_result_is_exact
    // may be true only when there is one.
    print_exact_optimum_csv_row(problem, *results.exact, plan_count, style);
    if (results.has_optimum) {
      print_float_optimum_csv_row(problem, results, plan_count, style);
    }
    return;
  }
  // In this order the float row is written in every case, and the exact one only if that
  // arithmetic was searched.
  print_float_optimum_csv_row(problem, results, plan_count, style);
  if (results.exact != nullptr) {
    print_exact_optimum_csv_row(problem, *results.exact, plan_count, style);
  }
}

// Takes no list of values: the fo of each row is recomputed from its plan along with the other
// figures. The rows keep the order of `plans`, and posicao is only the place in it, so the caller
// must pass them already ranked.
void print_best_plans_csv(ExactProblem problem, const std::int32_t* plans, int count,
                          CsvStyle style) {
  csv_printf(style, "posicao,fo,producao,vpl,penalidade");
  print_csv_mine_columns(problem.n, style);
  for (int j = 0; j < count; ++j) {
    const std::int32_t* plan = plans + static_cast<long long>(j) * problem.n;
    csv_printf(style, "%d,", j + 1);
    print_csv_figures(plan_figures(problem, plan), style);
    // Neither the figures nor the options write a comma at their ends, so the one between them is
    // added here.
    csv_printf(style, ",");
    print_csv_options(plan, problem.n, style);
    csv_printf(style, "\n");
  }
}

void print_plan_check_csv(ExactProblem problem, const std::int32_t* plan,
                          const std::int32_t* optimum_plan, Optimum optimum,
                          const PlanCount& better, const PlanCount* better_most, CsvStyle style) {
  csv_printf(style,
             "plano,fo,producao,vpl,penalidade,diferenca,diferenca_percentual,planos_melhores");
  // The upper bound after the mines, so that the columns before them stay where they were.
  print_csv_mine_columns(problem.n, style, ",planos_melhores_no_maximo");
  const PlanFigures figures = plan_figures(problem, plan);
  const Gap gap = gap_to_optimum(figures.value, optimum.value);
  csv_printf(style, "dado,");
  print_csv_figures(figures, style);
  if (gap.has_per_cent) {
    // The trailing comma opens the first mine's cell. The branch without a percentage writes two
    // commas in its place, so that the count stays in its column.
    csv_printf(style, ",%f,%f,%s,", gap.value, gap.per_cent, plan_count_text(better).c_str());
  } else {
    csv_printf(style, ",%f,,%s,", gap.value, plan_count_text(better).c_str());
  }
  print_csv_options(plan, problem.n, style);
  // Ends the given plan's row and starts the optimum's in one call. Without an upper bound the
  // last cell is empty.
  csv_printf(style, ",%s\notimo,",
             better_most != nullptr ? plan_count_text(*better_most).c_str() : "");
  print_csv_figures(plan_figures(problem, optimum_plan), style);
  // The optimum's gap to itself is 0. Its percentage follows the test used for the given plan, so
  // both rows leave that cell empty when the optimum's fo is 0.
  csv_printf(style, ",%f,%s,0,", 0.0, gap.has_per_cent ? "0.000000" : "");
  print_csv_options(optimum_plan, problem.n, style);
  csv_printf(style, ",0\n");
}

// The found plan is only the best met, so the fo is never called the optimum here; the bound and
// the greatest possible gap say how far off it may be.
void print_stopped_optimum_report(ExactProblem problem, const std::int32_t* found_plan,
                                  Optimum found, double upper_bound, const PlanCount& plan_count,
                                  double seconds) {
  std::printf("MELHOR PLANO ENCONTRADO (busca interrompida: o otimo nao foi comprovado)\n");
  print_selection(found_plan, problem.n);
  print_mine_figures(problem, found_plan, "ENCONTRADO", plan_figures(problem, found_plan));
  std::printf("fo =%f \n", static_cast<double>(found.value));
  std::printf("Limite superior comprovado para o fo otimo = %f \n", upper_bound);
  // The true optimum is unknown, so the percentage is relative to the fo found: 80 found under a
  // bound of 100 gives a gap of 20 and 25 %. The absolute value keeps it positive for a negative
  // fo, and a fo of 0 leaves it out.
  const double gap = upper_bound - static_cast<double>(found.value);
  if (found.value != 0.0f) {
    std::printf("Diferenca maxima para o otimo = %f (%.2f %%) \n", gap,
                100.0 * gap / std::fabs(static_cast<double>(found.value)));
  } else {
    std::printf("Diferenca maxima para o otimo = %f \n", gap);
  }
  std::printf("Planos com esse valor achados ate a parada = %s de %s (pode haver mais) \n",
              readable_plan_count_text(found.count, problem.m).c_str(),
              readable_plan_count_text(plan_count, problem.m).c_str());
  print_seconds(seconds);
}

void print_stopped_best_plans_report(ExactProblem problem, const std::int32_t* plans,
                                     const float* values, int count, double outside_bound,
                                     const PlanCount& plan_count, double seconds) {
  // A search can stop before it meets a single plan; the heading then says so instead of
  // announcing a list of 0.
  if (count == 0) {
    std::printf(
        "NENHUM PLANO ACHADO ATE A PARADA, DE %s (busca interrompida: a lista nao foi "
        "comprovada)\n",
        readable_plan_count_text(plan_count, problem.m).c_str());
  } else {
    std::printf(
        "OS %d MELHORES PLANOS ACHADOS ATE A PARADA, DE %s (busca interrompida: a lista "
        "nao foi comprovada; opcoes da mina 1 a mina %d)\n",
        count, readable_plan_count_text(plan_count, problem.m).c_str(), problem.n);
  }
  print_listed_plans(problem, plans, values, count);
  // The sentence speaks of a place in the list and would mean nothing for an empty one. The bound
  // below is printed in both cases, and with no list it covers every plan.
  if (count > 0) {
    std::printf("O n-esimo melhor plano tem fo de pelo menos o do n-esimo da lista \n");
  }
  std::printf("Limite superior comprovado para o fo de um plano fora da lista = %f \n",
              outside_bound);
  print_seconds(seconds);
}

// The optimum and the count each have their own proven flag in `bounds`, so a report can state one
// as a fact and the other as a limit. What `optimum_plan` holds depends on the first flag: the
// optimum, or the best plan met.
void print_stopped_plan_check_report(ExactProblem problem, const std::int32_t* plan,
                                     const std::int32_t* optimum_plan, Optimum optimum,
                                     const PlanCount& better, PlanCheckBounds bounds,
                                     const PlanCount& plan_count, double seconds) {
  const PlanFigures figures = plan_figures(problem, plan);
  std::printf(
      "PLANO DADO (busca interrompida: os resultados abaixo sao limites, nao o otimo "
      "comprovado)\n");
  print_selection(plan, problem.n);
  print_mine_figures(problem, plan, "DADO", figures);
  std::printf("fo =%f \n", static_cast<double>(figures.value));
  const double given = static_cast<double>(figures.value);
  const double found = static_cast<double>(optimum.value);
  // With the optimum settled, the gap is a single number, even if the count was stopped.
  if (bounds.optimum_proven) {
    std::printf("Plano otimo: ");
    print_options(optimum_plan, problem.n);
    std::printf(" \n");
    std::printf("fo otimo =%f \n", found);
    const Gap gap = gap_to_optimum(figures.value, optimum.value);
    if (gap.has_per_cent) {
      std::printf("Diferenca para o otimo = %f (%.2f %%) \n", gap.value, gap.per_cent);
    } else {
      std::printf("Diferenca para o otimo = %f (sem percentual: o fo otimo e 0) \n", gap.value);
    }
  } else {
    std::printf("Melhor plano achado ate a parada: ");
    print_options(optimum_plan, problem.n);
    std::printf(" \n");
    std::printf("fo do melhor plano achado =%f \n", found);
    std::printf("Limite superior comprovado para o fo otimo = %f \n", bounds.upper_bound);
    // The optimum lies between the best fo met (or the given plan's own) and the bound.
    const double least = found > given ? found - given : 0.0;
    // With 70 for the given plan, 80 for the best met and a bound of 100, the range is 10 to 30.
    // If the best met were only 60, it would start at 0, since the optimum is at least the given
    // plan's own fo.
    std::printf("Diferenca para o otimo = de %f a %f \n", least, bounds.upper_bound - given);
  }
  // The strongest statement available is printed: the count itself, else a range when there is an
  // upper bound worth giving, else only the lower bound. For 12 plans met and a bound of 40 the
  // range runs from 12 to 40; without the bound the text says at least 12.
  if (bounds.better_proven) {
    std::printf("Planos melhores que o dado = %s de %s \n",
                readable_plan_count_text(better, problem.m).c_str(),
                readable_plan_count_text(plan_count, problem.m).c_str());
  } else if (bounds_some_plans(bounds.better_most, plan_count)) {
    std::printf(
        "Planos melhores que o dado = %s de %s (contagem interrompida: o numero esta nesse "
        "intervalo) \n",
        plan_count_range_text(better, *bounds.better_most, problem.m).c_str(),
        readable_plan_count_text(plan_count, problem.m).c_str());
  } else {
    std::printf(
        "Planos melhores que o dado = pelo menos %s de %s (achados ate a parada; pode "
        "haver mais) \n",
        readable_plan_count_text(better, problem.m).c_str(),
        readable_plan_count_text(plan_count, problem.m).c_str());
  }
  print_seconds(seconds);
}
