/*
 * Turns the command line of lavra-exato into an ExactArguments, whose status tells the caller to
 * run, print help or the version, or report the error text. Parsing has two stages, because some
 * checks need the table's size. parse_exact_arguments reads the words in order and, without a
 * spreadsheet, goes straight on to with_table_size. With one, the size is not yet known, so it
 * returns early and the size and plan checks wait for a call of with_table_size. Both stages
 * report trouble through refused and stop at the first error found.
 */
#include "exact/arguments.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// A whole number of decimal digits only, at most `largest`; no sign, no spaces.
bool parse_count(const char* text, int largest, int* value) {
  // Without this test an empty word would pass the loop untouched and count as 0.
  if (*text == '\0') {
    return false;
  }
  long long result = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') {
      return false;
    }
    result = result * 10 + (*c - '0');
    // Checked after each digit, so result never exceeds largest * 10 + 9 and a very long number is
    // refused before it can overflow.
    if (result > largest) {
      return false;
    }
  }
  *value = static_cast<int>(result);
  return true;
}

// Marks the arguments refused, with what is wrong.
[[gnu::format(printf, 2, 3)]] ExactArguments refused(ExactArguments arguments, const char* format,
                                                     ...) {
  // Works on its own copy of the arguments; vsnprintf cuts a message that is too long for the
  // buffer and still terminates it.
  arguments.status = ArgumentsStatus::usage_error;
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(arguments.error, sizeof arguments.error, format, values);
  va_end(values);
  return arguments;
}

// The value after a count option (--minas, --opcoes, --melhores): from 1 to `largest`.
bool read_count_value(const char* value, int largest, int* count) {
  // value is null when the option is the last word. A 0 parses but is refused here, after it has
  // been stored in *count.
  return value != nullptr && parse_count(value, largest, count) && *count >= 1;
}

// An option followed by a count, given at most once.
struct CountOption {
  // Ties an option's name to the variables it fills, so that one branch of the parser serves all
  // the count options.
  const char* name;
  int largest;
  int* value;
  bool* given;
};

// Two dashes are needed, so "-1" after --plano is taken as a plan word and refused later with its
// mine's number. An empty word stops at the first test.
bool is_option_name(const char* word) {
  return word[0] == '-' && word[1] == '-';
}

}  // namespace

std::int64_t plan_count(int mines, int options) {
  std::int64_t count = 1;
  for (int i = 0; i < mines; ++i) {
    // Compares with the limit divided by options, rounded up, so the product is judged before it
    // is formed and cannot overflow. With a limit of 10 and 3 options the bound is 4: a count of 3
    // goes on to 9, a count of 4 would reach 12 and gives -1. options must be at least 1.
    if (count >= PLAN_COUNT_LIMIT / options + (PLAN_COUNT_LIMIT % options != 0 ? 1 : 0)) {
      return -1;
    }
    count *= options;
  }
  return count;
}

ExactArguments parse_exact_arguments(int argc, const char* const* argv, int default_mines,
                                     int default_options) {
  ExactArguments arguments{};
  arguments.status = ArgumentsStatus::run;
  arguments.mines = default_mines;
  arguments.options = default_options;
  bool mines_given = false;
  bool options_given = false;
  bool best_given = false;
  const CountOption count_options[] = {
      {"--minas", MAX_MINES, &arguments.mines, &mines_given},
      {"--opcoes", MAX_OPTIONS, &arguments.options, &options_given},
      {"--melhores", MAX_BEST_PLANS, &arguments.best_count, &best_given},
  };
  // The plan's words are kept as given and checked once the table's size is known, since
  // --minas and --opcoes may come after --plano.
  const char** plan_words = arguments.plan_words;
  int plan_length = 0;

  for (int k = 1; k < argc; ++k) {
    const char* word = argv[k];
    const char* value = k + 1 < argc ? argv[k + 1] : nullptr;
    // Takes effect when the scan reaches it: an error in an earlier word is reported instead, and
    // right after a count option it is read as that option's value.
    if (std::strcmp(word, "--help") == 0) {
      arguments.status = ArgumentsStatus::help;
      return arguments;
    }
    if (std::strcmp(word, "--version") == 0) {
      arguments.status = ArgumentsStatus::version;
      return arguments;
    }
    const CountOption* count = nullptr;
    for (const CountOption& option : count_options) {
      if (std::strcmp(word, option.name) == 0) {
        count = &option;
      }
    }
    if (count != nullptr) {
      if (*count->given) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
      if (!read_count_value(value, count->largest, count->value)) {
        return refused(arguments, "%s pede um inteiro de 1 a %d", word, count->largest);
      }
      *count->given = true;
      // Steps over the value, which would otherwise be read as an unknown argument.
      ++k;
    } else if (std::strcmp(word, "--csv") == 0) {
      if (arguments.csv) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
      arguments.csv = true;
    } else if (std::strcmp(word, "--planilha") == 0) {
      if (arguments.sheet_count > 0) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
      // Takes at most two paths; a third word goes back to the outer loop and is refused as
      // unknown.
      while (k + 1 < argc && !is_option_name(argv[k + 1]) && arguments.sheet_count < 2) {
        arguments.sheet_paths[arguments.sheet_count++] = argv[++k];
      }
      if (arguments.sheet_count == 0) {
        return refused(arguments, "--planilha pede um arquivo CSV, ou dois (producao e VPL)");
      }
    } else if (std::strcmp(word, "--plano") == 0) {
      if (arguments.check_plan) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
      arguments.check_plan = true;
      // An empty list passes here and is refused in with_table_size, where its length of 0 does
      // not match the number of mines.
      while (k + 1 < argc && !is_option_name(argv[k + 1])) {
        // Tested before the store, so no more than MAX_MINES words are ever kept.
        if (plan_length == MAX_MINES) {
          return refused(arguments, "--plano recebeu mais de %d opcoes", MAX_MINES);
        }
        plan_words[plan_length++] = argv[++k];
      }
    } else {
      return refused(arguments, "argumento desconhecido: \"%.60s\"", word);
    }
  }

  arguments.size_given = mines_given || options_given;
  arguments.plan_length = plan_length;
  if (arguments.sheet_count > 0 && arguments.size_given) {
    return refused(arguments, "--planilha da o tamanho das tabelas; nao use --minas nem --opcoes");
  }
  // mines and options still hold the defaults here, and the plan's words are unchecked until
  // with_table_size gets the size of the sheet.
  if (arguments.sheet_count > 0) {
    return arguments;
  }
  return with_table_size(arguments, arguments.mines, arguments.options);
}

ExactArguments with_table_size(ExactArguments arguments, int mines, int options) {
  arguments.mines = mines;
  arguments.options = options;
  // Sizes typed as options were already held to these limits; a size taken from a spreadsheet
  // meets them first here.
  if (mines > MAX_MINES || options > MAX_OPTIONS) {
    return refused(arguments, "as tabelas tem %d minas x %d opcoes; o limite e %d x %d", mines,
                   options, MAX_MINES, MAX_OPTIONS);
  }
  if (plan_count(arguments.mines, arguments.options) < 0) {
    return refused(arguments, "%d opcoes elevado a %d minas passa de 2^62 planos",
                   arguments.options, arguments.mines);
  }
  // best_count is still 0 when --melhores was not given, since a given count is at least 1.
  if (arguments.check_plan && arguments.best_count != 0) {
    return refused(arguments, "--melhores e --plano nao podem ser usados juntos");
  }
  if (arguments.check_plan) {
    if (arguments.plan_length != arguments.mines) {
      return refused(arguments, "--plano pede uma opcao para cada uma das %d minas; vieram %d",
                     arguments.mines, arguments.plan_length);
    }
    for (int i = 0; i < arguments.plan_length; ++i) {
      int option = 0;
      // Options count from 0, so with 16 of them "15" is accepted and "16" refused; the message
      // counts mines from 1, as the report does.
      if (!parse_count(arguments.plan_words[i], arguments.options - 1, &option)) {
        return refused(arguments,
                       "--plano: a opcao da mina %d, \"%.40s\", nao e um inteiro de 0 a %d", i + 1,
                       arguments.plan_words[i], arguments.options - 1);
      }
      arguments.plan[i] = option;
    }
  }
  return arguments;
}

void print_usage(std::FILE* stream) {
  std::fprintf(
      stream,
      "Uso: lavra-exato [--minas N] [--opcoes M] [--melhores K | --plano O1 ... ON] [--csv]\n"
      "     lavra-exato --planilha PLANILHA.csv | --planilha PRODUCAO.csv VPL.csv [...]\n"
      "     lavra-exato --help | --version\n");
}

void print_help(int default_mines, int default_options) {
  std::printf(
      "lavra-exato: o plano otimo comprovado para as tabelas producao.txt e vpl.txt da pasta "
      "atual.\n\n");
  // The same usage text that print_usage can send to another stream, so the two cannot drift
  // apart.
  print_usage(stdout);
  std::printf("\n");
  // The limits shown are the constants the parser enforces.
  std::printf("  --minas N          numero de minas (linhas das tabelas), de 1 a %d; sem ela, %d\n",
              MAX_MINES, default_mines);
  std::printf(
      "  --opcoes M         numero de opcoes de cada mina (colunas), de 1 a %d; sem ela, %d\n"
      "                     (M elevado a N deve ficar abaixo de 2^62)\n",
      MAX_OPTIONS, default_options);
  std::printf(
      "  --melhores K       os K melhores planos distintos, do melhor para o pior (K de 1 a "
      "%d)\n",
      MAX_BEST_PLANS);
  std::printf(
      "  --plano O1 ... ON  confere um plano: a opcao de cada mina, da mina 1 a N, contadas de 0\n"
      "                     como o lavra as imprime; da o fo, a distancia ao otimo e quantos\n"
      "                     planos sao melhores\n"
      "  --planilha PLANILHA.csv | --planilha PRODUCAO.csv VPL.csv\n"
      "                     le as tabelas de uma planilha exportada em CSV (uma linha por mina\n"
      "                     e opcao, ou as duas tabelas na sua forma), de qualquer tamanho, em\n"
      "                     lugar de producao.txt e vpl.txt\n"
      "  --csv              os mesmos resultados em CSV: uma linha de cabecalho, um plano por "
      "linha\n"
      "  --help             esta ajuda\n"
      "  --version          a versao do programa\n");
}
