// lavra-exato's --aritmetica: the optimum proven in the exact arithmetic, in lavra's float
// arithmetic, or in both, each named in the report, with the exit status of what was proven.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/small_exact_table.h"
#include "tests/support/table_folders.h"

namespace {

bool has_line(const std::string& output, const std::string& line) {
  const std::vector<std::string> lines = split_lines(output);
  for (const std::string& each : lines) {
    if (each == line) {
      return true;
    }
  }
  return false;
}

std::string rows(const std::vector<std::vector<std::string>>& table) {
  std::string text;
  for (const auto& row : table) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      text += (k > 0 ? " " : "") + row[k];
    }
    text += "\n";
  }
  return text;
}

TEST(ArithmeticProgram, EachArithmeticNamesItsOptimumOnTheExample) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> lines;  // each must be in the report
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases = {
      {{"--aritmetica", "exata"},
       {"OPCAO OTIMA EM CADA MINA (busca exaustiva, aritmetica exata)", "Mina 1=10 ", "Mina 7=12 ",
        "Total sem arredondamento: producao 89.899998, VPL 111.800000, penalidade 0.300007 ",
        "fo otimo na aritmetica exata =111.499993 ",
        "Planos com esse valor exato = 1 de 268435456 ",
        "fo desse plano na aritmetica float do lavra =111.499985 "},
       {"fo otimo =111.499985 "}},
      {{"--aritmetica", "ambas"},
       {"OPCAO OTIMA EM CADA MINA (busca exaustiva)", "fo otimo =111.499985 ",
        "Otimo comprovado na aritmetica float do lavra (o fo que o lavra calcula) ",
        "Na aritmetica exata das mesmas tabelas, o mesmo plano: ",
        "fo otimo na aritmetica exata =111.499993 "},
       {}},
      // Without the option, and with float, the report is every earlier release's.
      {{"--aritmetica", "float"},
       {"fo otimo =111.499985 "},
       {"fo otimo na aritmetica exata =111.499993 "}},
      {{}, {"fo otimo =111.499985 "}, {"fo otimo na aritmetica exata =111.499993 "}},
  };
  for (const Case& c : cases) {
    const ProgramResult run = run_exact(c.arguments, example_directory());
    EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(has_line(run.output, line)) << line << "\n" << run.output;
    }
    for (const std::string& line : c.absent) {
      EXPECT_FALSE(has_line(run.output, line)) << line << "\n" << run.output;
    }
  }
}

// Three mines of three options whose float and exact optima are different plans: the float
// rounding puts another plan above the exact optimum, which the report of both shows beside it.
TEST(ArithmeticProgram, BothArithmeticsShowTheirOwnPlansWhereTheyDiffer) {
  const std::string production = rows({{"766.283447", "865.510742", "886.359253"},
                                       {"777.631897", "695.74762", "951.332336"},
                                       {"945.283081", "577.159851", "894.654114"}});
  const std::string npv = rows({{"1252.86523", "1501.7915", "1606.74084"},
                                {"1658.56653", "1318.07458", "1655.87573"},
                                {"1155.9696", "1983.32776", "1824.08972"}});
  const ProgramResult run = run_exact({"--minas", "3", "--opcoes", "3", "--meta", "2497.57104",
                                       "--falta", "3", "--excesso", "1.5", "--aritmetica", "ambas"},
                                      directory_with(production, npv));
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_NE(run.output.find("Na aritmetica exata das mesmas tabelas, outro plano: "),
            std::string::npos)
      << run.output;
}

TEST(ArithmeticProgram, AStopBeforeAnyProofEndsWithStatusTwoAndAProofWithoutItsCountWithThree) {
  // Stopped at once, the exact search holds only its first plan.
  const ProgramResult stopped =
      run_exact({"--aritmetica", "exata", "--limite-tempo", "0"}, example_directory());
  EXPECT_EQ(stopped.exit_status, 2) << stopped.output << stopped.errors;
  EXPECT_NE(stopped.output.find("MELHOR PLANO ENCONTRADO (busca interrompida, aritmetica exata: o "
                                "otimo nao foi comprovado)\n"),
            std::string::npos)
      << stopped.output;
  EXPECT_NE(stopped.output.find("Limite superior comprovado para o fo otimo exato = "),
            std::string::npos);

  // NPV twice the production, productions 0 to 63: every plan of production 90 ties at 180,
  // proven at the root, and far too many to count in a second.
  std::vector<std::vector<std::string>> production_rows(7);
  std::vector<std::vector<std::string>> npv_rows(7);
  for (int i = 0; i < 7; ++i) {
    for (int k = 0; k < 64; ++k) {
      production_rows[static_cast<std::size_t>(i)].push_back(std::to_string(k));
      npv_rows[static_cast<std::size_t>(i)].push_back(std::to_string(2 * k));
    }
  }
  const ProgramResult ties =
      run_exact({"--opcoes", "64", "--aritmetica", "exata", "--limite-tempo", "1"},
                directory_with(rows(production_rows), rows(npv_rows)));
  EXPECT_EQ(ties.exit_status, 3) << ties.output << ties.errors;
  EXPECT_TRUE(has_line(ties.output, "fo otimo na aritmetica exata =180.000000 ")) << ties.output;
  EXPECT_NE(ties.output.find("Planos com esse valor exato achados ate a parada = "),
            std::string::npos);
  EXPECT_NE(ties.errors.find("a contagem dos planos empatados nao"), std::string::npos)
      << ties.errors;
}

TEST(ArithmeticProgram, AnUnknownArithmeticOrAViewItDoesNotAnswerIsRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--aritmetica", "dupla"},
      {"--aritmetica"},
      {"--aritmetica", "exata", "--melhores", "3"},
      {"--aritmetica", "exata", "--csv"},
      {"--aritmetica", "exata", "--fronteira"},
  };
  for (const auto& arguments : cases) {
    const ProgramResult run = run_exact(arguments, example_directory());
    EXPECT_EQ(run.exit_status, 1) << arguments.back();
    EXPECT_EQ(run.output, "") << arguments.back();
    EXPECT_NE(run.errors.find("--aritmetica"), std::string::npos) << run.errors;
  }
}

}  // namespace
