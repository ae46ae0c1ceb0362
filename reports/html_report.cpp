/*
 * Writes the results as one HTML document, with its styles and chart inline, to an open stream.
 * write_html_report goes through the page once from top to bottom, so the order of its calls is
 * the order of the sections. first_result_is_exact settles which arithmetic leads, and the
 * headline, notices, plan, tie count and chart caption follow that choice. Text for cells,
 * definitions and plans is passed in plain and escaped on writing, while labels, ids and class
 * names are literals written as they stand.
 */
#include "reports/html_report.h"

#include <algorithm>
#include <string>

#include "data/float_text.h"
#include "exact/gap.h"
#include "reports/changed_mines_text.h"
#include "reports/constraint_words.h"
#include "reports/plan_count_text.h"
#include "reports/plan_text.h"
#include "search/objective.h"
#include "tradeoff/sensitivity.h"

namespace {

// Written through a %s argument and not as a format, since it holds percent signs such as
// width:100%. The class names here are those the functions below write, so both sides must change
// together. In print the scrolling wrapper is opened up, as paper cannot scroll, and tables,
// figures and lists are kept from splitting across pages.
const char STYLE[] =
    "body{font-family:'DejaVu Sans',Arial,Helvetica,sans-serif;color:#111;margin:0 auto;"
    "max-width:60rem;padding:1rem;line-height:1.4}"
    "h1{font-size:1.5rem;margin:.2rem 0 .6rem}h2{font-size:1.15rem;margin:1.4rem 0 .4rem;"
    "border-bottom:1px solid #999}"
    ".tabela{overflow-x:auto}table{border-collapse:collapse;font-size:.9rem}"
    "th,td{border:1px solid #bbb;padding:.2rem .5rem;text-align:right;white-space:nowrap}"
    "th{background:#eee}td.texto,th.texto{text-align:left}tr.otimo td{font-weight:bold}"
    "dl{display:grid;grid-template-columns:max-content 1fr;gap:.15rem 1rem;margin:0}"
    "dt{font-weight:bold}dd{margin:0}"
    ".destaque{font-size:1.2rem;font-weight:bold}.valor{white-space:nowrap}"
    // The chart scales to the page's width, so that a phone shows it whole.
    "figure{margin:1rem 0}figure svg{width:100%;height:auto;max-width:900px}"
    "@media print{body{max-width:none;padding:0;font-size:10pt}h2{break-after:avoid}"
    "table,figure,dl{break-inside:avoid}.tabela{overflow:visible}}"
    "@page{size:A4;margin:15mm}";

// Escapes the text, so a caller passes plain text and not markup. The td rule aligns it to the
// right; text_cell adds the class that turns this to the left.
void cell(std::FILE* out, const std::string& text) {
  std::fprintf(out, "<td>");
  write_escaped(out, text.c_str());
  std::fprintf(out, "</td>");
}

void text_cell(std::FILE* out, const std::string& text) {
  std::fprintf(out, "<td class=\"texto\">");
  write_escaped(out, text.c_str());
  std::fprintf(out, "</td>");
}

// The id has to be unique in the page, so the leading plan and the given plan each pass their own.
// Each plan[i] indexes row i of both tables directly, so it must be a valid option number. It is
// printed unshifted while mines are shown from 1: plan {2, 0} gives mine 1 with option 2 and mine
// 2 with option 0.
void mine_table(std::FILE* out, const HtmlReportInput& report, const std::int32_t* plan,
                const char* id) {
  // Totals come from the tables through selection_totals and not from the printed cells, so adding
  // up the rounded column can differ from the total in its last digits.
  const SelectionTotals totals = selection_totals(plan, report.production, report.npv, report.n);
  std::fprintf(
      out,
      "<div class=\"tabela\"><table id=\"%s\"><thead><tr><th>Mina</th><th>Op\u00e7\u00e3o</th>"
      "<th>Produ\u00e7\u00e3o</th><th>VPL</th></tr></thead><tbody>\n",
      id);
  for (int i = 0; i < report.n; ++i) {
    std::fprintf(out, "<tr>");
    cell(out, std::to_string(i + 1));
    cell(out, std::to_string(plan[i]));
    cell(out, printed("%f", static_cast<double>(report.production[i][plan[i]])));
    cell(out, printed("%f", static_cast<double>(report.npv[i][plan[i]])));
    std::fprintf(out, "</tr>\n");
  }
  std::fprintf(out, "<tr class=\"otimo\">");
  text_cell(out, "Total");
  // Options have no total; the empty cell keeps production and NPV under their headings.
  cell(out, "");
  cell(out, printed("%f", static_cast<double>(totals.production)));
  cell(out, printed("%f", static_cast<double>(totals.npv)));
  std::fprintf(out, "</tr>\n</tbody></table></div>\n");
}

void definition(std::FILE* out, const char* term, const std::string& value) {
  std::fprintf(out, "<dt>%s</dt><dd>", term);
  write_escaped(out, value.c_str());
  std::fprintf(out, "</dd>\n");
}

void file_definition(std::FILE* out, const char* term, const char* name) {
  std::fprintf(out, "<dt>%s</dt><dd>", term);
  write_file_name(out, name);
  std::fprintf(out, "</dd>\n");
}

std::string constraints_text(const HtmlReportInput& report) {
  // No words means no restriction, which gets a sentence of its own instead of an empty entry.
  const std::string words = constraint_words(report.allowed, report.n, report.m, true);
  return words.empty() ? "nenhuma: todas as op\u00e7\u00f5es de todas as minas" : words;
}

// Where the search stopped before its proof, the page says so before anything else: what is
// not proven and what the results below are.
void stopped_notice(std::FILE* out, const ExactResults& results) {
  const bool exact_first = first_result_is_exact(results);
  // all_proven does not look at the exact search, so its proof is tested apart when it leads. When
  // a proven float optimum leads, an exact search that stopped raises no notice here;
  // arithmetic_notice then words its value as found.
  if (all_proven(results) && (!exact_first || results.exact->summary.optimum_proven)) {
    return;
  }
  std::fprintf(out,
               "<p class=\"destaque\" id=\"nao-comprovado\">A busca foi interrompida antes do "
               "fim (pelo limite de tempo ou por Ctrl-C): ");
  // Exactly one of these four branches finishes the sentence opened above; the remarks on the best
  // plans and on the better plans can both follow it.
  if (exact_first && !results.exact->summary.optimum_proven) {
    std::fprintf(out,
                 "o \u00f3timo n\u00e3o foi comprovado. O plano abaixo \u00e9 o melhor que a "
                 "busca na aritm\u00e9tica exata achou; o fo \u00f3timo exato \u00e9 no "
                 "m\u00e1ximo %f.",
                 results.exact->summary.upper_bound);
  } else if (exact_first) {
    std::fprintf(out,
                 "o \u00f3timo na aritm\u00e9tica float do lavra n\u00e3o foi comprovado. O "
                 "plano abaixo \u00e9 o \u00f3timo comprovado na aritm\u00e9tica exata das "
                 "mesmas tabelas.");
  } else if (!results.optimum_proven) {
    std::fprintf(out,
                 "o \u00f3timo n\u00e3o foi comprovado. O plano abaixo \u00e9 o melhor que a "
                 "busca achou; o fo \u00f3timo \u00e9 no m\u00e1ximo %f.",
                 results.upper_bound);
  } else {
    std::fprintf(out, "o \u00f3timo foi comprovado, mas n\u00e3o tudo o que segue.");
  }
  if (results.has_best && !results.best_proven) {
    std::fprintf(out,
                 " Os melhores planos abaixo s\u00e3o os achados at\u00e9 a parada, sem prova.");
  }
  if (results.has_better && !results.better_proven) {
    std::fprintf(out,
                 " A contagem de planos melhores que o dado conta s\u00f3 os achados at\u00e9 a "
                 "parada.");
  }
  std::fprintf(out, "</p>\n");
}

// Which arithmetic the first result is proven (or met) in, and the other arithmetic's answer
// beside it: the exact optimum's figures without rounding, its plan's float fo and the float
// room, and the float search's best where it stopped; or, the float optimum first, whether the
// exact optimum is the same plan.
void arithmetic_notice(std::FILE* out, const HtmlReportInput& report) {
  const ExactResults& results = report.results;
  const ExactArithmeticResult* exact = results.exact;
  // The paragraph opened here is closed on each path: before the early return, or at the end of
  // either of the last two messages. The data-aritmetica attribute names the leading arithmetic
  // apart from the wording.
  std::fprintf(out, "<p id=\"aritmetica\" data-aritmetica=\"%s\">",
               first_result_is_exact(results) ? "exata" : "float");
  if (!first_result_is_exact(results)) {
    std::fprintf(out, "%s na aritm\u00e9tica float do lavra (o fo que o lavra calcula).",
                 results.optimum_proven ? "\u00d3timo comprovado" : "Melhor plano achado");
    if (exact != nullptr) {
      // Compares all n options, so an equally good plan that differs in one mine is reported as
      // another. Both branches leave the sentence open for the exact fo that follows.
      if (std::equal(results.optimum_plan, results.optimum_plan + report.n, exact->plan)) {
        std::fprintf(out,
                     " Na aritm\u00e9tica exata das mesmas tabelas, o \u00f3timo \u00e9 o "
                     "mesmo plano");
      } else {
        std::fprintf(out,
                     " Na aritm\u00e9tica exata das mesmas tabelas, o \u00f3timo \u00e9 "
                     "outro plano: <b>");
        write_escaped(out, plan_text(exact->plan, report.n, ' ').c_str());
        std::fprintf(out, "</b> (fo float %f)", static_cast<double>(exact->optimum.float_value));
      }
      std::fprintf(out, ", de fo exato %s%f.", exact->summary.optimum_proven ? "" : "achado ",
                   static_cast<double>(exact->value));
    }
    std::fprintf(out, "</p>\n");
    return;
  }
  std::fprintf(out,
               "%s na aritm\u00e9tica exata das mesmas tabelas (sem arredondamento). Total sem "
               "arredondamento: produ\u00e7\u00e3o %f, VPL %f, penalidade %f. fo desse plano na "
               "aritm\u00e9tica float do lavra =%f; o arredondamento float pode p\u00f4r o fo de "
               "um plano at\u00e9 %g acima do seu valor exato. ",
               exact->summary.optimum_proven ? "\u00d3timo comprovado" : "Melhor plano achado",
               static_cast<double>(exact->production), static_cast<double>(exact->npv),
               static_cast<double>(exact->penalty), static_cast<double>(exact->optimum.float_value),
               exact->float_room);
  // With the exact result leading, has_optimum means that the float search ran and stopped without
  // a proof, as first_result_is_exact would otherwise have picked the float optimum.
  if (results.has_optimum) {
    std::fprintf(out,
                 "O \u00f3timo na aritm\u00e9tica float do lavra n\u00e3o foi comprovado no "
                 "tempo dado: melhor fo float achado =%f; limite superior comprovado = %f.</p>\n",
                 static_cast<double>(results.optimum.value),
                 confined_float_bound(*exact, results.upper_bound));
  } else {
    std::fprintf(out,
                 "O \u00f3timo na aritm\u00e9tica float do lavra n\u00e3o foi pedido "
                 "(--aritmetica exata).</p>\n");
  }
}

}  // namespace

void write_html_report(std::FILE* out, const HtmlReportInput& report) {
  const ChartInput& chart = report.chart;
  // The curve is dereferenced at once, so chart.frontier must not be null, even for a page led by
  // the exact arithmetic.
  const Frontier& curve = *chart.frontier;
  const ExactResults& results = report.results;
  // This flag also guards each use of results.exact in this function: it is true only when that
  // pointer is not null.
  const bool exact_first = first_result_is_exact(results);
  const bool proven = first_result_proven(results);
  // The page declares UTF-8, so the accented letters in these literals must reach the stream as
  // UTF-8 bytes.
  std::fprintf(
      out,
      "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>lavra-exato: %s</title>\n<style>%s</style>\n</head>\n<body>\n",
      proven ? "plano \u00f3timo" : "melhor plano encontrado, \u00f3timo n\u00e3o comprovado",
      STYLE);
  std::fprintf(out, "<h1>%s%s</h1>\n",
               proven ? "Plano \u00f3timo comprovado"
                      : "Melhor plano encontrado: o \u00f3timo n\u00e3o foi comprovado",
               exact_first ? " (aritm\u00e9tica exata)" : "");
  stopped_notice(out, results);
  if (exact_first) {
    std::fprintf(out, "<p class=\"destaque\" id=\"fo-otimo\">%s =%f</p>\n",
                 proven ? "fo \u00f3timo na aritm\u00e9tica exata"
                        : "fo na aritm\u00e9tica exata do melhor plano encontrado",
                 static_cast<double>(results.exact->value));
  } else {
    std::fprintf(out, "<p class=\"destaque\" id=\"fo-otimo\">%s =%f</p>\n",
                 proven ? "fo \u00f3timo" : "fo do melhor plano encontrado",
                 static_cast<double>(results.optimum.value));
  }
  arithmetic_notice(out, report);

  std::fprintf(out, "<h2>Tabelas e par\u00e2metros</h2>\n<dl>\n");
  file_definition(out, "Produ\u00e7\u00e3o", chart.production_source);
  file_definition(out, "VPL", chart.npv_source);
  definition(out, "Tamanho",
             std::to_string(report.n) + " minas \u00d7 " + std::to_string(report.m) +
                 " op\u00e7\u00f5es (" + readable_plan_count_text(report.plan_count, report.m) +
                 " planos)");
  definition(out, "Meta de produ\u00e7\u00e3o", float_text(chart.target).text);
  definition(out, "Penalidade",
             std::string(float_text(chart.shortfall_weight).text) +
                 " por unidade abaixo da meta, " + float_text(chart.excess_weight).text +
                 " por unidade acima");
  definition(out, "Restri\u00e7\u00f5es", constraints_text(report));
  std::fprintf(out, "</dl>\n");

  const std::int32_t* optimum_plan = first_result_plan(results);
  // When the exact optimum leads, its exact value is already in the headline, and this is the
  // float fo of the same plan, labelled as float below. The tie count, in contrast, stays in the
  // leading arithmetic, hence the words "valor exato" beside it.
  const float optimum_fo = exact_first ? results.exact->optimum.float_value : results.optimum.value;
  const PlanCount optimum_count =
      exact_first ? results.exact->optimum.count : results.optimum.count;
  // In the exact arithmetic the ties have a proof of their own, so the optimum may be proven while
  // its count is still a lower bound. For the float optimum one flag serves both.
  const bool count_proven = exact_first ? results.exact->summary.ties_proven : proven;
  // Worked out from the report's tables even for the exact optimum, so the penalty derived from it
  // may differ by rounding from the unrounded one in the arithmetic notice.
  const SelectionTotals optimum_totals =
      selection_totals(optimum_plan, report.production, report.npv, report.n);
  const float optimum_penalty = production_penalty(optimum_totals.production, chart.target,
                                                   chart.shortfall_weight, chart.excess_weight);
  std::fprintf(out, "<h2>%s</h2>\n", proven ? "O plano \u00f3timo" : "O melhor plano encontrado");
  std::fprintf(out, "<p>Plano (op\u00e7\u00e3o da mina 1 \u00e0 mina %d): <b>", report.n);
  write_escaped(out, plan_text(optimum_plan, report.n, ' ').c_str());
  // The optional words depend on two flags. With the exact optimum leading and its ties unproven,
  // the text has "fo float", "valor exato", "achados" up to the stop, and ends by saying there may
  // be more; with a proven float optimum all of these are empty.
  std::fprintf(
      out,
      "</b>. Penalidade pela produ\u00e7\u00e3o fora da meta: %f. <span class=\"valor\">fo%s "
      "=%f</span>. Planos com esse valor%s%s: %s de %s%s.</p>\n",
      static_cast<double>(optimum_penalty), exact_first ? " float" : "",
      static_cast<double>(optimum_fo), exact_first ? " exato" : "",
      count_proven ? "" : " achados at\u00e9 a parada",
      readable_plan_count_text(optimum_count, report.m).c_str(),
      readable_plan_count_text(report.plan_count, report.m).c_str(),
      count_proven ? "" : " (pode haver mais)");
  mine_table(out, report, optimum_plan, "plano-otimo");

  if (chart.has_given) {
    const Gap gap = gap_to_optimum(chart.given.value, results.optimum.value);
    std::fprintf(out, "<h2>O plano dado</h2>\n<p id=\"verificacao\">Plano: <b>");
    write_escaped(out, plan_text(chart.given.plan, report.n, ' ').c_str());
    std::fprintf(out,
                 "</b>. <span class=\"valor\">fo =%f</span>. Diferen\u00e7a para o %s = "
                 "<span class=\"valor\">%f",
                 static_cast<double>(chart.given.value),
                 proven ? "\u00f3timo" : "melhor plano encontrado", gap.value);
    // A gap may come without a percentage, and then just the difference is written; the doubled
    // sign prints as one.
    if (gap.has_per_cent) {
      std::fprintf(out, " (%.2f %%)", gap.per_cent);
    }
    std::fprintf(out, "</span>");
    // An unproven count holds only the plans met before the stop, a lower bound, so both the label
    // and the ending change.
    std::fprintf(out, ". %s: %s de %s%s.</p>\n",
                 results.better_proven ? "Planos melhores que o dado"
                                       : "Planos melhores que o dado achados at\u00e9 a parada",
                 readable_plan_count_text(results.better, report.m).c_str(),
                 readable_plan_count_text(report.plan_count, report.m).c_str(),
                 results.better_proven ? "" : " (pode haver mais)");
    mine_table(out, report, chart.given.plan, "tabela-plano-dado");
  }

  if (!results.has_best) {
    std::fprintf(out,
                 "<h2>Os melhores planos</h2>\n<p id=\"melhores-ausentes\">A lista dos melhores "
                 "planos \u00e9 da aritm\u00e9tica float do lavra, que n\u00e3o foi pedida "
                 "(--aritmetica exata).</p>\n");
  } else {
    std::fprintf(out, "<h2>Os %d melhores planos%s</h2>\n", results.best_count,
                 results.best_proven ? "" : " achados at\u00e9 a parada, sem prova");
    std::fprintf(
        out,
        "<div class=\"tabela\"><table id=\"melhores\"><thead><tr><th>Posi\u00e7\u00e3o</th>"
        "<th>fo</th><th>Produ\u00e7\u00e3o</th><th>VPL</th><th class=\"texto\">Plano</th>"
        "</tr></thead><tbody>\n");
    for (int k = 0; k < results.best_count; ++k) {
      // Plans lie end to end, n options each: with n = 3, plan k = 2 starts at element 6. The cast
      // widens k before the multiplication, which could otherwise overflow an int for long lists
      // of many mines.
      const std::int32_t* plan = results.best_plans + static_cast<std::size_t>(k) * report.n;
      const SelectionTotals figures =
          selection_totals(plan, report.production, report.npv, report.n);
      // The list is best first, so the first row is the one in bold. Neither string holds a
      // percent sign, which lets the chosen one serve as the format.
      std::fprintf(out, k == 0 ? "<tr class=\"otimo\">" : "<tr>");
      cell(out, std::to_string(k + 1));
      cell(out, printed("%f", static_cast<double>(results.best_values[k])));
      cell(out, printed("%f", static_cast<double>(figures.production)));
      cell(out, printed("%f", static_cast<double>(figures.npv)));
      text_cell(out, plan_text(plan, report.n, ' '));
      std::fprintf(out, "</tr>\n");
    }
    std::fprintf(out, "</tbody></table></div>\n");
  }

  std::fprintf(out,
               "<h2>O plano \u00f3timo para cada meta</h2>\n<div class=\"tabela\"><table "
               "id=\"metas\"><thead><tr><th>Meta</th><th>fo</th><th>Produ\u00e7\u00e3o</th>"
               "<th>VPL</th><th>Penalidade</th><th class=\"texto\">Plano</th><th "
               "class=\"texto\">Minas que mudam</th></tr></thead><tbody>\n");
  for (int t = 0; t < report.target_count; ++t) {
    // k must be a valid point of the curve, and several targets can share it. Production and NPV
    // are the point's own, while fo and penalty are worked out for the row's target.
    const int k = report.target_points[t];
    const std::int32_t* plan = frontier_plan(curve, k);
    // Exact float equality picks the row of the problem's target, so a row is bold just when the
    // list holds the very same float; otherwise none is.
    std::fprintf(out, report.targets[t] == chart.target ? "<tr class=\"otimo\">" : "<tr>");
    cell(out, float_text(report.targets[t]).text);
    cell(out, printed("%f", static_cast<double>(frontier_value(curve, k, report.targets[t],
                                                               chart.shortfall_weight,
                                                               chart.excess_weight))));
    cell(out, printed("%f", static_cast<double>(curve.production[k])));
    cell(out, printed("%f", static_cast<double>(curve.npv[k])));
    cell(out, printed("%f", static_cast<double>(frontier_penalty(curve, k, report.targets[t],
                                                                 chart.shortfall_weight,
                                                                 chart.excess_weight))));
    text_cell(out, plan_text(plan, curve.n, ' '));
    text_cell(out, changed_mines_text(curve, report.target_points, t, "\u2013"));
    std::fprintf(out, "</tr>\n");
  }
  std::fprintf(out, "</tbody></table></div>\n");

  std::fprintf(out, "<h2>Produ\u00e7\u00e3o e VPL</h2>\n<figure>\n");
  // The chart goes inside the figure as inline markup, where the "figure svg" rule scales it to
  // the page. It gets the same chart input, and so the same curve, as the table of targets.
  write_svg_chart(out, chart, false);
  std::fprintf(out,
               "<figcaption>Cada ponto \u00e9 o maior VPL entre os planos de uma mesma "
               "produ\u00e7\u00e3o total. ");
  // With the exact optimum leading, points above the line are possible: rounding can lift another
  // plan's float fo over that of the exact optimum, so the caption gives the float room instead of
  // ruling them out.
  if (exact_first) {
    std::fprintf(out,
                 "A linha laranja passa pelo fo float do \u00f3timo exato; o arredondamento "
                 "float pode p\u00f4r o fo de um plano at\u00e9 %g acima do seu valor exato, e "
                 "um ponto acima da linha \u00e9 um plano de fo float maior.</figcaption>\n"
                 "</figure>\n",
                 results.exact->float_room);
  } else {
    std::fprintf(out,
                 "Acima da linha laranja ficaria um fo maior que o \u00f3timo: nenhum plano "
                 "chega l\u00e1.</figcaption>\n</figure>\n");
  }
  std::fprintf(out, "</body>\n</html>\n");
}
