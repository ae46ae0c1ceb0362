/*
 * Prints results reached in the exact arithmetic, a list of best plans or the check of one given
 * plan, as Portuguese console text or as CSV on stdout. The searches are over by then: the
 * printers take their answers and recompute a plan's float figures from the problem's tables. The
 * proven flags in those answers choose between wording that states a result and wording that
 * states a bound. The console reports close with the state of the float search and the time, while
 * the CSV printers write a header and then cells that must keep its order.
 */
#include "reports/exact_arithmetic_modes_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/print_selection.h"
#include "reports/csv_style.h"
#include "reports/plan_count_text.h"
#include "reports/plan_figures.h"
#include "reports/plan_text.h"

namespace {

// The %f and %g conversions used here take a double, so each long double must be narrowed before
// it is passed to them.
double approximately(long double value) {
  return static_cast<double>(value);
}

// There is wording for a float search that was not asked for and for one that ran out of time, but
// none for a proven float result. It prints no figures of that search; the callers add them when
// `asked` is set.
void print_float_state(double float_room, const FloatModeMet& met) {
  if (!met.asked) {
    std::printf(
        "O resultado na aritmetica float do lavra nao foi pedido; o arredondamento float pode por "
        "o fo de um plano ate %g acima do seu valor exato \n",
        float_room);
    return;
  }
  std::printf(
      "O resultado na aritmetica float do lavra nao foi comprovado no tempo dado; o arredondamento "
      "float pode por o fo de um plano ate %g acima do seu valor exato \n",
      float_room);
}

}  // namespace

void print_exact_best_plans_report(ExactProblem problem, const ExactTables& tables,
                                   const ExactBestList& list, double float_room,
                                   const FloatModeMet& float_met, const PlanCount& plan_count,
                                   double seconds) {
  if (list.summary.proven) {
    std::printf("OS %d MELHORES PLANOS NA ARITMETICA EXATA DE %s (opcoes da mina 1 a mina %d)\n",
                list.count, readable_plan_count_text(plan_count, problem.m).c_str(), problem.n);
  } else {
    std::printf(
        "OS %d MELHORES PLANOS ACHADOS ATE A PARADA NA ARITMETICA EXATA, DE %s (busca "
        "interrompida: a lista nao esta comprovada)\n",
        list.count, readable_plan_count_text(plan_count, problem.m).c_str());
  }
  for (int r = 0; r < list.count; ++r) {
    // The plans lie end to end, n options each: with n = 5 the third plan (r = 2) starts at
    // element 10. Widening r first keeps the product from overflowing an int on a long list.
    const std::int32_t* plan = list.plans + static_cast<long long>(r) * problem.n;
    const PlanFigures figures = plan_figures(problem, plan);
    // The rank follows the exact values, so the float fo beside them need not fall from line to
    // line: rounding can swap two plans that are very close.
    std::printf("%d) %s | valor exato =%f | fo float =%f | producao %f | VPL %f \n", r + 1,
                plan_text(plan, problem.n, ' ').c_str(),
                approximately(exact_value_approximation(tables, list.values[r])),
                static_cast<double>(list.float_values[r]),
                static_cast<double>(figures.totals.production),
                static_cast<double>(figures.totals.npv));
  }
  // The listed plans are real ones, so k of them reach at least the k-th listed value and the true
  // k-th best cannot lie below it. What a stopped search leaves open is how good the plans outside
  // the list are, which the bound limits.
  if (!list.summary.proven) {
    std::printf(
        "Cada plano listado e um plano real; o k-esimo melhor plano vale pelo menos o "
        "k-esimo listado \n");
    std::printf("Limite superior comprovado para o valor exato de todo plano nao listado = %f \n",
                list.summary.outside_bound);
  }
  print_float_state(float_room, float_met);
  if (float_met.asked) {
    // With nothing listed, best_value belongs to no plan and is not printed, and the bound then
    // holds for every plan.
    if (float_met.listed > 0) {
      std::printf(
          "Na busca float ate a parada: %d planos achados, o melhor com fo =%f; limite "
          "superior comprovado para o fo de todo plano nao listado = %f \n",
          float_met.listed, static_cast<double>(float_met.best_value), float_met.upper_bound);
    } else {
      std::printf(
          "Na busca float ate a parada: nenhum plano achado; limite superior comprovado "
          "para o fo de todo plano = %f \n",
          float_met.upper_bound);
    }
  }
  print_seconds(seconds);
}

void print_exact_best_plans_csv(ExactProblem problem, const ExactTables& tables,
                                const ExactBestList& list, double float_room, CsvStyle style) {
  csv_printf(style, "posicao,fo,producao,vpl,penalidade");
  // This call also ends the header line, so the columns before the mines must already be written
  // and the rest go in its last argument.
  print_csv_mine_columns(problem.n, style,
                         ",aritmetica,lista_comprovada,limite_superior,fo_exato,producao_exata,"
                         "vpl_exato,penalidade_exata,folga_float");
  for (int r = 0; r < list.count; ++r) {
    const std::int32_t* plan = list.plans + static_cast<long long>(r) * problem.n;
    csv_printf(style, "%d,", r + 1);
    print_csv_figures(plan_figures(problem, plan), style);
    csv_printf(style, ",");
    print_csv_options(plan, problem.n, style);
    // The last comma opens the limite_superior cell. On a proven list nothing fills it and the
    // comma that starts the next text closes it, giving ",exata,sim,," before the exact figures.
    csv_printf(style, ",exata,%s,", list.summary.proven ? "sim" : "nao");
    if (!list.summary.proven) {
      csv_printf(style, "%f", list.summary.outside_bound);
    }
    const ExactFigures exact = exact_figures(tables, list.values[r]);
    csv_printf(style, ",%f,%f,%f,%f,%g\n", approximately(exact.value),
               approximately(exact.production), approximately(exact.npv),
               approximately(exact.penalty), float_room);
  }
}

void print_exact_plan_check_report(ExactProblem problem, const ExactPlanCheck& check,
                                   const FloatModeMet& float_met, const PlanCount& plan_count,
                                   double seconds) {
  const ExactArithmeticResult& optimum = *check.optimum;
  const bool proven = optimum.summary.optimum_proven;
  const PlanFigures figures = plan_figures(problem, check.plan);
  // The optimum and the count of better plans are proven separately, and the plain heading needs
  // both.
  if (proven && check.better_proven) {
    std::printf("PLANO DADO\n");
  } else {
    std::printf(
        "PLANO DADO (busca interrompida, aritmetica exata: os resultados abaixo sao "
        "limites, nao o otimo comprovado)\n");
  }
  print_selection(check.plan, problem.n);
  print_mine_figures(problem, check.plan, "DADO", figures);
  std::printf("fo =%f \n", static_cast<double>(figures.value));
  std::printf("Valor exato do plano dado =%f \n", approximately(check.value));
  std::printf("%s na aritmetica exata: %s (fo float %f) \n",
              proven ? "Plano otimo" : "Melhor plano achado ate a parada",
              plan_text(optimum.plan, problem.n, ' ').c_str(),
              static_cast<double>(optimum.optimum.float_value));
  // The difference is taken in long double and narrowed afterwards, so two close values do not
  // lose digits before they are subtracted.
  const double gap = approximately(optimum.value - check.value);
  if (proven) {
    std::printf("Valor exato otimo =%f \n", approximately(optimum.value));
    // A percentage of 0 has no meaning. Dividing by the absolute value keeps the sign of the gap
    // when the optimum is negative: an optimum of -50 against -60 gives a gap of 10 and 20 %.
    if (optimum.value != 0.0L) {
      std::printf("Diferenca exata para o otimo = %f (%.2f %%) \n", gap,
                  100.0 * gap / std::fabs(approximately(optimum.value)));
    } else {
      std::printf("Diferenca exata para o otimo = %f (sem percentual: o otimo e 0) \n", gap);
    }
  } else {
    // With 10 for the given plan, 12 for the best met and a bound of 15, the range printed is 2 to
    // 5; had the best met been 8, it would start at 0.
    const double bound = optimum.summary.upper_bound;
    std::printf("Melhor valor exato achado =%f; limite superior comprovado para o otimo = %f \n",
                approximately(optimum.value), bound);
    // The optimum is at least the given plan's own value, whatever the search met before it
    // stopped.
    std::printf("Diferenca exata para o otimo: entre %f e %f (otimo nao comprovado) \n",
                std::max(gap, 0.0), bound - approximately(check.value));
  }
  // The count is printed as exact, as a range or as a lower bound, in that order of preference.
  // The range branch dereferences better_most, so bounds_some_plans has to answer false for
  // nullptr.
  if (check.better_proven) {
    std::printf("Planos melhores que o dado na aritmetica exata = %s de %s \n",
                readable_plan_count_text(check.better, problem.m).c_str(),
                readable_plan_count_text(plan_count, problem.m).c_str());
  } else if (bounds_some_plans(check.better_most, plan_count)) {
    std::printf(
        "Planos melhores que o dado na aritmetica exata = %s de %s (contagem interrompida: o "
        "numero exato esta nesse intervalo) \n",
        plan_count_range_text(check.better, *check.better_most, problem.m).c_str(),
        readable_plan_count_text(plan_count, problem.m).c_str());
  } else {
    std::printf(
        "Planos melhores que o dado na aritmetica exata = pelo menos %s de %s (contagem "
        "interrompida: e um limite inferior) \n",
        readable_plan_count_text(check.better, problem.m).c_str(),
        readable_plan_count_text(plan_count, problem.m).c_str());
  }
  print_float_state(optimum.float_room, float_met);
  if (float_met.asked) {
    // Chooses among the same three forms for the float search's own count, which is proven or not
    // independently of the exact one.
    const std::string better =
        float_met.better_proven ? "= " + readable_plan_count_text(float_met.better, problem.m)
        : bounds_some_plans(float_met.better_most, plan_count)
            ? "= " + plan_count_range_text(float_met.better, *float_met.better_most, problem.m)
            : "= pelo menos " + readable_plan_count_text(float_met.better, problem.m);
    std::printf(
        "Na busca float ate a parada: melhor fo achado =%f; limite superior comprovado "
        "para o fo otimo = %f; planos melhores que o dado %s \n",
        static_cast<double>(float_met.best_value), float_met.upper_bound, better.c_str());
  }
  print_seconds(seconds);
}

void print_exact_plan_check_csv(ExactProblem problem, const ExactPlanCheck& check,
                                const ExactFigures& given, CsvStyle style) {
  const ExactArithmeticResult& optimum = *check.optimum;
  const bool optimum_proven = optimum.summary.optimum_proven;
  csv_printf(style,
             "plano,fo,producao,vpl,penalidade,diferenca,diferenca_percentual,planos_melhores");
  print_csv_mine_columns(
      problem.n, style,
      (std::string(",planos_melhores_no_maximo") + OPTIMUM_ARITHMETIC_COLUMNS).c_str());
  // Stopped, the gap to the best plan met, or 0 where the given plan is better than it: the
  // optimum is at least the given plan's own value.
  const long double best =
      optimum_proven || optimum.value > given.value ? optimum.value : given.value;
  // In a stopped search `best` is never below the given value, so this gap cannot be negative: 12
  // given against 10 met yields 0.
  const double gap = approximately(best - given.value);
  const bool has_per_cent = best != 0.0L;
  // A proven count is its own upper bound. Otherwise the cell takes the separate bound, or stays
  // empty when there is none.
  const std::string most = check.better_proven            ? plan_count_text(check.better)
                           : check.better_most != nullptr ? plan_count_text(*check.better_most)
                                                          : std::string();
  csv_printf(style, "dado,");
  print_csv_figures(plan_figures(problem, check.plan), style);
  if (has_per_cent) {
    csv_printf(style, ",%f,%f,%s,", gap, 100.0 * gap / std::fabs(approximately(best)),
               plan_count_text(check.better).c_str());
  } else {
    csv_printf(style, ",%f,,%s,", gap, plan_count_text(check.better).c_str());
  }
  print_csv_options(check.plan, problem.n, style);
  csv_printf(style, ",%s", most.c_str());
  // This call ends the row, which is why the next text can start the second one.
  print_exact_arithmetic_cells(optimum_proven, check.better_proven, optimum.summary.upper_bound,
                               given, optimum.float_room, style);
  csv_printf(style, "otimo,");
  print_csv_figures(plan_figures(problem, optimum.plan), style);
  // The percentage is passed as text so that it can be left empty for an optimum of 0. csv_printf
  // changes the marks after formatting, so its point still follows the style.
  csv_printf(style, ",%f,%s,0,", 0.0, optimum.value != 0.0L ? "0.000000" : "");
  print_csv_options(optimum.plan, problem.n, style);
  // That no plan beats this one is known only when the optimum is proven; until then the upper
  // bound is left empty.
  csv_printf(style, ",%s", optimum_proven ? "0" : "");
  // The count in this row is the 0 of plans above the optimum, so it is proven exactly when the
  // optimum is, and one flag serves for both.
  print_exact_arithmetic_cells(optimum_proven, optimum_proven, optimum.summary.upper_bound,
                               {optimum.value, optimum.npv, optimum.production, optimum.penalty},
                               optimum.float_room, style);
}
