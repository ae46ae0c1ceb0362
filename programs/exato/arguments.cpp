#include "programs/exato/arguments.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/run_parameters.h"

namespace {

// A whole number of decimal digits only, at most `largest`; no sign, no spaces.
bool parse_count(const char* text, int largest, int* value) {
  if (*text == '\0') {
    return false;
  }
  long long result = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') {
      return false;
    }
    result = result * 10 + (*c - '0');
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
  arguments.status = ArgumentsStatus::usage_error;
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(arguments.error, sizeof arguments.error, format, values);
  va_end(values);
  return arguments;
}

// The value after a count option (--minas, --opcoes, --melhores): from 1 to `largest`.
bool read_count_value(const char* value, int largest, int* count) {
  return value != nullptr && parse_count(value, largest, count) && *count >= 1;
}

// An option followed by a count, given at most once.
struct CountOption {
  const char* name;
  int largest;
  int* value;
  bool* given;
};

// A decimal number: an optional sign, digits with an optional point and fraction.
bool parse_decimal(const char* text, const char* end, double* value) {
  char copy[64];
  const auto length = static_cast<std::size_t>(end - text);
  if (length == 0 || length >= sizeof copy) {
    return false;
  }
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  int digits = 0;
  int points = 0;
  for (std::size_t k = 0; k < length; ++k) {
    const char c = copy[k];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else if (!(k == 0 && (c == '-' || c == '+'))) {
      return false;
    }
  }
  if (digits == 0 || points > 1) {
    return false;
  }
  *value = std::strtod(copy, nullptr);
  return true;
}

// --metas A:B:S: from A to B (A <= B) in steps of S > 0, at most MAX_TARGETS targets.
bool parse_target_range(const char* text, double* first, double* last, double* step) {
  if (text == nullptr) {
    return false;
  }
  const char* colon = std::strchr(text, ':');
  const char* second = colon == nullptr ? nullptr : std::strchr(colon + 1, ':');
  if (second == nullptr || !parse_decimal(text, colon, first) ||
      !parse_decimal(colon + 1, second, last) ||
      !parse_decimal(second + 1, second + std::strlen(second), step)) {
    return false;
  }
  return *first <= *last && *step > 0.0 && (*last - *first) / *step < MAX_TARGETS;
}

// An option that stands alone, given at most once.
struct FlagOption {
  const char* name;
  bool* value;
};

// An option followed by a file name, given at most once.
struct FileOption {
  const char* name;
  const char** path;
};

// An option followed by a real number, given at most once: a decimal with an optional fraction
// and exponent (90, 87.5, 1e2), with a leading minus only where `signed_value`; read as the
// table reader reads a number, rounded once to float, and finite.
struct RealOption {
  const char* name;
  bool signed_value;
  const char* expected;  // what the message asks for
  float* value;
  bool given;
};

const char* skip_digits(const char* text) {
  while (*text >= '0' && *text <= '9') {
    ++text;
  }
  return text;
}

bool parse_real(const char* text, bool signed_value, float* value) {
  if (text == nullptr) {
    return false;
  }
  const char* c = text;
  if (signed_value && *c == '-') {
    ++c;
  }
  const char* whole_end = skip_digits(c);
  const char* fraction_end = whole_end;
  if (*whole_end == '.') {
    fraction_end = skip_digits(whole_end + 1);
  }
  if (fraction_end - c - (*whole_end == '.' ? 1 : 0) <= 0) {
    return false;  // no digit at all
  }
  c = fraction_end;
  if (*c == 'e' || *c == 'E') {
    ++c;
    if (*c == '+' || *c == '-') {
      ++c;
    }
    const char* exponent_end = skip_digits(c);
    if (exponent_end == c) {
      return false;
    }
    c = exponent_end;
  }
  if (*c != '\0') {
    return false;
  }
  const float read = std::strtof(text, nullptr);
  if (!std::isfinite(read)) {
    return false;
  }
  *value = read;
  return true;
}

bool is_option_name(const char* word) {
  return word[0] == '-' && word[1] == '-';
}

}  // namespace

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
  const FlagOption flag_options[] = {
      {"--csv", &arguments.csv},
      {"--csv-br", &arguments.csv_semicolons_decimal_commas},
      {"--fronteira", &arguments.frontier},
  };
  const FileOption file_options[] = {
      {"--plano-de", &arguments.plan_report},
      {"--grafico", &arguments.chart_path},
      {"--relatorio", &arguments.html_path},
  };
  arguments.target = PRODUCTION_TARGET;
  arguments.shortfall_weight = SHORTFALL_WEIGHT;
  arguments.excess_weight = EXCESS_WEIGHT;
  arguments.time_limit = -1.0f;
  RealOption real_options[] = {
      {"--meta", true, "um numero real, como 90 ou 87.5", &arguments.target, false},
      {"--falta", false, "um numero real de 0 em diante, como 3 ou 2.5",
       &arguments.shortfall_weight, false},
      {"--excesso", false, "um numero real de 0 em diante, como 15 ou 7.5",
       &arguments.excess_weight, false},
      {"--limite-tempo", false, "um numero de segundos de 0 em diante, como 10 ou 0.5",
       &arguments.time_limit, false},
  };
  // The plan's words are kept as given and checked once the table's size is known, since
  // --minas and --opcoes may come after --plano.
  const char** plan_words = arguments.plan_words;
  int plan_length = 0;

  for (int k = 1; k < argc; ++k) {
    const char* word = argv[k];
    const char* value = k + 1 < argc ? argv[k + 1] : nullptr;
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
    const FlagOption* flag = nullptr;
    for (const FlagOption& option : flag_options) {
      if (std::strcmp(word, option.name) == 0) {
        flag = &option;
      }
    }
    const FileOption* file = nullptr;
    for (const FileOption& option : file_options) {
      if (std::strcmp(word, option.name) == 0) {
        file = &option;
      }
    }
    RealOption* real = nullptr;
    for (RealOption& option : real_options) {
      if (std::strcmp(word, option.name) == 0) {
        real = &option;
      }
    }
    const bool fixes = std::strcmp(word, "--fixar") == 0;
    if (real != nullptr) {
      if (real->given) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
      if (!parse_real(value, real->signed_value, real->value)) {
        return refused(arguments, "%s pede %s", word, real->expected);
      }
      real->given = true;
      ++k;
    } else if (fixes || std::strcmp(word, "--excluir") == 0) {
      int mine = 0;
      int option = 0;
      if (value == nullptr || !parse_constraint_word(value, &mine, &option)) {
        return refused(arguments, "%s pede MINA=OPCAO, como %s", word, fixes ? "3=7" : "5=0");
      }
      if (arguments.constraint_count == MAX_PLAN_CONSTRAINTS) {
        return refused(arguments, "mais de %d restricoes (--fixar e --excluir)",
                       MAX_PLAN_CONSTRAINTS);
      }
      arguments.constraints[arguments.constraint_count++] = {
          fixes ? ConstraintKind::fix : ConstraintKind::exclude, mine - 1, option};
      ++k;
    } else if (count != nullptr) {
      if (*count->given) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
      if (!read_count_value(value, count->largest, count->value)) {
        return refused(arguments, "%s pede um inteiro de 1 a %d", word, count->largest);
      }
      *count->given = true;
      ++k;
    } else if (flag != nullptr) {
      if (*flag->value) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
      *flag->value = true;
    } else if (std::strcmp(word, "--metas") == 0) {
      if (arguments.sensitivity) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
      if (!parse_target_range(value, &arguments.targets_first, &arguments.targets_last,
                              &arguments.targets_step)) {
        return refused(arguments,
                       "--metas pede INICIO:FIM:PASSO, com INICIO <= FIM, PASSO > 0 e no "
                       "maximo %d metas (por exemplo 80:100:1)",
                       MAX_TARGETS);
      }
      arguments.sensitivity = true;
      ++k;
    } else if (file != nullptr) {
      if (*file->path != nullptr ||
          (file->path == &arguments.plan_report && arguments.check_plan)) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
      if (value == nullptr || *value == '\0') {
        return refused(arguments, "%s pede o nome de um arquivo", word);
      }
      *file->path = value;
      if (file->path == &arguments.plan_report) {
        arguments.check_plan = true;
      }
      ++k;
    } else if (std::strcmp(word, "--planilha") == 0) {
      if (arguments.sheet_count > 0) {
        return refused(arguments, "a opcao %s foi dada mais de uma vez", word);
      }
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
      if (value != nullptr && std::strcmp(value, "-") == 0) {
        arguments.plan_report = "-";  // lavra's report on standard input
        ++k;
        continue;
      }
      while (k + 1 < argc && !is_option_name(argv[k + 1])) {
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
  if (arguments.sheet_count > 0) {
    return arguments;
  }
  return with_table_size(arguments, arguments.mines, arguments.options);
}

ExactArguments with_table_size(ExactArguments arguments, int mines, int options) {
  arguments.mines = mines;
  arguments.options = options;
  const ExactLimit limit = exact_limit_passed(mines, options);
  if (limit == ExactLimit::too_many_mines || options > MAX_OPTIONS) {
    return refused(arguments, "as tabelas tem %d minas x %d opcoes; o limite e %d x %d", mines,
                   options, MAX_MINES, MAX_OPTIONS);
  }
  if (limit == ExactLimit::too_many_plans) {
    return refused(arguments, "%d opcoes elevado a %d minas passa de 2^%d planos",
                   arguments.options, arguments.mines, PLAN_COUNT_BITS);
  }
  std::vector<unsigned char> allowed(static_cast<std::size_t>(arguments.mines) *
                                     static_cast<std::size_t>(arguments.options));
  if (!fill_allowed_options(arguments.constraints, arguments.constraint_count, arguments.mines,
                            arguments.options, allowed.data(), arguments.error,
                            sizeof arguments.error)) {
    arguments.status = ArgumentsStatus::usage_error;
    return arguments;
  }
  if (arguments.check_plan && arguments.best_count != 0) {
    return refused(arguments, "--melhores e --plano nao podem ser usados juntos");
  }
  if (arguments.frontier && arguments.sensitivity) {
    return refused(arguments, "--fronteira e --metas nao podem ser usados juntos");
  }
  if ((arguments.frontier || arguments.sensitivity) &&
      (arguments.best_count != 0 || arguments.check_plan)) {
    return refused(arguments, "%s nao pode ser usado com --melhores nem com --plano",
                   arguments.frontier ? "--fronteira" : "--metas");
  }
  if (arguments.csv && arguments.csv_semicolons_decimal_commas) {
    return refused(arguments, "--csv e --csv-br nao podem ser usados juntos");
  }
  if (arguments.check_plan && arguments.plan_report == nullptr) {
    if (arguments.plan_length != arguments.mines) {
      return refused(arguments, "--plano pede uma opcao para cada uma das %d minas; vieram %d",
                     arguments.mines, arguments.plan_length);
    }
    for (int i = 0; i < arguments.plan_length; ++i) {
      int option = 0;
      if (!parse_count(arguments.plan_words[i], arguments.options - 1, &option)) {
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
  print_usage(stdout);
  std::printf("\n");
  std::printf("  --minas N          numero de minas (linhas das tabelas), de 1 a %d; sem ela, %d\n",
              MAX_MINES, default_mines);
  std::printf(
      "  --opcoes M         numero de opcoes de cada mina (colunas), de 1 a %d; sem ela, %d\n"
      "                     (M elevado a N deve ficar abaixo de 2^%d)\n",
      MAX_OPTIONS, default_options, PLAN_COUNT_BITS);
  std::printf(
      "  --melhores K       os K melhores planos distintos, do melhor para o pior (K de 1 a "
      "%d)\n",
      MAX_BEST_PLANS);
  std::printf(
      "  --plano O1 ... ON  confere um plano: a opcao de cada mina, da mina 1 a N, contadas de 0\n"
      "                     como o lavra as imprime; da o fo, a distancia ao otimo e quantos\n"
      "                     planos sao melhores\n"
      "  --plano -          confere o plano de um relatorio do lavra lido da entrada padrao\n"
      "                     (lavra < /dev/null | lavra-exato --plano -); o fo do relatorio\n"
      "                     deve ser o do plano nestas tabelas\n"
      "  --plano-de ARQUIVO o mesmo, com o relatorio do lavra gravado em ARQUIVO\n"
      "  --fronteira        a curva de producao e VPL: o maior VPL de cada producao total, com\n"
      "                     o menor plano que o alcanca (com --csv, todos os pontos)\n"
      "  --metas A:B:S      o plano otimo para cada meta de A a B, de S em S, e as minas que\n"
      "                     mudam de opcao de uma meta para a seguinte\n"
      "  --grafico F.svg    grava o grafico da curva, da meta, do otimo e do plano dado\n"
      "  --relatorio F.html grava um relatorio completo numa pagina HTML que se imprime em A4\n"
      "  --planilha PLANILHA.csv | --planilha PRODUCAO.csv VPL.csv\n"
      "                     le as tabelas de uma planilha exportada em CSV (uma linha por mina\n"
      "                     e opcao, ou as duas tabelas na sua forma), de qualquer tamanho, em\n"
      "                     lugar de producao.txt e vpl.txt\n"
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
      "                     o status 2: o otimo nao foi comprovado\n"
      "  --csv              os mesmos resultados em CSV: uma linha de cabecalho, um plano por "
      "linha\n"
      "  --csv-br           o CSV com ponto e virgula entre as colunas e virgula decimal, como\n"
      "                     uma planilha em portugues o abre\n"
      "  --help             esta ajuda\n"
      "  --version          a versao do programa\n",
      static_cast<double>(PRODUCTION_TARGET), static_cast<double>(SHORTFALL_WEIGHT),
      static_cast<double>(EXCESS_WEIGHT));
}
