/*
 * Prints the curve of production against NPV, and the optimum picked from it for each target, as
 * console reports and as CSV. A Frontier holds the points and a target reaches its point through
 * an index, target_points[t]. The fo and penalty are worked out on printing from a target and the
 * two weights, so one point can show different values under different targets. The summary groups
 * targets that share a point, then lists the points around the problem's target, which relies on
 * production rising with the index.
 */
#include "reports/frontier_report.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/float_text.h"
#include "reports/changed_mines_text.h"
#include "reports/exact_report.h"
#include "reports/plan_text.h"
#include "tradeoff/sensitivity.h"

namespace {

void print_plan(const std::int32_t* plan, int n) {
  std::printf("%s", plan_text(plan, n, ' ').c_str());
}

// A point's line; `fo_label` names the target its fo is at where the heading does not.
void print_point(const Frontier& frontier, int k, float target, float shortfall_weight,
                 float excess_weight, const char* fo_label) {
  std::printf(
      "producao %f | VPL %f | %s =%f | plano ", static_cast<double>(frontier.production[k]),
      static_cast<double>(frontier.npv[k]), fo_label,
      static_cast<double>(frontier_value(frontier, k, target, shortfall_weight, excess_weight)));
  print_plan(frontier_plan(frontier, k), frontier.n);
  std::printf(" \n");
}

// Starts with a comma and ends with the line break, so it has to be the last write of a row, after
// a cell that has no comma behind it.
void print_csv_plan(const std::int32_t* plan, int n, CsvStyle style) {
  csv_printf(style, ",%s\n", plan_text(plan, n, ',').c_str());
}

// Points nearest the target on each side of it.
constexpr int NEAR_POINTS = 5;
// The summary's targets: the problem's target and ten steps of 1 either side.
constexpr int SUMMARY_STEPS = 10;

}  // namespace

void print_frontier_summary(const Frontier& frontier, float target, float shortfall_weight,
                            float excess_weight, double seconds, const CurvePart& part) {
  std::printf("CURVA DE PRODUCAO E VPL (o maior VPL de cada producao total)\n");
  // Tested before partial, so the optima-only wording wins if both flags are set. Each branch
  // reads the first and last production as the range, so the frontier must hold at least one
  // point.
  if (part.optima_only) {
    std::printf(
        "SO OS PONTOS OTIMOS: a curva inteira, e mesmo a parte perto da meta, passariam dos "
        "limites de memoria; dados so os pontos otimos para alguma meta de %s a %s \n",
        float_text(part.low).text, float_text(part.high).text);
    std::printf("Pontos dados = %d, producao de %f a %f \n", frontier.count,
                static_cast<double>(frontier.production[0]),
                static_cast<double>(frontier.production[frontier.count - 1]));
  } else if (part.partial) {
    std::printf(
        "SO PARTE DA CURVA: a curva inteira passaria dos limites de memoria; dados so os pontos "
        "de producao de %s a %s \n",
        float_text(part.low).text, float_text(part.high).text);
    std::printf("Pontos da parte = %d, producao de %f a %f \n", frontier.count,
                static_cast<double>(frontier.production[0]),
                static_cast<double>(frontier.production[frontier.count - 1]));
  } else {
    std::printf("Pontos da curva = %d, producao de %f a %f \n", frontier.count,
                static_cast<double>(frontier.production[0]),
                static_cast<double>(frontier.production[frontier.count - 1]));
  }

  // Room for 2 * 10 + 1 = 21 targets: a target of 50 gives 40 to 60. This array and target_points
  // share the index t.
  float targets[2 * SUMMARY_STEPS + 1];
  // Far from 0 the steps of 1 are lost in the target and fewer targets remain; never more.
  const int target_count = std::min(targets_in_range(static_cast<double>(target) - SUMMARY_STEPS,
                                                     static_cast<double>(target) + SUMMARY_STEPS,
                                                     1.0, targets, 2 * SUMMARY_STEPS + 1),
                                    2 * SUMMARY_STEPS + 1);
  int target_points[2 * SUMMARY_STEPS + 1];
  best_points_for_targets(frontier, targets, target_count, shortfall_weight, excess_weight,
                          target_points);
  // Each line starts with the targets its point is best at, yet its fo is at the problem's
  // target, the one figure the lines share: the line says so, lest it read as the fo at its own.
  std::printf("PONTOS OTIMOS PARA ALGUMA META DE %s A %s (de 1 em 1)\n",
              float_text(targets[0]).text, float_text(targets[target_count - 1]).text);
  const std::string fo_at_target = std::string("fo na meta de ") + float_text(target).text;
  // Merges runs of neighbouring targets with the same point into one line. With points {4, 4, 4,
  // 7}, last stops at 2, the first line covers targets 0 to 2, and t moves on to 3. A point that
  // came back after another would start a line of its own.
  for (int t = 0; t < target_count;) {
    int last = t;
    while (last + 1 < target_count && target_points[last + 1] == target_points[t]) {
      ++last;
    }
    if (last == t) {
      std::printf("meta %s: ", float_text(targets[t]).text);
    } else {
      std::printf("metas %s a %s: ", float_text(targets[t]).text, float_text(targets[last]).text);
    }
    print_point(frontier, target_points[t], target, shortfall_weight, excess_weight,
                fo_at_target.c_str());
    t = last + 1;
  }

  // Neighbours in this array need not be neighbours on the curve, as points that are the optimum
  // at no target are left out. A list of the nearest points would mislead, so only the time is
  // still printed.
  if (part.optima_only) {
    print_seconds(seconds);
    return;
  }
  int first_above = 0;
  // Finds the first point whose production reaches the target, so a point exactly on it counts on
  // the upper side. If the target is above them all, first_above ends as count and the upper side
  // is empty.
  while (first_above < frontier.count && frontier.production[first_above] < target) {
    ++first_above;
  }
  // Both ends are clamped to the array. With 12 points and first_above = 3, from is 0 and to is 8,
  // and the heading says 3 below and 5 from the target on.
  const int from = first_above - NEAR_POINTS < 0 ? 0 : first_above - NEAR_POINTS;
  const int to =
      first_above + NEAR_POINTS > frontier.count ? frontier.count : first_above + NEAR_POINTS;
  std::printf("PONTOS PERTO DA META DE %s (%d abaixo, %d a partir dela)\n", float_text(target).text,
              first_above - from, to - first_above);
  for (int k = from; k < to; ++k) {
    print_point(frontier, k, target, shortfall_weight, excess_weight, "fo");
  }
  print_seconds(seconds);
}

void print_frontier_csv(const Frontier& frontier, float target, float shortfall_weight,
                        float excess_weight, CsvStyle style) {
  csv_printf(style, "producao,vpl,penalidade,fo");
  print_csv_mine_columns(frontier.n, style);
  for (int k = 0; k < frontier.count; ++k) {
    csv_printf(
        style, "%f,%f,%f,%f", static_cast<double>(frontier.production[k]),
        static_cast<double>(frontier.npv[k]),
        static_cast<double>(frontier_penalty(frontier, k, target, shortfall_weight, excess_weight)),
        static_cast<double>(frontier_value(frontier, k, target, shortfall_weight, excess_weight)));
    print_csv_plan(frontier_plan(frontier, k), frontier.n, style);
  }
}

void print_sensitivity_report(const Frontier& frontier, const float* targets,
                              const int* target_points, int target_count, int asked,
                              float shortfall_weight, float excess_weight, double seconds) {
  std::printf("O PLANO OTIMO PARA CADA META (opcoes da mina 1 a mina %d)\n", frontier.n);
  for (int t = 0; t < target_count; ++t) {
    // Several rows may share k, yet each works out fo and penalty at its own target.
    const int k = target_points[t];
    std::printf("meta %s: fo =%f | producao %f | VPL %f | penalidade %f | plano ",
                float_text(targets[t]).text,
                static_cast<double>(
                    frontier_value(frontier, k, targets[t], shortfall_weight, excess_weight)),
                static_cast<double>(frontier.production[k]), static_cast<double>(frontier.npv[k]),
                static_cast<double>(
                    frontier_penalty(frontier, k, targets[t], shortfall_weight, excess_weight)));
    print_plan(frontier_plan(frontier, k), frontier.n);
    std::printf(" | minas que mudam: ");
    std::printf("%s", changed_mines_text(frontier, target_points, t, "-").c_str());
    std::printf(" \n");
  }
  // targets must hold the whole list asked for, not just the finished part, as
  // targets[target_count] is the first one left undone.
  if (target_count < asked) {
    std::printf(
        "Metas interrompidas (pelo limite de tempo ou por Ctrl-C): %d de %d calculadas; "
        "as metas a partir de %s ficaram sem o otimo \n",
        target_count, asked, float_text(targets[target_count]).text);
  }
  print_seconds(seconds);
}

void print_sensitivity_csv(const Frontier& frontier, const float* targets, const int* target_points,
                           int target_count, float shortfall_weight, float excess_weight,
                           CsvStyle style) {
  csv_printf(style, "meta,fo,producao,vpl,penalidade,minas_que_mudam");
  print_csv_mine_columns(frontier.n, style);
  for (int t = 0; t < target_count; ++t) {
    const int k = target_points[t];
    // The last comma opens the cell of changed mines; print_csv_plan then adds its own comma
    // before the options.
    csv_printf(style, "%s,%f,%f,%f,%f,", fixed_float_text(targets[t]).text,
               static_cast<double>(
                   frontier_value(frontier, k, targets[t], shortfall_weight, excess_weight)),
               static_cast<double>(frontier.production[k]), static_cast<double>(frontier.npv[k]),
               static_cast<double>(
                   frontier_penalty(frontier, k, targets[t], shortfall_weight, excess_weight)));
    std::printf("%s", changed_mines_text(frontier, target_points, t, "-").c_str());
    print_csv_plan(frontier_plan(frontier, k), frontier.n, style);
  }
}
