// The command line of the curve, the targets, the plan read from a report and the files written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/exato/arguments.h"

namespace {

// Runs lists of command line words through parse_exact_arguments and checks the outcome against
// two tables, one of accepted lines with the fields they set and one of refused lines with their
// exact message. The words are laid out as main would receive them, with a program name at index 0
// and the count including it. No null pointer follows the last word, so the parser has to go by
// the count. The pointers handed over point into the caller's strings, which must therefore
// outlive any use of the result.
ExactArguments parse(const std::vector<std::string>& words) {
  std::vector<const char*> argv = {"lavra-exato"};
  for (const auto& word : words) {
    argv.push_back(word.c_str());
  }
  return parse_exact_arguments(static_cast<int>(argv.size()), argv.data());
}

// Turns a null path into "(none)", since building a std::string from null is undefined, and lets
// paths be compared by content instead of by address.
std::string text_of(const char* path) {
  return path == nullptr ? "(none)" : path;
}

TEST(TradeOffArguments, AcceptedCommandLines) {
  // The three numbers are compared only in rows where sensitivity is true. "(none)" stands for a
  // path expected to be null, which differs from "-", a value the parser hands on as given.
  struct Case {
    std::vector<std::string> words;
    bool frontier;
    bool sensitivity;
    double first, last, step;
    std::string plan_report;
    bool check_plan;
    std::string chart;
    std::string html;
    bool csv_semicolons_decimal_commas;
  };
  // The ranges cover signs and a fraction without a leading digit, as in -2.5:+7.25:.5, and equal
  // bounds, as in 90:90:1. Plain --csv leaves the last flag false; only --csv-br sets it.
  const Case cases[] = {
      {{"--fronteira"}, true, false, 0, 0, 0, "(none)", false, "(none)", "(none)", false},
      {{"--fronteira", "--csv-br"},
       true,
       false,
       0,
       0,
       0,
       "(none)",
       false,
       "(none)",
       "(none)",
       true},
      {{"--metas", "80:100:1"},
       false,
       true,
       80,
       100,
       1,
       "(none)",
       false,
       "(none)",
       "(none)",
       false},
      {{"--metas", "-2.5:+7.25:.5", "--csv"},
       false,
       true,
       -2.5,
       7.25,
       0.5,
       "(none)",
       false,
       "(none)",
       "(none)",
       false},
      {{"--metas", "90:90:1"}, false, true, 90, 90, 1, "(none)", false, "(none)", "(none)", false},
      {{"--plano", "-"}, false, false, 0, 0, 0, "-", true, "(none)", "(none)", false},
      {{"--plano", "-", "--csv-br"}, false, false, 0, 0, 0, "-", true, "(none)", "(none)", true},
      {{"--plano-de", "lavra.txt", "--minas", "2"},
       false,
       false,
       0,
       0,
       0,
       "lavra.txt",
       true,
       "(none)",
       "(none)",
       false},
      {{"--grafico", "curva.svg", "--relatorio", "r.html", "--plano", "-"},
       false,
       false,
       0,
       0,
       0,
       "-",
       true,
       "curva.svg",
       "r.html",
       false},
      {{"--metas", "85:95:0.5", "--grafico", "c.svg"},
       false,
       true,
       85,
       95,
       0.5,
       "(none)",
       false,
       "c.svg",
       "(none)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    // The words belong to the table, so a path in the result that points into them is still valid
    // in the checks below.
    const ExactArguments arguments = parse(c.words);
    // A refused line ends the whole test here and prints the parser's message, so later rows are
    // not tried.
    ASSERT_EQ(arguments.status, ArgumentsStatus::run) << arguments.error;
    EXPECT_EQ(arguments.frontier, c.frontier);
    EXPECT_EQ(arguments.sensitivity, c.sensitivity);
    if (c.sensitivity) {
      // Exact equality is sound because every bound and step in the table, such as 7.25 or 0.5,
      // has an exact binary form.
      EXPECT_EQ(arguments.targets_first, c.first);
      EXPECT_EQ(arguments.targets_last, c.last);
      EXPECT_EQ(arguments.targets_step, c.step);
    }
    EXPECT_EQ(text_of(arguments.plan_report), c.plan_report);
    EXPECT_EQ(arguments.check_plan, c.check_plan);
    EXPECT_EQ(text_of(arguments.chart_path), c.chart);
    EXPECT_EQ(text_of(arguments.html_path), c.html);
    EXPECT_EQ(arguments.csv_semicolons_decimal_commas, c.csv_semicolons_decimal_commas);
  }
}

TEST(TradeOffArguments, RefusedCommandLinesSayWhatIsWrong) {
  // Malformed text, reversed bounds, a step of zero or less, too many targets and oversized bounds
  // all share this one message.
  const std::string range_error =
      "--metas pede INICIO:FIM:PASSO, com INICIO <= FIM, PASSO > 0 e no maximo 10000 metas "
      "(por exemplo 80:100:1)";
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  // Both ends count as targets, so 0:10000:1 makes 10000 / 1 + 1 = 10001. When --plano and
  // --plano-de meet, the message names whichever came second, so both orders are listed.
  const Case cases[] = {
      {{"--metas"}, range_error},
      {{"--metas", "80:100"}, range_error},
      {{"--metas", "100:80:1"}, range_error},
      {{"--metas", "80:100:0"}, range_error},
      {{"--metas", "80:100:-1"}, range_error},
      {{"--metas", "80,5:100:1"}, range_error},
      {{"--metas", "80:100:1:2"}, range_error},
      {{"--metas", "0:10000:1"}, range_error},  // 10001 targets
      // 10001 targets too, the last within the millionth of a step that 80:100:0.1 needs.
      {{"--metas", "0:9999.99999999:1"}, range_error},
      // Bounds past the tables' limit, which went on to targets of inf.
      {{"--metas", "1" + std::string(40, '0') + ":1" + std::string(40, '0') + ":1"}, range_error},
      {{"--metas", "80:1e39:1e36"}, range_error},
      {{"--metas", "::"}, range_error},
      {{"--metas", "80:100:1", "--metas", "80:100:1"}, "a opcao --metas foi dada mais de uma vez"},
      {{"--fronteira", "--fronteira"}, "a opcao --fronteira foi dada mais de uma vez"},
      {{"--csv-br", "--csv-br"}, "a opcao --csv-br foi dada mais de uma vez"},
      {{"--csv", "--csv-br"}, "--csv e --csv-br nao podem ser usados juntos"},
      {{"--fronteira", "--metas", "1:2:1"}, "--fronteira e --metas nao podem ser usados juntos"},
      {{"--fronteira", "--melhores", "2"},
       "--fronteira nao pode ser usado com --melhores nem com --plano"},
      {{"--metas", "1:2:1", "--plano", "-"},
       "--metas nao pode ser usado com --melhores nem com --plano"},
      {{"--plano-de"}, "--plano-de pede o nome de um arquivo"},
      {{"--plano-de", ""}, "--plano-de pede o nome de um arquivo"},
      {{"--grafico"}, "--grafico pede o nome de um arquivo"},
      {{"--relatorio", "a.html", "--relatorio", "b.html"},
       "a opcao --relatorio foi dada mais de uma vez"},
      {{"--plano", "-", "--plano-de", "r.txt"}, "a opcao --plano-de foi dada mais de uma vez"},
      {{"--plano-de", "r.txt", "--plano", "-"}, "a opcao --plano foi dada mais de uma vez"},
      {{"--melhores", "3", "--plano", "-"}, "--melhores e --plano nao podem ser usados juntos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const ExactArguments arguments = parse(c.words);
    EXPECT_EQ(arguments.status, ArgumentsStatus::usage_error);
    // The whole text is compared, so a change of wording in the parser has to be made here too.
    EXPECT_EQ(std::string(arguments.error), c.error);
  }
}

}  // namespace
