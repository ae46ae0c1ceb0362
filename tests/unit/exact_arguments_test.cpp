#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/run_parameters.h"
#include "exact/arguments.h"
#include "exact/exact_parameters.h"

namespace {

ExactArguments parse(const std::vector<std::string>& words) {
  std::vector<const char*> argv = {"lavra-exato"};
  for (const auto& word : words) {
    argv.push_back(word.c_str());
  }
  return parse_exact_arguments(static_cast<int>(argv.size()), argv.data(), 7, 16);
}

TEST(ExactArguments, AcceptedCommandLines) {
  struct Case {
    std::vector<std::string> words;
    ArgumentsStatus status;
    int mines;
    int options;
    int best_count;
    std::vector<std::int32_t> plan;  // empty: no --plano
    bool csv;
  };
  const Case cases[] = {
      {{}, ArgumentsStatus::run, 7, 16, 0, {}, false},
      {{"--minas", "3", "--opcoes", "4"}, ArgumentsStatus::run, 3, 4, 0, {}, false},
      {{"--opcoes", "4", "--minas", "3"}, ArgumentsStatus::run, 3, 4, 0, {}, false},
      {{"--minas", "1", "--opcoes", "1"}, ArgumentsStatus::run, 1, 1, 0, {}, false},
      {{"--melhores", "5", "--csv"}, ArgumentsStatus::run, 7, 16, 5, {}, true},
      {{"--melhores", "1000"}, ArgumentsStatus::run, 7, 16, 1000, {}, false},
      {{"--plano", "15", "8", "11", "9", "12", "7", "0"},
       ArgumentsStatus::run,
       7,
       16,
       0,
       {15, 8, 11, 9, 12, 7, 0},
       false},
      // The size may follow the plan; the plan is checked against it.
      {{"--plano", "0", "3", "--minas", "2", "--opcoes", "4", "--csv"},
       ArgumentsStatus::run,
       2,
       4,
       0,
       {0, 3},
       true},
      {{"--csv", "--plano", "007", "1", "--minas", "2"},
       ArgumentsStatus::run,
       2,
       16,
       0,
       {7, 1},
       true},
      // 2^61 plans is below the limit, 4^30 = 2^60 too.
      {{"--minas", "61", "--opcoes", "2"}, ArgumentsStatus::run, 61, 2, 0, {}, false},
      {{"--minas", "30", "--opcoes", "4"}, ArgumentsStatus::run, 30, 4, 0, {}, false},
      {{"--opcoes", "1000", "--minas", "6"}, ArgumentsStatus::run, 6, 1000, 0, {}, false},
      // --help and --version end the reading where they stand.
      {{"--help"}, ArgumentsStatus::help, 7, 16, 0, {}, false},
      {{"--minas", "3", "--help", "--nada"}, ArgumentsStatus::help, 3, 16, 0, {}, false},
      {{"--version"}, ArgumentsStatus::version, 7, 16, 0, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const ExactArguments arguments = parse(c.words);
    ASSERT_EQ(arguments.status, c.status) << arguments.error;
    EXPECT_EQ(arguments.mines, c.mines);
    EXPECT_EQ(arguments.options, c.options);
    if (c.status != ArgumentsStatus::run) {
      continue;
    }
    EXPECT_EQ(arguments.best_count, c.best_count);
    EXPECT_EQ(arguments.csv, c.csv);
    EXPECT_EQ(arguments.check_plan, !c.plan.empty());
    if (arguments.check_plan) {
      EXPECT_EQ(std::vector<std::int32_t>(arguments.plan, arguments.plan + arguments.mines),
                c.plan);
    }
  }
}

TEST(ExactArguments, RefusedCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> words;
    const char* error;
  };
  const std::vector<std::string> too_long_plan(62, "0");
  std::vector<std::string> plan_of_62 = {"--plano"};
  plan_of_62.insert(plan_of_62.end(), too_long_plan.begin(), too_long_plan.end());
  const Case cases[] = {
      {{"--minas"}, "--minas pede um inteiro de 1 a 61"},
      {{"--minas", "0"}, "--minas pede um inteiro de 1 a 61"},
      {{"--minas", "62"}, "--minas pede um inteiro de 1 a 61"},
      {{"--minas", "-3"}, "--minas pede um inteiro de 1 a 61"},
      {{"--minas", "+3"}, "--minas pede um inteiro de 1 a 61"},
      {{"--minas", " 3"}, "--minas pede um inteiro de 1 a 61"},
      {{"--minas", "3x"}, "--minas pede um inteiro de 1 a 61"},
      {{"--minas", ""}, "--minas pede um inteiro de 1 a 61"},
      {{"--minas", "99999999999999999999999"}, "--minas pede um inteiro de 1 a 61"},
      {{"--minas", "--opcoes", "3"}, "--minas pede um inteiro de 1 a 61"},
      {{"--opcoes", "1001"}, "--opcoes pede um inteiro de 1 a 1000"},
      {{"--opcoes", "2.5"}, "--opcoes pede um inteiro de 1 a 1000"},
      {{"--melhores", "0"}, "--melhores pede um inteiro de 1 a 1000"},
      {{"--melhores"}, "--melhores pede um inteiro de 1 a 1000"},
      {{"--minas", "3", "--minas", "3"}, "a opcao --minas foi dada mais de uma vez"},
      {{"--opcoes", "3", "--opcoes", "4"}, "a opcao --opcoes foi dada mais de uma vez"},
      {{"--melhores", "3", "--melhores", "4"}, "a opcao --melhores foi dada mais de uma vez"},
      {{"--csv", "--csv"}, "a opcao --csv foi dada mais de uma vez"},
      {{"--plano", "0", "--plano", "0"}, "a opcao --plano foi dada mais de uma vez"},
      {{"--nada"}, "argumento desconhecido: \"--nada\""},
      {{"producao.txt"}, "argumento desconhecido: \"producao.txt\""},
      {{"-h"}, "argumento desconhecido: \"-h\""},
      {{"--minas", "61", "--opcoes", "3"}, "3 opcoes elevado a 61 minas passa de 2^62 planos"},
      {{"--minas", "31", "--opcoes", "4"}, "4 opcoes elevado a 31 minas passa de 2^62 planos"},
      {{"--plano"}, "--plano pede uma opcao para cada uma das 7 minas; vieram 0"},
      {{"--plano", "1", "2"}, "--plano pede uma opcao para cada uma das 7 minas; vieram 2"},
      {{"--minas", "2", "--plano", "1", "2", "3"},
       "--plano pede uma opcao para cada uma das 2 minas; vieram 3"},
      {plan_of_62, "--plano recebeu mais de 61 opcoes"},
      {{"--plano", "16", "0", "0", "0", "0", "0", "0"},
       "--plano: a opcao da mina 1, \"16\", nao e um inteiro de 0 a 15"},
      {{"--plano", "0", "0", "0", "0", "0", "0", "-1"},
       "--plano: a opcao da mina 7, \"-1\", nao e um inteiro de 0 a 15"},
      {{"--minas", "2", "--opcoes", "3", "--plano", "2", "3"},
       "--plano: a opcao da mina 2, \"3\", nao e um inteiro de 0 a 2"},
      {{"--minas", "2", "--plano", "1.0", "3"},
       "--plano: a opcao da mina 1, \"1.0\", nao e um inteiro de 0 a 15"},
      {{"--minas", "2", "--plano", "a", "3"},
       "--plano: a opcao da mina 1, \"a\", nao e um inteiro de 0 a 15"},
      {{"--minas", "1", "--melhores", "2", "--plano", "0"},
       "--melhores e --plano nao podem ser usados juntos"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const ExactArguments arguments = parse(c.words);
    EXPECT_EQ(arguments.status, ArgumentsStatus::usage_error);
    EXPECT_STREQ(arguments.error, c.error);
  }
}

TEST(ExactArguments, PlanCountIsOptionsToThePowerOfMinesBelowTheLimit) {
  struct Case {
    int mines;
    int options;
    std::int64_t count;
  };
  const Case cases[] = {
      {7, 16, 268435456},
      {1, 1, 1},
      {61, 1, 1},
      {2, 3, 9},
      {1, 1000, 1000},
      {61, 2, std::int64_t{1} << 61},
      {30, 4, std::int64_t{1} << 60},
      {31, 4, -1},  // exactly 2^62
      {62, 2, -1},  // exactly 2^62
      {6, 1000, 1000000000000000000},
      {7, 1000, -1},  // 10^21
      {3, 1625, 4291015625},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.options) + "^" + std::to_string(c.mines));
    EXPECT_EQ(plan_count(c.mines, c.options), c.count);
  }
}

// lavra-exato answers for lavra's problem only while its values are lavra's.
TEST(ExactArguments, TheProblemIsLavrasRun) {
  EXPECT_EQ(EXACT_DEFAULT_MINES, MINE_COUNT);
  EXPECT_EQ(EXACT_DEFAULT_OPTIONS, OPTION_COUNT);
  EXPECT_EQ(EXACT_PRODUCTION_TARGET, PRODUCTION_TARGET);
  EXPECT_EQ(EXACT_SHORTFALL_WEIGHT, SHORTFALL_WEIGHT);
  EXPECT_EQ(EXACT_EXCESS_WEIGHT, EXCESS_WEIGHT);
  EXPECT_STREQ(EXACT_PRODUCTION_FILE, PRODUCTION_FILE);
  EXPECT_STREQ(EXACT_NPV_FILE, NPV_FILE);
}

}  // namespace
