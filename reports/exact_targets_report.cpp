/*
 * Writes the optimum at each target in the exact arithmetic, either as console lines under
 * headings or as CSV. Both printers walk the targets in order and pair rows[t], which holds the
 * figures, with point t of the Frontier, which holds the plan. That pairing is why an identity
 * list stands in for the target-to-point table that changed_mines_text takes. The mine columns and
 * the closing time line come from the shared report helpers.
 */
#include "reports/exact_targets_report.h"

#include <cstdio>
#include <numeric>
#include <vector>

#include "data/float_text.h"
#include "reports/changed_mines_text.h"
#include "reports/exact_report.h"
#include "reports/plan_text.h"

namespace {

// The rows' plans are the points in order: target t's point is t.
std::vector<int> point_of_each_target(int count) {
  // Filled with 0, 1, 2 and so on, so a count of 3 gives {0, 1, 2}; a count of 0 gives an empty
  // list, and the printing loops then do nothing.
  std::vector<int> points(static_cast<std::size_t>(count));
  std::iota(points.begin(), points.end(), 0);
  return points;
}

}  // namespace

void print_exact_targets_report(const Frontier& plans, const ExactTargetRow* rows, int count,
                                int asked, bool curve, bool by_name, double seconds) {
  if (curve) {
    std::printf("CURVA DE PRODUCAO E VPL (o maior VPL de cada producao total)\n");
    std::printf(
        "NENHUM PONTO DA CURVA: a curva na aritmetica float, mesmo so os pontos otimos perto da "
        "meta, passaria dos limites de memoria; dados so os otimos na aritmetica exata das metas "
        "perto dela \n");
  }
  std::printf("O PLANO OTIMO NA ARITMETICA EXATA PARA CADA META (opcoes da mina 1 a mina %d)\n",
              plans.n);
  if (by_name) {
    std::printf(
        "Cada otimo e o da aritmetica exata das mesmas tabelas (somadas sem arredondamento), "
        "pedida com --aritmetica exata, com o fo float do seu plano ao lado \n");
  } else {
    std::printf(
        "A curva na aritmetica float do lavra passaria dos limites de memoria: cada otimo e o da "
        "aritmetica exata das mesmas tabelas (somadas sem arredondamento), com o fo float do seu "
        "plano ao lado \n");
  }
  const std::vector<int> points = point_of_each_target(count);
  for (int t = 0; t < count; ++t) {
    const ExactTargetRow& row = rows[t];
    std::printf(
        "meta %s: fo exato =%f | producao %f | VPL %f | penalidade %f | fo float =%f | plano ",
        float_text(row.target).text, static_cast<double>(row.value),
        static_cast<double>(row.production), static_cast<double>(row.npv),
        static_cast<double>(row.penalty), static_cast<double>(row.float_value));
    std::printf("%s", plan_text(frontier_plan(plans, t), plans.n, ' ').c_str());
    std::printf(" | minas que mudam: %s \n",
                changed_mines_text(plans, points.data(), t, "-").c_str());
  }
  // Reads the row just past the finished ones, so after a stop rows must hold at least count + 1
  // entries with that row's target set. With 3 of 5 done, rows[3] names the first target left
  // without an optimum.
  if (count < asked) {
    std::printf(
        "Metas interrompidas (pelo limite de tempo ou por Ctrl-C): %d de %d calculadas; "
        "as metas a partir de %s ficaram sem o otimo \n",
        count, asked, float_text(rows[count].target).text);
  }
  print_seconds(seconds);
}

void print_exact_targets_csv(const Frontier& plans, const ExactTargetRow* rows, int count,
                             CsvStyle style) {
  csv_printf(style,
             "meta,fo_exato,producao_exata,vpl_exato,penalidade_exata,fo_float,"
             "minas_que_mudam");
  print_csv_mine_columns(plans.n, style);
  const std::vector<int> points = point_of_each_target(count);
  for (int t = 0; t < count; ++t) {
    const ExactTargetRow& row = rows[t];
    // Six cells and a trailing comma, which opens the seventh for the changed mines; plain printf
    // writes that one, so the style does not touch it.
    csv_printf(style, "%s,%f,%f,%f,%f,%f,", fixed_float_text(row.target).text,
               static_cast<double>(row.value), static_cast<double>(row.production),
               static_cast<double>(row.npv), static_cast<double>(row.penalty),
               static_cast<double>(row.float_value));
    std::printf("%s", changed_mines_text(plans, points.data(), t, "-").c_str());
    csv_printf(style, ",%s\n", plan_text(frontier_plan(plans, t), plans.n, ',').c_str());
  }
}
