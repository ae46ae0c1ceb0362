#pragma once

#include <cstdint>
#include <cstdio>

#include "exact/exact_search.h"
#include "exact/plan_constraints.h"
#include "exact/plan_count.h"
#include "reports/csv_style.h"

// Limits of the command line. The mines and the plans are the exact search's own limits
// (exact/exact_limits.h), which a table is refused for passing before anything is read.
inline constexpr int MAX_MINES = EXACT_MAX_MINES;
inline constexpr int MAX_OPTIONS = 1000;
inline constexpr int MAX_BEST_PLANS = 1000;
inline constexpr int MAX_TARGETS = 10000;

// The exit status of a run stopped by --limite-tempo or Ctrl-C before the optimum was proven.
inline constexpr int EXIT_NOT_PROVEN = 2;
// The exit status of a run that proved the optimum of one arithmetic and not of the other, or
// proved the optimum and stopped before its count of ties.
inline constexpr int EXIT_PARTLY_PROVEN = 3;

// Which arithmetic of the objective the optimum is proven in (--aritmetica): lavra's float (the
// default, as every earlier release), the exact arithmetic of the same floats, or both, the float
// proof given a bounded time once the exact one is done.
enum class Arithmetic { both, exact, lavra_float };
// Without --limite-tempo, the float proof of `both` ends this long after the exact one, and the
// exact arithmetic's count of ties this long after its proof: where they are within reach they
// take well under a second.
inline constexpr double FLOAT_PROOF_SECONDS = 10.0;

enum class ArgumentsStatus {
  run,
  help,     // --help: print every option, status 0
  version,  // --version: print the version, status 0
  usage_error,
};

inline constexpr int ARGUMENTS_ERROR_CAPACITY = 512;

struct ExactArguments {
  ArgumentsStatus status;
  int mines;
  int options;
  int best_count;   // --melhores K; 0 when not given
  bool check_plan;  // --plano given: plan holds `mines` options
  std::int32_t plan[MAX_MINES];
  bool csv;
  bool csv_semicolons_decimal_commas;  // --csv-br: the CSV with semicolons and decimal commas
  bool frontier;                       // --fronteira
  bool sensitivity;                    // --metas A:B:S
  double targets_first;                // A
  double targets_last;                 // B
  double targets_step;                 // S
  const char* plan_report;  // --plano - ("-") or --plano-de ARQUIVO: the plan is read from a
                            // lavra report there; nullptr otherwise
  const char* chart_path;   // --grafico ARQUIVO.svg, or nullptr
  const char* html_path;    // --relatorio ARQUIVO.html, or nullptr
  const char* xlsx_path;    // --xlsx ARQUIVO.xlsx, or nullptr
  // --planilha: one long-form export or two wide ones, read in place of the two tables; the
  // table's size is then the export's, and the checks that need it wait for it.
  const char* sheet_paths[2];
  int sheet_count;
  const char* sheet_name;  // --aba NOME: the workbooks' sheet, or nullptr for the first
  bool size_given;         // --minas or --opcoes
  const char* plan_words[MAX_MINES];
  int plan_length;
  bool target_given;       // --meta
  float target;            // --meta T; lavra's 90 when not given
  float shortfall_weight;  // --falta A, per unit below the target; lavra's 3 when not given
  float excess_weight;     // --excesso B, per unit above it; lavra's 15 when not given
  float time_limit;        // --limite-tempo S, seconds; below 0 when not given
  Arithmetic arithmetic;   // --aritmetica exata|float|ambas; lavra_float when not given
  const char* arithmetic_word;
  int constraint_count;  // --fixar and --excluir, in the order given, checked against the table
  PlanConstraint constraints[MAX_PLAN_CONSTRAINTS];
  char error[ARGUMENTS_ERROR_CAPACITY];  // for usage_error: what is wrong, one Portuguese phrase
};

// Whether the console shows the curve (--fronteira) or the optimum at each target (--metas), which
// the curve answers, in place of a search's results.
inline bool shows_trade_off(const ExactArguments& arguments) {
  return arguments.frontier || arguments.sensitivity;
}

// Whether the console view is CSV (--csv or --csv-br), and in which of the two styles.
inline bool writes_csv(const ExactArguments& arguments) {
  return arguments.csv || arguments.csv_semicolons_decimal_commas;
}
inline CsvStyle csv_style(const ExactArguments& arguments) {
  return arguments.csv_semicolons_decimal_commas ? CSV_SEMICOLONS_DECIMAL_COMMAS
                                                 : CSV_COMMAS_DECIMAL_POINTS;
}

// Reads lavra-exato's arguments (argv[1] ... argv[argc - 1]); the table's size, the target and
// the weights are lavra's own run parameters unless --minas, --opcoes, --meta, --falta or
// --excesso say otherwise. --help or --version end the reading where they stand.
ExactArguments parse_exact_arguments(int argc, const char* const* argv);

// The arguments with the table's size set, once it is known, and the checks that need it done:
// the count of plans, the constraints and the plan given with --plano.
ExactArguments with_table_size(ExactArguments arguments, int mines, int options);

// The two lines that show how to call the program.
void print_usage(std::FILE* stream);
// The usage and every option with what it does.
void print_help();
