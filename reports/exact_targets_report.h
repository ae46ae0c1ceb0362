#pragma once

#include "reports/csv_style.h"
#include "tradeoff/frontier.h"

// One target's optimum in the exact arithmetic: its value, its totals and penalty without
// rounding (to the nearest long double), and the float fo of its plan.
struct ExactTargetRow {
  float target;
  long double value;
  long double production;
  long double npv;
  long double penalty;
  float float_value;
};

// The optimum at each target in the exact arithmetic, asked for by name (`by_name`, with
// --aritmetica exata) or where the float curve was too large even for the part the targets
// need: `plans` holds target t's plan as its point t (its float totals beside), rows[t] its
// figures. The lines before them say which arithmetic the optima are in and why; for --fronteira
// (`curve`) that no point of the curve is given. When the stop left only `count` of the `asked`
// targets done, a line says how many and which were not.
void print_exact_targets_report(const Frontier& plans, const ExactTargetRow* rows, int count,
                                int asked, bool curve, bool by_name, double seconds);

// The same rows as CSV: meta, the exact value, totals and penalty, the plan's float fo, the mines
// that change, the plan.
void print_exact_targets_csv(const Frontier& plans, const ExactTargetRow* rows, int count,
                             CsvStyle style);
