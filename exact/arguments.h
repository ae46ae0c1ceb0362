#pragma once

#include <cstdint>
#include <cstdio>

// Limits of the command line. With 2 options a mine, 61 mines already give 2^61 plans; the
// search counts plans in 64-bit integers and needs options^mines below 2^62, so a larger table
// is refused before anything is read.
inline constexpr int MAX_MINES = 61;
inline constexpr int MAX_OPTIONS = 1000;
inline constexpr int MAX_BEST_PLANS = 1000;
inline constexpr int MAX_TARGETS = 10000;
inline constexpr std::int64_t PLAN_COUNT_LIMIT = std::int64_t{1} << 62;

enum class ArgumentsStatus {
  run,
  help,     // --help: print every option, status 0
  version,  // --version: print the version, status 0
  usage_error,
};

inline constexpr int ARGUMENTS_ERROR_CAPACITY = 200;

struct ExactArguments {
  ArgumentsStatus status;
  int mines;
  int options;
  int best_count;   // --melhores K; 0 when not given
  bool check_plan;  // --plano given: plan holds `mines` options
  std::int32_t plan[MAX_MINES];
  bool csv;
  bool csv_comma;           // --csv-br: the CSV with semicolons and decimal commas
  bool frontier;            // --fronteira
  bool sensitivity;         // --metas A:B:S
  double targets_first;     // A
  double targets_last;      // B
  double targets_step;      // S
  const char* plan_report;  // --plano - ("-") or --plano-de ARQUIVO: the plan is read from a
                            // lavra report there; nullptr otherwise
  const char* chart_path;   // --grafico ARQUIVO.svg, or nullptr
  const char* html_path;    // --relatorio ARQUIVO.html, or nullptr
  // --planilha: one long-form export or two wide ones, read in place of the two tables; the
  // table's size is then the export's, and the checks that need it wait for it.
  const char* sheet_paths[2];
  int sheet_count;
  bool size_given;  // --minas or --opcoes
  const char* plan_words[MAX_MINES];
  int plan_length;
  char error[ARGUMENTS_ERROR_CAPACITY];  // for usage_error: what is wrong, one Portuguese phrase
};

// options^mines, or -1 when it reaches PLAN_COUNT_LIMIT.
std::int64_t plan_count(int mines, int options);

// Reads lavra-exato's arguments (argv[1] ... argv[argc - 1]); the table is default_mines x
// default_options unless --minas or --opcoes say otherwise. --help or --version end the reading
// where they stand.
ExactArguments parse_exact_arguments(int argc, const char* const* argv, int default_mines,
                                     int default_options);

// The arguments with the table's size set, once it is known, and the checks that need it done:
// the count of plans and the plan given with --plano.
ExactArguments with_table_size(ExactArguments arguments, int mines, int options);

// The two lines that show how to call the program.
void print_usage(std::FILE* stream);
// The usage and every option with what it does.
void print_help(int default_mines, int default_options);
