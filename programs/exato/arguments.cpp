/*
 * Turns the command line into an ExactArguments, or into a refusal with its message at the first
 * fault found. parse_exact_arguments looks each word up in a table whose entries point at the
 * fields they fill, and a switch on the entry's kind reads the value. Checks that must not depend
 * on the order of the options wait until the loop has ended. Those that need the tables' size are
 * in with_table_size, which runs at once unless --planilha is given: then the arguments go back
 * with those checks still to be made. The usage and help texts close the file.
 */
#include "programs/exato/arguments.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "data/command_line_number.h"
#include "data/nearest_name.h"
#include "data/table_number.h"
#include "data/word_hint.h"
#include "driver/run_parameters.h"
#include "platform/quoted_text.h"
#include "tradeoff/sensitivity.h"

namespace {

// The largest mine or option a constraint may name before the table's size is known: the size is
// checked later, as it may be given after the constraint, and every smaller number fits an int.
constexpr int LARGEST_CONSTRAINT_NUMBER = 999999999;

// "MINA=OPCAO": two counts by the command line's rule, joined by '='.
bool read_constraint_word(const char* word, int* mine_from_one, int* option) {
  // The first '=' splits the word: "3=7" gives "3" and "7". A second '=' would stay in the
  // option's half and go to the number reader with it.
  const char* equals = std::strchr(word, '=');
  if (equals == nullptr) {
    return false;
  }
  const std::string mine(word, equals);
  return read_command_line_count(mine.c_str(), LARGEST_CONSTRAINT_NUMBER, mine_from_one) &&
         read_command_line_count(equals + 1, LARGEST_CONSTRAINT_NUMBER, option);
}

// Marks the arguments refused, with what is wrong.
[[gnu::format(printf, 2, 3)]] ExactArguments refused(ExactArguments arguments, const char* format,
                                                     ...) {
  // `arguments` is a copy, so the caller's own object stays as it was and the refusal counts only
  // if the result is returned. vsnprintf cuts a message too long for `error` and still ends it
  // with a NUL.
  arguments.status = ArgumentsStatus::usage_error;
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(arguments.error, sizeof arguments.error, format, values);
  va_end(values);
  return arguments;
}

// Whether a file's name ends in .xlsx, in any case: Excel refuses to open a workbook whose name
// says it is of another kind, so a name without it would only be found out at that moment.
bool names_a_workbook(const char* name) {
  const std::size_t length = std::strlen(name);
  const char* const ending = ".xlsx";
  // The name needs at least one character before the ending, so a bare ".xlsx" is refused too. The
  // test also keeps `length - 5` below from wrapping round.
  if (length <= 5) {
    return false;
  }
  for (std::size_t k = 0; k < 5; ++k) {
    // Walks the last five bytes: "Plano.XLSX" has length 10, so bytes 5 to 9 are lowered and
    // compared with ".xlsx".
    const char c = name[length - 5 + k];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != ending[k]) {
      return false;
    }
  }
  return true;
}

// The value after a count option (--minas, --opcoes, --melhores): from 1 to `largest`.
bool read_count_value(const char* value, int largest, int* count) {
  // The same reader serves the options of a plan, where 0 is valid, so the lower bound of 1 is
  // added here. `*count` is looked at only after a successful read.
  return read_command_line_count(value, largest, count) && *count >= 1;
}

// The value after a real option; for one of 0 or more, no minus sign either, as a weight of -0
// would print as one.
bool read_real_value(const char* value, bool nonnegative, float* real) {
  float read = 0.0f;
  // A test such as `read < 0` would let -0 through, as it equals 0; signbit tells them apart. The
  // number goes through a local, so a refused word leaves the default in `*real`.
  if (!read_command_line_real(value, &read) || (nonnegative && std::signbit(read))) {
    return false;
  }
  *real = read;
  return true;
}

// Enough of a refused word to recognise it in the message; a longer one is shown cut.
constexpr int SHOWN_WORD_BYTES = 40;

// The refused word between quotes, each byte outside visible ASCII as \xNN, so that the message
// stays one line of plain text.
std::string shown_word(const char* word) {
  const auto length = static_cast<int>(std::strlen(word));
  // A word of 40 bytes is shown whole; one of 41 shows its first 40 and "..." before the closing
  // quote.
  return quoted_text(word, length < SHOWN_WORD_BYTES ? length : SHOWN_WORD_BYTES,
                     length > SHOWN_WORD_BYTES, false);
}

// What a real option says of the word it refused: the word, and for a decimal comma the word
// with a point, as the tables' messages put it (data/word_hint.h).
std::string refused_real_word(const char* value) {
  // An option that ends the command line has no value, so the message has no word to quote.
  if (value == nullptr) {
    return "";
  }
  std::string text = "; veio " + shown_word(value);
  const auto length = static_cast<int>(std::strlen(value));
  // A word over the limit gets no hint, since the hint repeats it whole, twice. For "87,5" the
  // hint offers "87.5". The replacement below relies on decimal_comma meaning that the word holds
  // a ',': without one, find would give npos as an index.
  if (length <= SHOWN_WORD_BYTES && word_hint(value, length, false) == WordHint::decimal_comma) {
    std::string pointed(value);
    pointed[pointed.find(',')] = '.';
    text +=
        " (use ponto, nao virgula, como separador decimal: " + pointed + " e nao " + value + ")";
  }
  return text;
}

// One field of --metas A:B:S, from `text` to `end`, by the real rule.
bool read_range_field(const char* text, const char* end, double* value) {
  char field[TABLE_WORD_CAPACITY + 2];
  const auto length = static_cast<std::size_t>(end - text);
  // One byte is needed for the NUL, so a field as long as the array is refused as well. Cutting it
  // instead could turn it into another number.
  if (length >= sizeof field) {
    return false;
  }
  // The field ends at a ':' inside the argument, while the reader takes a string that ends in a
  // NUL, hence the copy.
  std::memcpy(field, text, length);
  field[length] = '\0';
  return read_command_line_real(field, value);
}

// --metas A:B:S: from A to B (A <= B) in steps of S > 0, at most MAX_TARGETS targets.
bool parse_target_range(const char* text, double* first, double* last, double* step) {
  if (text == nullptr) {
    return false;
  }
  const char* colon = std::strchr(text, ':');
  // `second` is null when there are fewer than two colons. "80:100:1" gives the fields "80", "100"
  // and "1"; a third colon would stay in the last field.
  const char* second = colon == nullptr ? nullptr : std::strchr(colon + 1, ':');
  if (second == nullptr || !read_range_field(text, colon, first) ||
      !read_range_field(colon + 1, second, last) ||
      !read_range_field(second + 1, second + std::strlen(second), step)) {
    return false;
  }
  // The targets are counted only once A <= B and S > 0 hold, as steps of zero or less would never
  // lead from A up to B.
  return *first <= *last && *step > 0.0 &&
         targets_in_range(*first, *last, *step, nullptr, MAX_TARGETS) <= MAX_TARGETS;
}

// Tells where a list of values ends. Two dashes are needed, so "-" and "-5" still count as values.
// word[1] is read only when word[0] is a dash, which keeps an empty word from being read past its
// NUL.
bool is_option_name(const char* word) {
  return word[0] == '-' && word[1] == '-';
}

// What an option is followed by, and so how it is read.
enum class OptionKind {
  ends_reading,      // --help, --version: the reading ends where they stand
  flag,              // nothing
  count,             // a whole number from 1 to `largest`
  real,              // a real number
  nonnegative_real,  // a real number of 0 or more
  target_range,      // --metas A:B:S
  file,              // a file's name
  plan,              // --plano: the options of the plan, or "-"
  sheets,            // --planilha: one or two file names
  constraint,        // --fixar or --excluir MINA=OPCAO, which may repeat
};

// One option of the command line: its name, its kind and the field it fills. `given` is set
// when the option is read, and an option whose `given` is already set is refused as given
// twice; --plano and --plano-de share theirs, as both give the plan. Only the field of the
// option's kind is set.
struct OptionEntry {
  const char* name;
  OptionKind kind;
  // Points at a local flag of parse_exact_arguments, or at a field of the result, such as `csv`,
  // which then also serves as the mark against repeats.
  bool* given;                  // nullptr for an option that may repeat
  int* count = nullptr;         // count
  int largest = 0;              // count
  float* real = nullptr;        // real, nonnegative_real
  // An entry of kind `file` may set it too, when its value is no file name; left empty there, the
  // message asks for a file's name.
  const char* expected = "";    // real, nonnegative_real, constraint: what the message asks for
  const char** path = nullptr;  // file
  ArgumentsStatus status = ArgumentsStatus::run;        // ends_reading
  ConstraintKind constraint = ConstraintKind::exclude;  // constraint
};

}  // namespace

ExactArguments parse_exact_arguments(int argc, const char* const* argv) {
  // Later steps rely on the start values of the fields not set below: best_count 0 means that
  // --melhores was not given, a null path that its file was not asked for, and the sheets and
  // constraints are counted up from 0.
  ExactArguments arguments{};
  arguments.status = ArgumentsStatus::run;
  arguments.mines = MINE_COUNT;
  arguments.options = OPTION_COUNT;
  arguments.target = PRODUCTION_TARGET;
  arguments.shortfall_weight = SHORTFALL_WEIGHT;
  arguments.excess_weight = EXCESS_WEIGHT;
  // --limite-tempo takes only values of 0 or more, so a negative one marks that it was not given.
  arguments.time_limit = -1.0f;
  // These flags tell a given option from a default of the same value: --minas with the default
  // number still counts as given, which matters for --planilha below.
  bool mines_given = false;
  bool options_given = false;
  bool best_given = false;
  bool target_given = false;
  bool shortfall_given = false;
  bool excess_given = false;
  bool time_limit_given = false;
  bool chart_given = false;
  bool html_given = false;
  bool xlsx_given = false;
  bool sheets_given = false;
  bool sheet_name_given = false;
  bool arithmetic_given = false;
  using enum OptionKind;
  // The entries hold pointers into this call's `arguments` and flags, so the table is built anew
  // on each call and must not outlive it. A new option needs an entry here; it needs a case in the
  // switch only if its kind is new.
  const OptionEntry options[] = {
      {.name = "--help", .kind = ends_reading, .given = nullptr, .status = ArgumentsStatus::help},
      {.name = "--version",
       .kind = ends_reading,
       .given = nullptr,
       .status = ArgumentsStatus::version},
      {.name = "--minas",
       .kind = count,
       .given = &mines_given,
       .count = &arguments.mines,
       .largest = MAX_MINES},
      {.name = "--opcoes",
       .kind = count,
       .given = &options_given,
       .count = &arguments.options,
       .largest = MAX_OPTIONS},
      {.name = "--melhores",
       .kind = count,
       .given = &best_given,
       .count = &arguments.best_count,
       .largest = MAX_BEST_PLANS},
      {.name = "--csv", .kind = flag, .given = &arguments.csv},
      {.name = "--csv-br", .kind = flag, .given = &arguments.csv_semicolons_decimal_commas},
      {.name = "--fronteira", .kind = flag, .given = &arguments.frontier},
      {.name = "--metas", .kind = target_range, .given = &arguments.sensitivity},
      {.name = "--plano", .kind = plan, .given = &arguments.check_plan},
      {.name = "--plano-de",
       .kind = file,
       .given = &arguments.check_plan,
       .path = &arguments.plan_report},
      {.name = "--grafico", .kind = file, .given = &chart_given, .path = &arguments.chart_path},
      {.name = "--relatorio", .kind = file, .given = &html_given, .path = &arguments.html_path},
      {.name = "--xlsx", .kind = file, .given = &xlsx_given, .path = &arguments.xlsx_path},
      {.name = "--planilha", .kind = sheets, .given = &sheets_given},
      {.name = "--aba",
       .kind = file,
       .given = &sheet_name_given,
       .expected = "o nome de uma aba",
       .path = &arguments.sheet_name},
      {.name = "--meta",
       .kind = real,
       .given = &target_given,
       .real = &arguments.target,
       .expected = "um numero real, como 90 ou 87.5"},
      {.name = "--falta",
       .kind = nonnegative_real,
       .given = &shortfall_given,
       .real = &arguments.shortfall_weight,
       .expected = "um numero real de 0 em diante, como 3 ou 2.5"},
      {.name = "--excesso",
       .kind = nonnegative_real,
       .given = &excess_given,
       .real = &arguments.excess_weight,
       .expected = "um numero real de 0 em diante, como 15 ou 7.5"},
      {.name = "--limite-tempo",
       .kind = nonnegative_real,
       .given = &time_limit_given,
       .real = &arguments.time_limit,
       .expected = "um numero de segundos de 0 em diante, como 10 ou 0.5"},
      {.name = "--aritmetica",
       .kind = file,
       .given = &arithmetic_given,
       .expected = "exata, float ou ambas",
       .path = &arguments.arithmetic_word},
      {.name = "--fixar",
       .kind = constraint,
       .given = nullptr,
       .expected = "3=7",
       .constraint = ConstraintKind::fix},
      {.name = "--excluir",
       .kind = constraint,
       .given = nullptr,
       .expected = "5=0",
       .constraint = ConstraintKind::exclude},
  };
  // The plan's words are kept as given and checked once the table's size is known, since
  // --minas and --opcoes may come after --plano.
  int plan_length = 0;

  // Starts after the program's name. A case that takes a value moves k onto it, and the loop's own
  // step then reaches the next option: with "--minas 5 --csv", k goes from 1 to 2 in the case and
  // to 3 here.
  for (int k = 1; k < argc; ++k) {
    const char* word = argv[k];
    const char* value = k + 1 < argc ? argv[k + 1] : nullptr;
    const OptionEntry* option = nullptr;
    for (const OptionEntry& entry : options) {
      // Whole names are compared, so --plano does not match --plano-de and --csv does not match
      // --csv-br.
      if (std::strcmp(word, entry.name) == 0) {
        option = &entry;
      }
    }
    if (option == nullptr) {
      const char* names[std::size(options)];
      // The names come from the table itself, so a new option is suggested without further work. A
      // negative index from nearest_name means that there is no suggestion to make.
      for (std::size_t e = 0; e < std::size(options); ++e) {
        names[e] = options[e].name;
      }
      const int nearest = nearest_name(word, names, static_cast<int>(std::size(options)));
      if (nearest < 0) {
        return refused(arguments, "argumento desconhecido: %s", shown_word(word).c_str());
      }
      return refused(arguments, "argumento desconhecido: %s (quis dizer %s?)",
                     shown_word(word).c_str(), names[nearest]);
    }
    if (option->given != nullptr) {
      // The mark is set before the value is read. That order does no harm, since a refused value
      // ends the whole reading.
      if (*option->given) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
      *option->given = true;
    }
    switch (option->kind) {
      case ends_reading:
        // What follows is not looked at: "--help --foo" gives the help, while "--foo --help" is
        // refused at its first word. The checks after the loop are skipped as well.
        arguments.status = option->status;
        return arguments;
      case flag:
        // Setting `*option->given` above was all there is to do, as a flag's `given` is its field
        // in the result.
        break;
      case count:
        if (!read_count_value(value, option->largest, option->count)) {
          return refused(arguments, "%s pede um inteiro de 1 a %d", word, option->largest);
        }
        ++k;
        break;
      case real:
      case nonnegative_real:
        if (!read_real_value(value, option->kind == nonnegative_real, option->real)) {
          return refused(arguments, "%s pede %s%s", word, option->expected,
                         refused_real_word(value).c_str());
        }
        ++k;
        break;
      case target_range:
        if (!parse_target_range(value, &arguments.targets_first, &arguments.targets_last,
                                &arguments.targets_step)) {
          return refused(arguments,
                         "--metas pede INICIO:FIM:PASSO, com INICIO <= FIM, PASSO > 0 e no "
                         "maximo %d metas (por exemplo 80:100:1)",
                         MAX_TARGETS);
        }
        ++k;
        break;
      case file:
        // An empty name, such as a quoted shell variable without a value gives, is refused just
        // like a missing one.
        if (value == nullptr || *value == '\0') {
          return refused(arguments, "%s pede %s", word,
                         *option->expected != '\0' ? option->expected : "o nome de um arquivo");
        }
        // The kind is shared by several options, so the address of the field to fill singles out
        // --xlsx.
        if (option->path == &arguments.xlsx_path && !names_a_workbook(value)) {
          return refused(arguments, "--xlsx pede um arquivo de nome terminado em .xlsx: \"%.60s\"",
                         value);
        }
        *option->path = value;
        ++k;
        break;
      case plan:
        // This must come before the loop below, which would take "-" for a word of the plan, since
        // an option's name needs two dashes.
        if (value != nullptr && std::strcmp(value, "-") == 0) {
          arguments.plan_report = "-";  // lavra's report on standard input
          ++k;
          break;
        }
        // Looks one word ahead and stops with k on the last word taken: "--plano 0 3 1 --csv"
        // stores three words and leaves --csv to the outer loop. With no words the length stays 0,
        // which with_table_size compares with the number of mines.
        while (k + 1 < argc && !is_option_name(argv[k + 1])) {
          // Guards the write into plan_words, since the number of mines may not be known yet.
          if (plan_length == MAX_MINES) {
            return refused(arguments, "--plano recebeu mais de %d opcoes", MAX_MINES);
          }
          arguments.plan_words[plan_length++] = argv[++k];
        }
        break;
      case sheets:
        // Takes one or two names. A third is left to the outer loop, which refuses it as an
        // unknown argument. A repeated --planilha is refused earlier, so the count starts from 0
        // here.
        while (k + 1 < argc && !is_option_name(argv[k + 1]) && arguments.sheet_count < 2) {
          if (argv[k + 1][0] == '\0') {
            return refused(arguments, "--planilha pede o nome de um arquivo, e recebeu \"\"");
          }
          arguments.sheet_paths[arguments.sheet_count++] = argv[++k];
        }
        if (arguments.sheet_count == 0) {
          return refused(arguments, "--planilha pede um arquivo CSV, ou dois (producao e VPL)");
        }
        break;
      case constraint: {
        int mine = 0;
        int chosen = 0;
        if (value == nullptr || !read_constraint_word(value, &mine, &chosen)) {
          return refused(arguments, "%s pede MINA=OPCAO, como %s", word, option->expected);
        }
        // Tested before the write, as --fixar and --excluir share one array and may repeat without
        // another limit.
        if (arguments.constraint_count == MAX_PLAN_CONSTRAINTS) {
          return refused(arguments, "mais de %d restricoes (--fixar e --excluir)",
                         MAX_PLAN_CONSTRAINTS);
        }
        // Mines are typed from 1 and kept from 0, while options count from 0 in both places: "3=7"
        // becomes mine 2 with option 7.
        arguments.constraints[arguments.constraint_count++] = {option->constraint, mine - 1,
                                                               chosen};
        ++k;
        break;
      }
    }
  }

  // One of the two is enough. The other keeps its default, so --minas 5 alone means 5 mines with
  // OPTION_COUNT options.
  arguments.size_given = mines_given || options_given;
  arguments.target_given = target_given;
  arguments.plan_length = plan_length;
  arguments.arithmetic = Arithmetic::both;
  if (arithmetic_given) {
    // The `file` kind lets through any word that is not empty, so the three accepted ones are told
    // apart here. arithmetic_given implies that arithmetic_word was filled, so the string is not
    // built from a null pointer.
    const std::string word = arguments.arithmetic_word;
    if (word == "exata") {
      arguments.arithmetic = Arithmetic::exact;
    } else if (word == "float") {
      arguments.arithmetic = Arithmetic::lavra_float;
    } else if (word == "ambas") {
      arguments.arithmetic = Arithmetic::both;
    } else {
      return refused(arguments, "--aritmetica pede exata, float ou ambas, e recebeu \"%.40s\"",
                     shown_word(arguments.arithmetic_word).c_str());
    }
  }
  // Asked after the loop, because --aba may stand before --planilha.
  if (sheet_name_given && arguments.sheet_count == 0) {
    return refused(arguments, "--aba escolhe a aba da planilha de --planilha, que nao foi dada");
  }
  if (arguments.sheet_count > 0 && arguments.size_given) {
    return refused(arguments, "--planilha da o tamanho das tabelas; nao use --minas nem --opcoes");
  }
  // The size is in the sheets, which are not read here. `mines` and `options` still hold the
  // defaults, so checking the plan and the constraints against them now could refuse valid ones.
  if (arguments.sheet_count > 0) {
    return arguments;
  }
  return with_table_size(arguments, arguments.mines, arguments.options);
}

// Makes the checks that need the tables' size, for the size passed in, which replaces the one in
// `arguments`. The limits come first, since the array of allowed options is sized by them; the
// plan comes last, since it is checked against that array.
ExactArguments with_table_size(ExactArguments arguments, int mines, int options) {
  arguments.mines = mines;
  arguments.options = options;
  const ExactLimit limit = exact_limit_passed(mines, options);
  if (limit == ExactLimit::too_many_mines || options > MAX_OPTIONS) {
    return refused(arguments, "as tabelas tem %d minas x %d opcoes; o limite e %d x %d", mines,
                   options, MAX_MINES, MAX_OPTIONS);
  }
  // Each mine takes one option, so the plans number the options to the power of the mines: 4 mines
  // with 10 options have 10 x 10 x 10 x 10 = 10000 plans.
  if (limit == ExactLimit::too_many_plans) {
    return refused(arguments, "%d opcoes elevado a %d minas passa de 2^%d planos",
                   arguments.options, arguments.mines, PLAN_COUNT_BITS);
  }
  // One byte for each pair, mine after mine: with 10 options, option 7 of mine 2 (from 0) is at 2
  // * 10 + 7 = 27. The casts widen the factors before they are multiplied.
  std::vector<unsigned char> allowed(static_cast<std::size_t>(arguments.mines) *
                                     static_cast<std::size_t>(arguments.options));
  if (!fill_allowed_options(arguments.constraints, arguments.constraint_count, arguments.mines,
                            arguments.options, allowed.data(), arguments.error,
                            sizeof arguments.error)) {
    // fill_allowed_options is given `error` for its message, so only the status is set here;
    // refused() would write over that text.
    arguments.status = ArgumentsStatus::usage_error;
    return arguments;
  }
  // A given --melhores is at least 1, so 0 means that it was not given.
  if (arguments.check_plan && arguments.best_count != 0) {
    return refused(arguments, "--melhores e --plano nao podem ser usados juntos");
  }
  if (arguments.frontier && arguments.sensitivity) {
    return refused(arguments, "--fronteira e --metas nao podem ser usados juntos");
  }
  // The two together were refused just above, so at most one is set here and the message names the
  // right one.
  if ((arguments.frontier || arguments.sensitivity) &&
      (arguments.best_count != 0 || arguments.check_plan)) {
    return refused(arguments, "%s nao pode ser usado com --melhores nem com --plano",
                   arguments.frontier ? "--fronteira" : "--metas");
  }
  // The exact arithmetic answers the optimum of the report, its CSV and its files, the best plans,
  // the check of a plan and the targets' optima in the report and its CSV; the curve and the
  // other files value plans in lavra's float arithmetic.
  const bool files = arguments.chart_path != nullptr || arguments.html_path != nullptr ||
                     arguments.xlsx_path != nullptr;
  // With the exact arithmetic, --melhores 3 passes by itself and is refused once --grafico is
  // added, while --fronteira is refused with or without a file.
  if (arguments.arithmetic == Arithmetic::exact &&
      (arguments.frontier ||
       ((arguments.best_count != 0 || arguments.check_plan || arguments.sensitivity) && files))) {
    return refused(arguments,
                   "--aritmetica exata da o otimo do relatorio, do CSV e dos arquivos, e "
                   "--melhores, --plano e --metas no relatorio e no CSV; --fronteira e os "
                   "arquivos de --melhores, de --plano e de --metas usam a aritmetica float do "
                   "lavra");
  }
  if (arguments.csv && arguments.csv_semicolons_decimal_commas) {
    return refused(arguments, "--csv e --csv-br nao podem ser usados juntos");
  }
  // A plan_report means that the plan comes from standard input or a file, so there are no words
  // to check here.
  if (arguments.check_plan && arguments.plan_report == nullptr) {
    if (arguments.plan_length != arguments.mines) {
      return refused(arguments, "--plano pede uma opcao para cada uma das %d minas; vieram %d",
                     arguments.mines, arguments.plan_length);
    }
    for (int i = 0; i < arguments.plan_length; ++i) {
      int option = 0;
      // Options count from 0, so with 5 of them the largest accepted is 4. This bound also keeps
      // the index into `allowed` below within the mine's own row.
      if (!read_command_line_count(arguments.plan_words[i], arguments.options - 1, &option)) {
        return refused(arguments,
                       "--plano: a opcao da mina %d, \"%.40s\", nao e um inteiro de 0 a %d", i + 1,
                       arguments.plan_words[i], arguments.options - 1);
      }
      arguments.plan[i] = option;
      if (allowed[static_cast<std::size_t>(i) * arguments.options + option] == 0) {
        return refused(arguments,
                       "--plano: a opcao %d da mina %d nao e permitida por --fixar ou --excluir",
                       option, i + 1);
      }
    }
  }
  return arguments;
}

// The stream is the caller's choice: print_help puts these lines in the help on standard output,
// and another caller can send them elsewhere.
void print_usage(std::FILE* stream) {
  std::fprintf(
      stream,
      "Uso: lavra-exato [--minas N] [--opcoes M] [--melhores K | --plano O1 ... ON] [--csv]\n"
      "     lavra-exato --planilha PLANILHA.csv | --planilha PRODUCAO.csv VPL.csv [...]\n"
      "     lavra-exato --help | --version\n");
}

// Limits and defaults are printed from the named constants that the parser uses, so they follow a
// change there. The descriptions are written by hand: a new entry in the option table needs its
// lines here too.
void print_help() {
  std::printf(
      "lavra-exato: o plano otimo comprovado para as tabelas producao.txt e vpl.txt da pasta "
      "atual.\n\n");
  print_usage(stdout);
  std::printf("\n");
  std::printf("  --minas N          numero de minas (linhas das tabelas), de 1 a %d; sem ela, %d\n",
              MAX_MINES, MINE_COUNT);
  std::printf(
      "  --opcoes M         numero de opcoes de cada mina (colunas), de 1 a %d; sem ela, %d\n"
      "                     (M elevado a N deve ficar abaixo de 2^%d)\n",
      MAX_OPTIONS, OPTION_COUNT, PLAN_COUNT_BITS);
  std::printf(
      "  --melhores K       os K melhores planos distintos, do melhor para o pior (K de 1 a "
      "%d)\n",
      MAX_BEST_PLANS);
  // This long text is a printf format: its three %g take the target, the shortfall weight and the
  // excess weight in that order, and a literal percent sign in it would have to be doubled.
  std::printf(
      "  --plano O1 ... ON  confere um plano: a opcao de cada mina, da mina 1 a N, contadas de 0\n"
      "                     como o lavra as imprime; da o fo, a distancia ao otimo e quantos\n"
      "                     planos sao melhores\n"
      "  --plano -          confere o plano de um relatorio do lavra lido da entrada padrao\n"
      "                     (lavra < /dev/null | lavra-exato --plano -); o fo do relatorio\n"
      "                     deve ser o do plano nestas tabelas\n"
      "  --plano-de ARQUIVO o mesmo, com o relatorio do lavra gravado em ARQUIVO\n"
      "  --fronteira        a curva de producao e VPL: o maior VPL de cada producao total, com\n"
      "                     o menor plano que o alcanca (com --csv, todos os pontos); grande\n"
      "                     demais, so a parte perto da meta (status 2)\n"
      "  --metas A:B:S      o plano otimo para cada meta de A a B, de S em S, e as minas que\n"
      "                     mudam de opcao de uma meta para a seguinte (so a parte da curva que\n"
      "                     as metas pedem e formada: ate 1000 minas em segundos)\n"
      "  --grafico F.svg    grava o grafico da curva, da meta, do otimo e do plano dado\n"
      "  --relatorio F.html grava um relatorio completo numa pagina HTML que se imprime em A4\n"
      "  --xlsx F.xlsx      grava os resultados numa pasta de trabalho do Excel e do LibreOffice:\n"
      "                     o plano otimo, os parametros e as restricoes, e os melhores planos,\n"
      "                     a curva (com o seu grafico) e as metas quando pedidos\n"
      "  --planilha PLANILHA.csv | --planilha PRODUCAO.csv VPL.csv\n"
      "                     le as tabelas de uma planilha exportada em CSV ou gravada em .xlsx\n"
      "                     ou .ods (uma linha por mina e opcao, ou as duas tabelas na sua\n"
      "                     forma), de qualquer tamanho, em lugar de producao.txt e vpl.txt\n"
      "  --aba NOME         com --planilha, le a aba NOME da planilha .xlsx ou .ods; sem ela,\n"
      "                     a primeira aba\n"
      "  --meta T           a meta de producao; sem ela, %g\n"
      "  --falta A          o custo de cada unidade de producao abaixo da meta (A >= 0); sem ela,\n"
      "                     %g; com 0, ficar abaixo da meta nao custa nada\n"
      "  --excesso B        o custo de cada unidade acima da meta (B >= 0); sem ela, %g; com 0,\n"
      "                     passar da meta nao custa nada\n"
      "  --fixar MINA=OPCAO a mina so pode ter essa opcao (minas de 1, opcoes de 0); repetivel\n"
      "  --excluir MINA=OPCAO a mina nao pode ter essa opcao; repetivel. As contagens, --plano\n"
      "                     e --melhores valem so para os planos permitidos\n"
      "  --limite-tempo S   para a busca depois de S segundos (Ctrl-C tambem para) e da o melhor\n"
      "                     plano achado, o limite superior comprovado e a diferenca; sai com\n"
      "                     o status 2 (nada comprovado) ou 3 (so o otimo exato)\n"
      "  --aritmetica A     em que aritmetica o otimo (no relatorio, no CSV e nos arquivos),\n"
      "                     --melhores e --plano se comprovam: exata,\n"
      "                     as mesmas tabelas somadas sem arredondamento, como um solver de\n"
      "                     programacao inteira as aproxima; float, o fo que o lavra calcula;\n"
      "                     ambas (sem a opcao), a exata e depois a float, que sem\n"
      "                     --limite-tempo tem 10 s, como a contagem dos empates; o primeiro\n"
      "                     resultado e o otimo float se comprovado, senao o exato. Status:\n"
      "                     0 tudo comprovado, 2 nada comprovado, 3 o otimo de uma aritmetica\n"
      "                     sem a outra ou sem a contagem dos empates (ou dos planos\n"
      "                     melhores, com --plano). Com --melhores e --plano, o relatorio e o\n"
      "                     da float se comprovada no seu tempo, senao o da exata primeiro e o\n"
      "                     que a float achou como limites; o CSV e os arquivos ficam na float\n"
      "                     (com exata, --melhores e --plano tambem no CSV); com exata,\n"
      "                     --metas da o otimo exato de cada meta, uma busca por meta\n"
      "  --csv              os mesmos resultados em CSV: uma linha de cabecalho, um plano por "
      "linha;\n"
      "                     o otimo tem uma linha por aritmetica, a do primeiro resultado\n"
      "                     primeiro, e a coluna aritmetica diz qual\n"
      "  --csv-br           o CSV com ponto e virgula entre as colunas e virgula decimal, como\n"
      "                     uma planilha em portugues o abre\n"
      "  --help             esta ajuda\n"
      "  --version          a versao do programa\n",
      static_cast<double>(PRODUCTION_TARGET), static_cast<double>(SHORTFALL_WEIGHT),
      static_cast<double>(EXCESS_WEIGHT));
}
