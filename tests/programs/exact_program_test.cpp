// Runs the built lavra-exato in a temporary directory, with standard input closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "search/objective.h"
#include "tests/support/example_matrices.h"
#include "tests/support/program_runner.h"
#include "tests/support/report_time.h"
#include "tests/support/small_exact_table.h"
#include "tests/support/table_folders.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include "tests/support/test_matrix.h"

namespace {

// The columns of the optimum's CSV after the mines', which name the arithmetic of each row.
#define ARITHMETIC_COLUMNS                                                                    \
  ",aritmetica,otimo_comprovado,contagem_comprovada,limite_superior,fo_exato,producao_exata," \
  "vpl_exato,penalidade_exata,folga_float\n"

// Runs one double through one printf conversion, so the format must hold exactly one conversion
// that takes a double. A float argument widens to double without change, so "%f" here gives the
// digits the program prints for the same float. Text past 127 characters would be cut by snprintf.
std::string formatted(const char* format, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Rebuilds the whole default report from the example tables and compares it line by line. The
// expected lines are pushed in print order, so a line added to the report needs its push at the
// same place and a new line count.
TEST(ExactProgram, TheOptimumOfTheExampleWithEachMinesFigures) {
  const ProgramResult run = run_exact({}, example_directory());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");  // a well laid-out table draws no warning
  const auto lines = split_lines(run.output);
  // 25 lines: a heading and 7 mines, a second heading and 7 mines, then total, penalty, fo and
  // count, four lines on the exact arithmetic, and the time. It is an ASSERT because the code
  // below takes lines.end() - 1 and lines.back().
  ASSERT_EQ(lines.size(), 25u) << run.output;
  // Options count from 0 and index the table columns directly, while mines are printed from 1.
  // That is why i + 1 appears beside best[i] below.
  const std::int32_t best[7] = {10, 8, 12, 10, 13, 8, 12};
  std::vector<std::string> expected = {"OPCAO OTIMA EM CADA MINA (busca exaustiva)"};
  for (int i = 0; i < 7; ++i) {
    expected.push_back("Mina " + std::to_string(i + 1) + "=" + std::to_string(best[i]) + " ");
  }
  expected.push_back("PRODUCAO E VPL DE CADA MINA NO PLANO OTIMO");
  // The figures as the tables hold them, and the totals summed in single precision from mine 1
  // on, as lavra's objective sums them.
  const ExampleMatrices tables(EXAMPLES_DIRECTORY);
  // These stay float and are added in mine order. Float addition rounds at each step, so a double
  // total or another order could change the last printed digits: the same plan gives 111.499985
  // here and 111.499993 in double further down.
  float total_production = 0.0f;
  float total_npv = 0.0f;
  for (int i = 0; i < 7; ++i) {
    const float production = tables.production[i][best[i]];
    const float npv = tables.npv[i][best[i]];
    total_production += production;
    total_npv += npv;
    // 200 characters leave ample room for a line with two "%f" figures of this size. The trailing
    // space belongs to the report's format and is compared too.
    char line[200];
    std::snprintf(line, sizeof line, "Mina %d: opcao %d, producao %f, VPL %f ", i + 1, best[i],
                  static_cast<double>(production), static_cast<double>(npv));
    expected.push_back(line);
  }
  expected.push_back("Total: producao " + formatted("%f", total_production) + ", VPL " +
                     formatted("%f", total_npv) + " ");
  // The penalty formed next covers only the short side of the target, at 3 a unit. If the tables
  // changed so that this plan went over 90, the other weight, 15, would apply and the formula
  // would be wrong, so the test stops here first.
  ASSERT_LT(total_production, 90.0f);
  const float penalty = (90.0f - total_production) * 3.0f;
  expected.push_back("Penalidade pela producao fora da meta de 90 = " + formatted("%f", penalty) +
                     " ");
  const float value = total_npv - penalty;
  // Exact equality is intended: the steps above repeat the objective's float operations in the
  // same order, so even a last-bit difference means that the two have drifted apart.
  EXPECT_EQ(value, objective(best, tables.production.data(), tables.npv.data(), 7, 90.0f, 3, 15));
  expected.push_back("fo otimo =" + formatted("%f", value) + " ");
  // Pins the figure as text. Everything else expected is computed from the tables, so without this
  // literal a change in the table files would move both sides together and pass unnoticed.
  EXPECT_EQ(expected.back(), "fo otimo =111.499985 ");
  // The count of plans is 16 options to the power of 7 mines, 268435456. One plan with the value
  // means that the optimum is unique, so the listed options do not depend on how ties are broken.
  expected.push_back("Planos com esse valor = 1 de 268435456 ");
  // The same plan in the exact arithmetic: the same floats summed in double, where they are
  // exact (27 binary digits at most), and its value formed from them.
  double exact_production = 0.0;
  // Kept apart from the float totals on purpose: deriving these from total_production and
  // total_npv would carry the float rounding into the exact figure.
  double exact_npv = 0.0;
  for (int i = 0; i < 7; ++i) {
    exact_production += tables.production[i][best[i]];
    exact_npv += tables.npv[i][best[i]];
  }
  expected.push_back("Otimo comprovado na aritmetica float do lavra (o fo que o lavra calcula) ");
  expected.push_back("Na aritmetica exata das mesmas tabelas, o otimo e o mesmo plano ");
  expected.push_back("fo otimo na aritmetica exata =" +
                     formatted("%f", exact_npv - (90.0 - exact_production) * 3.0) + " ");
  // Differs from the float fo in the sixth decimal, 111.499993 against 111.499985, which shows
  // that the report really prints two separately computed values and not one value twice.
  EXPECT_EQ(expected.back(), "fo otimo na aritmetica exata =111.499993 ");
  expected.push_back("Planos com esse valor exato = 1 de 268435456 ");
  // Leaves out the last line, the run time, which changes from run to run and is checked only for
  // its shape below.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), expected);
  // The whole part is at least four characters of blanks or digits, followed by two decimals and a
  // closing blank. A longer run widens the field and still matches.
  EXPECT_TRUE(std::regex_match(lines.back(), std::regex(R"(Tempo de execucao = [ \d]{4,}\.\d\d )")))
      << lines.back();
}

// Holds the full text of each report form, console and CSV, on a table of 2 mines and 3 options,
// small enough that all 9 plans can be worked out by hand. Any change of wording, order or spacing
// in the output has to be repeated here.
TEST(ExactProgram, HandCheckedReportsOnASmallTable) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;  // the whole output, the time as "?"
  };
  // Plan 1 0 produces 45 + 40 = 85, 5 short at 3 a unit, so fo is 50 - 15 = 35. Plan 2 0 produces
  // exactly 90 with NPV 35, so fo is 35 too. Hence "2 de 9", and the tie goes to the plan that
  // comes first in lexicographic order. Plan 2 2 is 10 over at 15 a unit: 10 - 150 = -140, a gap
  // of 175, which is 500 % of 35.
  const Case cases[] = {
      {{},
       "OPCAO OTIMA EM CADA MINA (busca exaustiva)\n"
       "Mina 1=1 \n"
       "Mina 2=0 \n"
       "PRODUCAO E VPL DE CADA MINA NO PLANO OTIMO\n"
       "Mina 1: opcao 1, producao 45.000000, VPL 20.000000 \n"
       "Mina 2: opcao 0, producao 40.000000, VPL 30.000000 \n"
       "Total: producao 85.000000, VPL 50.000000 \n"
       "Penalidade pela producao fora da meta de 90 = 15.000000 \n"
       "fo otimo =35.000000 \n"
       "Planos com esse valor = 2 de 9 \n"
       "Otimo comprovado na aritmetica float do lavra (o fo que o lavra calcula) \n"
       "Na aritmetica exata das mesmas tabelas, o otimo e o mesmo plano \n"
       "fo otimo na aritmetica exata =35.000000 \n"
       "Planos com esse valor exato = 2 de 9 \n"
       "Tempo de execucao = ? \n"},
      {{"--melhores", "4"},
       "OS 4 MELHORES PLANOS DE 9 (opcoes da mina 1 a mina 2)\n"
       "1) 1 0 | fo =35.000000 | producao 85.000000 | VPL 50.000000 \n"
       "2) 2 0 | fo =35.000000 | producao 90.000000 | VPL 35.000000 \n"
       "3) 1 1 | fo =30.000000 | producao 90.000000 | VPL 30.000000 \n"
       "4) 0 2 | fo =15.000000 | producao 90.000000 | VPL 15.000000 \n"
       "Tempo de execucao = ? \n"},
      {{"--melhores", "1"},
       "O MELHOR PLANO DE 9 (opcoes da mina 1 a mina 2)\n"
       "1) 1 0 | fo =35.000000 | producao 85.000000 | VPL 50.000000 \n"
       "Tempo de execucao = ? \n"},
      {{"--plano", "2", "2"},
       "PLANO DADO\n"
       "Mina 1=2 \n"
       "Mina 2=2 \n"
       "PRODUCAO E VPL DE CADA MINA NO PLANO DADO\n"
       "Mina 1: opcao 2, producao 50.000000, VPL 5.000000 \n"
       "Mina 2: opcao 2, producao 50.000000, VPL 5.000000 \n"
       "Total: producao 100.000000, VPL 10.000000 \n"
       "Penalidade pela producao fora da meta de 90 = 150.000000 \n"
       "fo =-140.000000 \n"
       "Plano otimo: 1 0 \n"
       "fo otimo =35.000000 \n"
       "Diferenca para o otimo = 175.000000 (500.00 %) \n"
       "Planos melhores que o dado = 8 de 9 \n"
       "Tempo de execucao = ? \n"},
      {{"--plano", "0", "2", "--csv"},
       "plano,fo,producao,vpl,penalidade,diferenca,diferenca_percentual,planos_melhores,mina_1,"
       "mina_2,planos_melhores_no_maximo\n"
       "dado,15.000000,90.000000,15.000000,0.000000,20.000000,57.142857,3,0,2,3\n"
       "otimo,35.000000,85.000000,50.000000,15.000000,0.000000,0.000000,0,1,0,0\n"},
      {{"--csv"},
       "fo,producao,vpl,penalidade,planos_com_esse_valor,planos,mina_1,mina_2" ARITHMETIC_COLUMNS
       "35.000000,85.000000,50.000000,15.000000,2,9,1,0,float,sim,sim,,,,,,0.000653425\n"
       "35.000000,85.000000,50.000000,15.000000,2,9,1,0,exata,sim,sim,,35.000000,85.000000,"
       "50.000000,15.000000,0.000653425\n"},
      {{"--csv", "--melhores", "3"},
       "posicao,fo,producao,vpl,penalidade,mina_1,mina_2\n"
       "1,35.000000,85.000000,50.000000,15.000000,1,0\n"
       "2,35.000000,90.000000,35.000000,0.000000,2,0\n"
       "3,30.000000,90.000000,30.000000,0.000000,1,1\n"},
      // Target 85, 1 a unit short, 2 a unit over, mine 1 without option 1: six plans, of
      // which 0 0 (80, NPV 40, 5 short) is the best.
      {{"--meta", "85", "--falta", "1", "--excesso", "2", "--excluir", "1=1"},
       "Meta de producao 85; cada unidade abaixo dela custa 1, cada unidade acima 2 \n"
       "Restricoes: mina 1 sem a opcao 1 \n"
       "OPCAO OTIMA EM CADA MINA (busca exaustiva)\n"
       "Mina 1=0 \n"
       "Mina 2=0 \n"
       "PRODUCAO E VPL DE CADA MINA NO PLANO OTIMO\n"
       "Mina 1: opcao 0, producao 40.000000, VPL 10.000000 \n"
       "Mina 2: opcao 0, producao 40.000000, VPL 30.000000 \n"
       "Total: producao 80.000000, VPL 40.000000 \n"
       "Penalidade pela producao fora da meta de 85 = 5.000000 \n"
       "fo otimo =35.000000 \n"
       "Planos com esse valor = 1 de 6 \n"
       "Otimo comprovado na aritmetica float do lavra (o fo que o lavra calcula) \n"
       "Na aritmetica exata das mesmas tabelas, o otimo e o mesmo plano \n"
       "fo otimo na aritmetica exata =35.000000 \n"
       "Planos com esse valor exato = 1 de 6 \n"
       "Tempo de execucao = ? \n"},
      {{"--meta", "85", "--falta", "1", "--excesso", "2", "--excluir", "1=1", "--melhores", "3"},
       "Meta de producao 85; cada unidade abaixo dela custa 1, cada unidade acima 2 \n"
       "Restricoes: mina 1 sem a opcao 1 \n"
       "OS 3 MELHORES PLANOS DE 6 (opcoes da mina 1 a mina 2)\n"
       "1) 0 0 | fo =35.000000 | producao 80.000000 | VPL 40.000000 \n"
       "2) 2 0 | fo =25.000000 | producao 90.000000 | VPL 35.000000 \n"
       "3) 0 1 | fo =20.000000 | producao 85.000000 | VPL 20.000000 \n"
       "Tempo de execucao = ? \n"},
      // Mine 1 held to option 2: three plans; 2 0 is the best, two beat 2 2.
      {{"--plano", "2", "2", "--fixar", "1=2"},
       "Restricoes: mina 1 fixada na opcao 2 \n"
       "PLANO DADO\n"
       "Mina 1=2 \n"
       "Mina 2=2 \n"
       "PRODUCAO E VPL DE CADA MINA NO PLANO DADO\n"
       "Mina 1: opcao 2, producao 50.000000, VPL 5.000000 \n"
       "Mina 2: opcao 2, producao 50.000000, VPL 5.000000 \n"
       "Total: producao 100.000000, VPL 10.000000 \n"
       "Penalidade pela producao fora da meta de 90 = 150.000000 \n"
       "fo =-140.000000 \n"
       "Plano otimo: 2 0 \n"
       "fo otimo =35.000000 \n"
       "Diferenca para o otimo = 175.000000 (500.00 %) \n"
       "Planos melhores que o dado = 2 de 3 \n"
       "Tempo de execucao = ? \n"},
      // Only the excess weight changed: the report still names the problem it answers for.
      {{"--melhores", "1", "--excesso", "7.5"},
       "Meta de producao 90; cada unidade abaixo dela custa 3, cada unidade acima 7.5 \n"
       "O MELHOR PLANO DE 9 (opcoes da mina 1 a mina 2)\n"
       "1) 1 0 | fo =35.000000 | producao 85.000000 | VPL 50.000000 \n"
       "Tempo de execucao = ? \n"},
      // Both weights 0: fo is the NPV alone, and 1 0 has the most.
      {{"--csv", "--falta", "0", "--excesso", "0"},
       "fo,producao,vpl,penalidade,planos_com_esse_valor,planos,mina_1,mina_2" ARITHMETIC_COLUMNS
       "50.000000,85.000000,50.000000,0.000000,1,9,1,0,float,sim,sim,,,,,,7.1805e-06\n"
       "50.000000,85.000000,50.000000,0.000000,1,9,1,0,exata,sim,sim,,50.000000,85.000000,"
       "50.000000,0.000000,7.1805e-06\n"},
  };
  // One directory serves every case, so the differences between the expected reports come from the
  // arguments alone.
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // The table size comes first and the case's own arguments follow. It is needed in every case,
    // since the default size is the 7 mines and 16 options of the example.
    const ProgramResult run = run_exact(joined(SMALL, c.arguments), directory);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(without_time(run.output), c.expected);
  }
}

// A time limit already past stops the search before it starts: the report gives the starting
// plan, 1 0 (fo 35, the optimum, though unproven), the bound of the plans left, and status 2;
// the reports that do not say it themselves end with a line that says it.
TEST(ExactProgram, ASearchStoppedBeforeItsProofSaysSoAndEndsWithStatusTwo) {
  // The expected text depends on a bound whose digits are not fixed, so the test goes in two
  // steps: it reads the bound from the output, checks that it is valid, and then rebuilds the
  // whole report around it.
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  // The float search's report; the exact arithmetic's stopped report is arithmetic_program_test's.
  const ProgramResult run =
      run_exact(joined(SMALL, {"--limite-tempo", "0", "--aritmetica", "float"}), directory);
  // Status 2 sets a stopped but usable answer apart from a proven one, 0, and from a refused
  // input, 1. A script that calls the program can rely on it without reading the text.
  EXPECT_EQ(run.exit_status, 2);
  // The bound's own digits come from the bounds and their rounding margin; it must hold the
  // optimum, 35, and the gap is the bound less the fo.
  std::smatch bound;
  // An ASSERT, because bound[1] is converted to a number next and would be empty without a match.
  ASSERT_TRUE(std::regex_search(run.output, bound,
                                std::regex("Limite superior comprovado para o fo otimo = ([0-9.]+) "
                                           "\n")))
      << run.output;
  const double upper = std::stod(bound[1]);
  // An upper bound may be loose but never below a value that some plan reaches, and plan 1 0
  // reaches 35.
  EXPECT_GE(upper, 35.0);
  // Both gap figures follow from the bound just read, relative to the fo found. A bound of 42, for
  // instance, would have to give a gap of 7.000000 and 20.00 %. The count is 1 although two plans
  // reach 35, because the search stopped before meeting 2 0; the report therefore adds that there
  // may be more.
  EXPECT_EQ(without_time(run.output),
            "MELHOR PLANO ENCONTRADO (busca interrompida: o otimo nao foi comprovado)\n"
            "Mina 1=1 \n"
            "Mina 2=0 \n"
            "PRODUCAO E VPL DE CADA MINA NO PLANO ENCONTRADO\n"
            "Mina 1: opcao 1, producao 45.000000, VPL 20.000000 \n"
            "Mina 2: opcao 0, producao 40.000000, VPL 30.000000 \n"
            "Total: producao 85.000000, VPL 50.000000 \n"
            "Penalidade pela producao fora da meta de 90 = 15.000000 \n"
            "fo =35.000000 \n"
            "Limite superior comprovado para o fo otimo = " +
                formatted("%f", upper) + " \n" +
                "Diferenca maxima para o otimo = " + formatted("%f", upper - 35.0) + " (" +
                formatted("%.2f", 100.0 * (upper - 35.0) / 35.0) +
                " %) \n"
                "Planos com esse valor achados ate a parada = 1 de 9 (pode haver mais) \n"
                "Tempo de execucao = ? \n");
  // The warning goes to standard error, so standard output keeps only the report. The comparison
  // is with the whole stream, so a second message would fail it.
  EXPECT_EQ(run.errors,
            "lavra-exato: a busca foi interrompida antes do fim; os resultados nao estao "
            "comprovados.\n");
}

// Stopped before they start, --melhores and --plano in the float arithmetic say that what they
// print are bounds (ArithmeticProgram.* holds the exact arithmetic's to the same), and each
// bound holds on the small table, whose every plan is valued by hand in small_exact_table.h: no
// plan is better than 35, the bound of the plans not listed is at least that, and 4 plans beat
// the given 0 0 (fo 10), of which the optimum's search met at least its own, 1 0.
TEST(ExactProgram, StoppedBestPlansAndPlanChecksAreStatedAsBoundsThatHold) {
  // The checks accept any valid bound instead of fixed digits, so a tighter or looser bounding
  // method keeps this test passing as long as what it prints is true.
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  const ProgramResult best =
      run_exact(joined(SMALL, {"--melhores", "2", "--limite-tempo", "0", "--aritmetica", "float"}),
                directory);
  EXPECT_EQ(best.exit_status, 2);
  // A list stopped at once must not be headed as the best plans, least of all as the best 0. It
  // has to use the wording for plans found so far.
  EXPECT_EQ(best.output.find("OS 0 MELHORES"), std::string::npos) << best.output;
  EXPECT_NE(best.output.find(" ACHADO"), std::string::npos) << best.output;
  EXPECT_NE(best.output.find("(busca interrompida: a lista nao foi comprovada"), std::string::npos)
      << best.output;
  std::smatch outside;
  // The sign is allowed in the pattern because an fo can be negative. The bound speaks of the
  // plans outside the list: 1 0 and 2 0 tie at 35, so while either of them is unlisted the bound
  // cannot fall below 35.
  ASSERT_TRUE(std::regex_search(
      best.output, outside,
      std::regex("\nLimite superior comprovado para o fo de um plano fora da lista = "
                 "([0-9.-]+) \n")))
      << best.output;
  EXPECT_GE(std::stod(outside[1]), 35.0);
  // The heading already says that the search was interrupted, so the general closing line must not
  // repeat it.
  EXPECT_EQ(best.output.find("Busca interrompida antes do fim"), std::string::npos);

  const ProgramResult check = run_exact(
      joined(SMALL, {"--plano", "0", "0", "--limite-tempo", "0", "--aritmetica", "float"}),
      directory);
  EXPECT_EQ(check.exit_status, 2);
  EXPECT_NE(check.output.find("PLANO DADO (busca interrompida: os resultados abaixo sao limites, "
                              "nao o otimo comprovado)\n"),
            std::string::npos)
      << check.output;
  std::smatch gap;
  // The four captures are, in order, the fo of the best plan found, the upper bound of the
  // optimum, and the least and greatest possible gap. One pattern across three lines also fixes
  // the order in which they are printed.
  ASSERT_TRUE(std::regex_search(check.output, gap,
                                std::regex("\nfo do melhor plano achado =([0-9.-]+) \n"
                                           "Limite superior comprovado para o fo otimo = "
                                           "([0-9.-]+) \nDiferenca para o otimo = de ([0-9.-]+) "
                                           "a ([0-9.-]+) \n")))
      << check.output;
  // The best plan found can only be at or below the true optimum, and the bound only at or above
  // it, so the two must enclose 35. The same holds for the gap of plan 0 0, whose true value is 35
  // - 10 = 25.
  EXPECT_LE(std::stod(gap[1]), 35.0);
  EXPECT_GE(std::stod(gap[2]), 35.0);
  EXPECT_LE(std::stod(gap[3]), 35.0 - 10.0);  // the true gap lies in the range printed
  EXPECT_GE(std::stod(gap[4]), 35.0 - 10.0);
  std::smatch better;
  // The plans found by a stopped search give only a lower limit, so the text must say "pelo
  // menos". The true count for 0 0 is 4: the plans worth 35, 35, 30 and 15 beat its 10.
  ASSERT_TRUE(std::regex_search(check.output, better,
                                std::regex("\nPlanos melhores que o dado = pelo menos ([0-9]+) de "
                                           "9 \\(achados ate a parada; pode haver mais\\) \n")))
      << check.output;
  EXPECT_GE(std::stoi(better[1]), 1);
  EXPECT_LE(std::stoi(better[1]), 4);
  EXPECT_EQ(check.output.find("Busca interrompida antes do fim"), std::string::npos);

  // The CSV of the same stopped check: the plans met, and after the mines the proven upper
  // bound, here every plan, as the count stopped before its first partial plan.
  const ProgramResult csv = run_exact(
      joined(SMALL, {"--plano", "0", "0", "--limite-tempo", "0", "--aritmetica", "float", "--csv"}),
      directory);
  EXPECT_EQ(csv.exit_status, 2);
  std::smatch row;
  // The two zeros in the pattern are the options of the given plan. They stand between the count
  // of better plans met and the greatest count possible, so they anchor the two captures to the
  // right columns.
  ASSERT_TRUE(
      std::regex_search(csv.output, row, std::regex("\ndado,[-0-9.,]+,([0-9]+),0,0,([0-9]+)\n")))
      << csv.output;
  EXPECT_LE(std::stoi(row[1].str()), 4);  // the plans met, 4 better in truth
  EXPECT_EQ(row[2].str(), "9");
}

// 13 mines of 16 options, every plan of NPV 0: a count of 16 digits reads as a power of the
// options on the console and keeps every digit in the CSV; the ties, of 14 digits, stay digits.
TEST(ExactProgram, LargeCountsReadAsAPowerOnTheConsoleAndInFullInTheCsv) {
  // The production of each option is its own number, so a plan's production is the sum of its
  // option numbers. With every NPV 0 the fo is minus the penalty, and the best plans are those
  // whose options add up to exactly 90. That gives a large number of ties which is still far from
  // all the plans.
  std::string production;
  std::string npv;
  for (int i = 0; i < 13; ++i) {
    for (int j = 0; j < 16; ++j) {
      production += std::to_string(j) + " ";
      npv += "0 ";
    }
    production += "\n";
    npv += "\n";
  }
  const std::string directory = directory_with(production, npv);
  const ProgramResult report = run_exact({"--minas", "13"}, directory);
  ASSERT_EQ(report.exit_status, 0) << report.errors;
  // 16^13 is 4503599627370496, too long to read at a glance, so the console gives the power and a
  // rounded figure. The 14 digits of the ties are printed as they are, and a single digit lost in
  // counting would show here.
  EXPECT_NE(report.output.find("\nPlanos com esse valor = 96930278265548 de 16^13 (cerca de "
                               "4.5e+15) \n"),
            std::string::npos)
      << report.output;
  const ProgramResult csv = run_exact({"--minas", "13", "--csv"}, directory);
  ASSERT_EQ(csv.exit_status, 0) << csv.errors;
  // The ties and the number of plans are neighbouring columns, so one search for both between
  // commas checks that neither was shortened or rounded.
  EXPECT_NE(csv.output.find(",96930278265548,4503599627370496,"), std::string::npos) << csv.output;

  // Every production 0 as well: every plan ties, and the ties are 16^13 too.
  std::string zeros;
  // With production 0 everywhere each plan misses the target by the same 90 units and has the same
  // fo. The count of ties must then reach the full number of plans, and this also checks that the
  // power form is used for the ties.
  for (int i = 0; i < 13; ++i) {
    for (int j = 0; j < 16; ++j) {
      zeros += "0 ";
    }
    zeros += "\n";
  }
  const std::string tied = directory_with(zeros, zeros);
  const ProgramResult all_tie = run_exact({"--minas", "13"}, tied);
  ASSERT_EQ(all_tie.exit_status, 0) << all_tie.errors;
  EXPECT_NE(all_tie.output.find("\nPlanos com esse valor = 16^13 (cerca de 4.5e+15) de 16^13 "
                                "(cerca de 4.5e+15) \n"),
            std::string::npos)
      << all_tie.output;
  const ProgramResult all_tie_csv = run_exact({"--minas", "13", "--csv"}, tied);
  ASSERT_EQ(all_tie_csv.exit_status, 0) << all_tie_csv.errors;
  EXPECT_NE(all_tie_csv.output.find(",4503599627370496,4503599627370496,"), std::string::npos)
      << all_tie_csv.output;
}

// A percentage of an optimum of 0 would divide by zero. The console has to give the reason in
// words, and the CSV has to leave the field empty and keep its place, so that later columns do not
// shift.
TEST(ExactProgram, AnOptimumOfZeroHasNoPerCentGap) {
  // One mine: option 0 produces exactly 90 for nothing, option 1 nothing at a loss of 300.
  const std::string directory = directory_with("90 0\n", "0 -300\n");
  // Holds the given plan as well as the table size, so the CSV run below asks about the same plan
  // by adding one argument.
  const std::vector<std::string> size = {"--minas", "1", "--opcoes", "2", "--plano", "1"};
  const ProgramResult report = run_exact(size, directory);
  EXPECT_EQ(report.exit_status, 0);
  // Option 1 produces nothing, 90 short at 3 a unit, so fo is -300 - 270 = -570. Option 0 meets
  // the target at no cost and has fo 0, so the gap is 570.
  EXPECT_NE(report.output.find("fo =-570.000000 \n"), std::string::npos) << report.output;
  EXPECT_NE(report.output.find("Diferenca para o otimo = 570.000000 (sem percentual: o fo otimo "
                               "e 0) \nPlanos melhores que o dado = 1 de 2 \n"),
            std::string::npos)
      << report.output;
  const ProgramResult csv = run_exact(joined(size, {"--csv"}), directory);
  const auto lines = split_lines(csv.output);
  ASSERT_EQ(lines.size(), 3u) << csv.output;
  // After the empty percentage come one better plan, the option 1 of the single mine, and the
  // greatest number of better plans, also 1 because the search was completed.
  EXPECT_EQ(lines[1], "dado,-570.000000,0.000000,-300.000000,270.000000,570.000000,,1,1,1");
  EXPECT_EQ(lines[2], "otimo,0.000000,90.000000,0.000000,0.000000,0.000000,,0,0,0");
}

// Every plan of a table with many ties, valued here one by one by `objective`, against what the
// program prints for the best plans, for the ties and for plans it is asked to check.
TEST(ExactProgram, AgreesWithEveryPlanValuedByTheObjective) {
  // 3 mines of 5 options make 125 plans, few enough to value them all here and still enough to
  // hold ties and a varied ranking.
  const int n = 3;
  const int m = 5;
  // The seed is fixed, and the raw output of mt19937 is set by the C++ standard, so every platform
  // gets the same table. The values are taken with % instead of a standard distribution, whose
  // results may differ between libraries.
  std::mt19937 generator(20261222);
  std::vector<std::vector<float>> production_rows(n, std::vector<float>(m));
  std::vector<std::vector<float>> npv_rows(n, std::vector<float>(m));
  std::string production_text;
  std::string npv_text;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      // Multiples of 5 here and of 2.5 below are exact in float, and so are their small sums.
      // Plans that tie on paper therefore tie exactly in float, and the equality tests further
      // down are sound. The order of the two draws is part of the table: swapping them gives other
      // numbers.
      production_rows[i][j] = static_cast<float>(5 * (generator() % 9));   // 0 ... 40
      npv_rows[i][j] = static_cast<float>(generator() % 8) * 2.5f - 5.0f;  // -5 ... 12.5
      // "%g" keeps six significant digits, more than these values need (12.5 is written as 12.5),
      // so the program reads back the same floats that the objective gets here.
      production_text += formatted("%g ", production_rows[i][j]);
      npv_text += formatted("%g ", npv_rows[i][j]);
    }
    production_text += "\n";
    npv_text += "\n";
  }
  TestMatrix production(production_rows);
  TestMatrix npv(npv_rows);
  // A plan with its reference value. The options are kept as the 32-bit integers that the
  // objective takes, so data() can be passed to it directly.
  struct Plan {
    std::vector<std::int32_t> options;
    float value;
  };
  std::vector<Plan> plans;  // in lexicographic order
  // The first mine varies slowest, so plan a b c stands at index 25a + 5b + c. The ranking and the
  // plans picked by index below both rely on this order.
  for (int a = 0; a < m; ++a) {
    for (int b = 0; b < m; ++b) {
      for (int c = 0; c < m; ++c) {
        const std::vector<std::int32_t> options = {a, b, c};
        plans.push_back(
            {options, objective(options.data(), production.get(), npv.get(), n, 90.0f, 3, 15)});
      }
    }
  }
  std::vector<Plan> ranked = plans;
  // The sort has to be stable: plans of equal value keep their lexicographic order, which is the
  // order the program must list them in. A plain std::sort could swap ties and fail the row by row
  // comparison.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Plan& x, const Plan& y) { return x.value > y.value; });
  const long long ties = std::count_if(plans.begin(), plans.end(),
                                       [&](const Plan& p) { return p.value == ranked[0].value; });
  // Guards the test's purpose: if a changed seed or range left a single optimum, the comparison of
  // tie counts would still pass but prove little.
  ASSERT_GT(ties, 1) << "the table should hold tied optima";

  const std::string directory = directory_with(production_text, npv_text);
  const std::vector<std::string> size = {"--minas", "3", "--opcoes", "5", "--csv"};
  const ProgramResult optimum = run_exact(size, directory);
  const auto optimum_lines = split_lines(optimum.output);
  // The float optimum's row, then the exact arithmetic's.
  ASSERT_EQ(optimum_lines.size(), 3u) << optimum.output;
  const auto fields = split_on(optimum_lines[1], ',');
  // 6 figures, 3 mines and 9 arithmetic columns. The float row leaves five of these empty, so the
  // count holds only if empty fields are kept when the line is split.
  ASSERT_EQ(fields.size(), 18u);
  EXPECT_EQ(fields[9], "float");
  EXPECT_EQ(split_on(optimum_lines[2], ',').at(9), "exata");
  EXPECT_EQ(fields[0], formatted("%f", ranked[0].value));
  EXPECT_EQ(fields[4], std::to_string(ties));
  // 5 options to the power of 3 mines.
  EXPECT_EQ(fields[5], "125");
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 6, fields.begin() + 9),
            (std::vector<std::string>{std::to_string(ranked[0].options[0]),
                                      std::to_string(ranked[0].options[1]),
                                      std::to_string(ranked[0].options[2])}));

  // Asked for more than there are, it lists every plan once.
  const ProgramResult best = run_exact(joined(size, {"--melhores", "200"}), directory);
  const auto best_lines = split_lines(best.output);
  ASSERT_EQ(best_lines.size(), 126u) << best.output;
  // Compares value and options at each rank, so both the ranking and the order within ties are
  // checked. The trace of j names the first rank that differs.
  for (std::size_t j = 0; j < ranked.size(); ++j) {
    SCOPED_TRACE(j);
    const auto row = split_on(best_lines[j + 1], ',');
    ASSERT_EQ(row.size(), 8u);
    EXPECT_EQ(row[0], std::to_string(j + 1));
    EXPECT_EQ(row[1], formatted("%f", ranked[j].value));
    EXPECT_EQ(row[5] + " " + row[6] + " " + row[7], std::to_string(ranked[j].options[0]) + " " +
                                                        std::to_string(ranked[j].options[1]) + " " +
                                                        std::to_string(ranked[j].options[2]));
  }

  // The first plan, 0 0 0, the last, 4 4 4, the middle one, 2 2 2, and 0 1 2 at index 7, whose
  // three different options would reveal mines read in the wrong order.
  for (const std::size_t k : {std::size_t{0}, std::size_t{7}, std::size_t{62}, std::size_t{124}}) {
    const Plan& plan = plans[k];
    SCOPED_TRACE(k);
    const ProgramResult check =
        run_exact(joined(size, {"--plano", std::to_string(plan.options[0]),
                                std::to_string(plan.options[1]), std::to_string(plan.options[2])}),
                  directory);
    const auto check_lines = split_lines(check.output);
    ASSERT_EQ(check_lines.size(), 3u) << check.output;
    const auto row = split_on(check_lines[1], ',');
    ASSERT_EQ(row.size(), 12u);
    EXPECT_EQ(row[1], formatted("%f", plan.value));
    // Strictly greater: plans that tie with the given one are not better. For an optimal plan the
    // count must be 0 however many ties it has.
    const long long better = std::count_if(plans.begin(), plans.end(),
                                           [&](const Plan& p) { return p.value > plan.value; });
    EXPECT_EQ(row[7], std::to_string(better));
    EXPECT_EQ(row[11], std::to_string(better));  // proven, the upper bound is the count
  }
}

// Takes a plan from lavra's own output, gives it to lavra-exato and requires the same fo text
// back. This checks that the two programs read the same tables and value a plan with the same
// arithmetic.
TEST(ExactProgram, ChecksLavrasPlanForASeedBitForBit) {
  const std::string directory = example_directory();
  const ProgramResult lavra = run_program(LAVRA_AT_SEED_EXECUTABLE, {"1"}, directory);
  ASSERT_EQ(lavra.exit_status, 0);
  std::vector<std::string> plan_arguments = {"--plano"};
  std::vector<std::string> mine_lines;
  std::string fo_line;
  // The pattern must match the whole line, closing blank included, and captures the option alone.
  // Lines with other text after the mine's number do not match.
  const std::regex mine(R"(Mina \d+=(\d+) )");
  for (const auto& line : split_lines(lavra.output)) {
    std::smatch match;
    if (std::regex_match(line, match, mine)) {
      plan_arguments.push_back(match[1]);
      mine_lines.push_back(line);
    } else if (line.rfind("fo =", 0) == 0) {
      fo_line = line;
    }
  }
  // "--plano" and one option for each of the 7 mines. Fewer would mean that lavra's output has
  // changed its form, which is better reported here than as a refused argument below.
  ASSERT_EQ(plan_arguments.size(), 8u) << lavra.output;
  ASSERT_FALSE(fo_line.empty()) << lavra.output;

  const ProgramResult check = run_exact(plan_arguments, directory);
  EXPECT_EQ(check.exit_status, 0);
  const auto lines = split_lines(check.output);
  // Fixes the line count so that the indexes below are valid: 1 to 7 hold the mines, 18 the fo of
  // the plan, 19 to 22 the comparison with the optimum, and 23 the time.
  ASSERT_EQ(lines.size(), 24u) << check.output;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 8), mine_lines);
  EXPECT_EQ(lines[18], fo_line);  // the very line lavra printed
  EXPECT_EQ(lines[19], "Plano otimo: 10 8 12 10 13 8 12 ");
  EXPECT_EQ(lines[20], "fo otimo =111.499985 ");
  // Both printed values name their floats uniquely at this size, so the gap can be formed from
  // the text.
  const double value = std::strtof(fo_line.c_str() + 4, nullptr);
  const double optimum = std::strtof("111.499985", nullptr);
  // The check on the better plans needs at least one. If lavra reached the optimum for this seed
  // there would be none, and another seed would have to be chosen.
  ASSERT_LT(value, optimum) << "lavra does not reach the optimum for this seed";
  EXPECT_EQ(lines[21], "Diferenca para o otimo = " + formatted("%f", optimum - value) + " (" +
                           formatted("%.2f", 100.0 * (optimum - value) / optimum) + " %) ");
  // The number of better plans depends on the plan lavra finds, so only its form is fixed: a count
  // without leading zeros and not 0, since the optimum itself beats this plan.
  EXPECT_TRUE(std::regex_match(
      lines[22], std::regex(R"(Planos melhores que o dado = [1-9]\d* de 268435456 )")))
      << lines[22];
}

// The tables are read as a plain run of numbers, so an extra row or column silently moves each
// later value to another mine or option. Such a layout draws a warning and not an error, because
// the file can still be read; good layouts and notes after the table must draw none.
TEST(ExactProgram, TableLayoutsThatSuggestAShiftedTableDrawAWarning) {
  struct Case {
    const char* name;
    std::string production;
    std::string npv;
    std::string warnings;  // standard error, whole
  };
  // The common end of the warning about surplus numbers. Each case puts the file name and the
  // count before it, singular or plural, so the wording is kept in one place.
  const std::string shifted =
      " a mais depois dos 6 da tabela (2 minas x 3 opcoes); so os 6 primeiros foram lidos. "
      "Confira se uma linha de cabecalho ou uma coluna com o numero da mina nao deslocou os "
      "valores.\n";
  // The table needs 2 x 3 = 6 numbers. A header row makes 9, so 3 are left over; a column of mine
  // numbers makes 8, so 2 are left over. In the last case the rows hold 2 and 4 numbers: the total
  // is right, and only the uneven rows give the layout away.
  const Case cases[] = {
      {"a good table", SMALL_PRODUCTION, SMALL_NPV, ""},
      {"notes after the table", SMALL_PRODUCTION + "Fonte: estudo de 2024, revisao 3\n", SMALL_NPV,
       ""},
      {"CR-LF, a byte-order mark, blank lines, one number a line", SMALL_PRODUCTION,
       "\xEF\xBB\xBF"
       "10\r\n20\r\n\r\n5\r\n30\r\n10\r\n5\r\n",
       ""},
      {"a header row of option numbers", "0 1 2\n" + SMALL_PRODUCTION, SMALL_NPV,
       "Aviso: o arquivo producao.txt tem 3 numeros" + shifted +
           "Aviso: a linha 1 do arquivo producao.txt parece um cabecalho com os numeros das "
           "opcoes e foi lida como a mina 1; apague essa linha.\n"},
      {"one number too many", SMALL_PRODUCTION, SMALL_NPV + "7\n",
       "Aviso: o arquivo vpl.txt tem 1 numero" + shifted},
      {"a column of mine numbers", "1 40 45 50\n2 40 45 50\n", SMALL_NPV,
       "Aviso: o arquivo producao.txt tem 2 numeros" + shifted +
           "Aviso: no arquivo producao.txt cada linha tem 4 numeros (a partir da linha 1), mas "
           "cada mina tem 3 opcoes; uma coluna a mais ou a menos, como o numero da mina, desloca "
           "os valores.\n"
           "Aviso: a primeira coluna do arquivo producao.txt parece o numero da mina (1, 2, 3, "
           "...) e foi lida como a opcao 0; apague essa coluna.\n"},
      {"a number in the wrong row", SMALL_PRODUCTION, "10 20\n5 30 10 5\n",
       "Aviso: no arquivo vpl.txt a linha 2 tem 4 numeros e a linha 1 tem 2; cada mina tem 3 "
       "opcoes, e um numero a mais ou a menos numa linha desloca os valores seguintes.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult run = run_exact(SMALL, directory_with(c.production, c.npv));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, c.warnings);
    // The report must still open standard output in its usual form, with no warning mixed into it.
    EXPECT_EQ(run.output.rfind("OPCAO OTIMA EM CADA MINA (busca exaustiva)\n", 0), 0u);
  }
}

// A pipe is no table: with no writer, a read from it would wait for ever, so it is refused
// without one.
TEST(ExactProgram, ATableThatIsAPipeIsRefusedWithoutWaiting) {
#ifdef _WIN32
  GTEST_SKIP() << "makes a named pipe with mkfifo";
#else
  // The production table is an ordinary, valid file, so the refusal can only come from the NPV
  // table, which is the pipe.
  const std::string directory = make_temporary_directory();
  write_file(directory + "/producao.txt", SMALL_PRODUCTION);
  // No process ever opens the pipe for writing, so a program that opened it for an ordinary
  // blocking read would hang.
  ASSERT_EQ(mkfifo((directory + "/vpl.txt").c_str(), 0600), 0);
  const ProgramResult run = run_program(LAVRA_EXATO_EXECUTABLE, SMALL, directory, {}, 30);
  // Checked before the message so that a hang is reported as a hang and not as a puzzling
  // difference in text.
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, "");
  // Compares the first line alone, line break included. If there were no line break, find gives
  // npos, npos + 1 wraps to 0, and the empty text fails the comparison.
  EXPECT_EQ(run.errors.substr(0, run.errors.find('\n') + 1),
            "O Arquivo vpl.txt nao pode ser aberto.\n");
  EXPECT_NE(run.errors.find("vpl.txt, mas ela nao e um arquivo comum"), std::string::npos)
      << run.errors;
#endif
}

// The position in the message counts through the whole table and not within a row, and the total
// follows the size asked for on the command line, not the default one.
TEST(ExactProgram, TableErrorsCountTheNumbersOfTheTableAsked) {
  struct Case {
    std::vector<std::string> arguments;
    std::string production;
    std::string expected;
  };
  // The first file holds 5 of its 6 numbers, so reading fails at number 6. In the second, of 3
  // mines and 2 options, the "x" follows 1, 2 and 3 and is therefore number 4. SMALL_NPV also
  // holds six numbers, so it suits both sizes.
  const Case cases[] = {
      {SMALL, "40 45 50\n40 45\n",
       "O Arquivo producao.txt nao pode ser lido: o arquivo termina antes do numero 6 de 6.\n"},
      {{"--minas", "3", "--opcoes", "2"},
       "1 2\n3 x\n5 6\n",
       "O Arquivo producao.txt nao pode ser lido: o numero 4 de 6 nao e um numero decimal: "
       "\"x\".\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.production);
    const ProgramResult run = run_exact(c.arguments, directory_with(c.production, SMALL_NPV));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(table_message(LAVRA_EXATO_EXECUTABLE, run), c.expected);
  }
}

// Each case must be refused with its own reason, followed by the same short usage text. The
// messages are compared whole, so a change of wording in the program has to be made here too.
TEST(ExactProgram, BadArgumentsGetTheUsageAndStatusOneBeforeAnyTableIsRead) {
  const std::string usage =
      "Uso: lavra-exato [--minas N] [--opcoes M] [--melhores K | --plano O1 ... ON] [--csv]\n"
      "     lavra-exato --planilha PLANILHA.csv | --planilha PRODUCAO.csv VPL.csv [...]\n"
      "     lavra-exato --help | --version\n"
      "lavra-exato --help lista todas as opcoes.\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // 700 mines and 100 options are each within their limits, but 100^700 is about 2^4650, past the
  // 2^4096 allowed. The other cases cover unknown, missing, repeated, malformed and contradictory
  // arguments, some with a hint at the likely correction.
  const Case cases[] = {
      {{"--nada"}, "argumento desconhecido: \"--nada\""},
      {{"--minas", "0"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--plano", "1"}, "--plano pede uma opcao para cada uma das 7 minas; vieram 1"},
      {{"--minas", "1001", "--opcoes", "2"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--minas", "700", "--opcoes", "100"},
       "100 opcoes elevado a 700 minas passa de 2^4096 planos"},
      {{"--excesso", "-15"},
       "--excesso pede um numero real de 0 em diante, como 15 ou 7.5; veio \"-15\""},
      {{"--meta", "90,5"},
       "--meta pede um numero real, como 90 ou 87.5; veio \"90,5\" (use ponto, nao virgula, como "
       "separador decimal: 90.5 e nao 90,5)"},
      {{"--grafic", "curva.svg"}, "argumento desconhecido: \"--grafic\" (quis dizer --grafico?)"},
      {{"--fixar", "3=7", "--fixar", "3=2"}, "a mina 3 foi fixada duas vezes (--fixar 3=7 e 3=2)"},
      {{"--planilha"}, "--planilha pede um arquivo CSV, ou dois (producao e VPL)"},
      {{"--planilha", "a.csv", "--minas", "3"},
       "--planilha da o tamanho das tabelas; nao use --minas nem --opcoes"},
      {{"--planilha", "a.csv", "--planilha", "b.csv"},
       "a opcao --planilha foi dada mais de uma vez"},
      {{"--planilha", "a.csv", "b.csv", "c.csv"}, "argumento desconhecido: \"c.csv\""},
      {{"--aba", "Plan1"}, "--aba escolhe a aba da planilha de --planilha, que nao foi dada"},
      {{"--planilha", "a.xlsx", "--aba"}, "--aba pede o nome de uma aba"},
      {{"--planilha", "a.xlsx", "--aba", "A", "--aba", "B"},
       "a opcao --aba foi dada mais de uma vez"},
  };
  // With no table in the directory, a program that opened its files before checking the arguments
  // would complain of a missing file instead, and the comparison would fail.
  const std::string empty_directory = make_temporary_directory();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ProgramResult run = run_exact(c.arguments, empty_directory);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "lavra-exato: " + c.error + ".\n" + usage);
    // Nothing may reach standard output, so a script that redirects it does not take an error for
    // a report.
    EXPECT_EQ(run.output, "");
  }
}

TEST(ExactProgram, HelpListsEveryOptionAndVersionNamesTheRelease) {
  // Help and version must work without any table, so they too run where there is none.
  const std::string empty_directory = make_temporary_directory();
  const ProgramResult help = run_exact({"--help"}, empty_directory);
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.output.rfind("lavra-exato: ", 0), 0u);
  EXPECT_NE(help.output.find("\nUso: lavra-exato [--minas N]"), std::string::npos);
  for (const char* option :
       {"--minas N", "--opcoes M", "--melhores K", "--plano O1 ... ON", "--meta T", "--falta A",
        "--excesso B", "--fixar MINA=OPCAO", "--excluir MINA=OPCAO", "--limite-tempo S", "--csv",
        "--help", "--version", "--planilha PLANILHA.csv", "--aba NOME"}) {
    // The line break and two blanks before the name, and the blank after it, require an entry of
    // its own in the list. A mention of the option inside another entry's text does not count.
    EXPECT_NE(help.output.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }

  const ProgramResult version = run_exact({"--version"}, empty_directory);
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.output, std::string("lavra-exato ") + LAVRA_VERSION + "\n");
  // The release must be three numbers joined by dots, with no prefix or suffix. The line above
  // compares the output with the same macro, so it would accept a malformed version.
  EXPECT_TRUE(std::regex_match(LAVRA_VERSION, std::regex(R"(\d+\.\d+\.\d+)")));
}

}  // namespace

namespace {

// A target past every plan's production, above the largest or below the smallest that the plans
// allowed reach, gets a notice on standard error; one that a plan reaches, the default target
// and the report itself do not change.
TEST(ExactProgram, ATargetNoPlanReachesGetsANotice) {
  // Mine 1 yields 1 or 4, mine 2 yields 2 or 3.5: the plans reach 3 to 7.5.
  const std::string directory = directory_with("1 4\n2 3.5\n", "5 6\n7 8\n");
  const std::vector<std::string> size = {"--minas", "2", "--opcoes", "2"};
  // The opening words shared by both notices, for a target too high and for one too low, despite
  // the variable's name.
  const std::string above = "lavra-exato: aviso: a meta de ";
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  // The limits are sums over the mines: 4 + 3.5 = 7.5 at most and 1 + 2 = 3 at least, and a target
  // equal to either draws no notice. Only the range counts: 5.5 is silent although the plans
  // produce 3, 4.5, 6 or 7.5. Holding mine 1 to option 0 lowers the top to 1 + 3.5 = 4.5, and
  // excluding option 0 of mine 2 raises the bottom to the same 4.5.
  const Case cases[] = {
      {{"--meta", "7.5"}, ""},
      {{"--meta", "7.6"},
       above + "7.6 passa da maior producao de um plano, 7.5; todo plano fica "
               "abaixo dela.\n"},
      {{"--meta", "500"},
       above + "500 passa da maior producao de um plano, 7.5; todo plano fica "
               "abaixo dela.\n"},
      {{"--meta", "3"}, ""},
      {{"--meta", "2.9"},
       above + "2.9 fica abaixo da menor producao de um plano, 3; todo plano "
               "passa dela.\n"},
      // With mine 1 held to its option 0, the plans reach 3 to 4.5 only.
      {{"--meta", "5.5"}, ""},
      {{"--fixar", "1=0", "--meta", "5.5"},
       above + "5.5 passa da maior producao de um plano, 4.5; todo plano fica abaixo dela.\n"},
      {{"--excluir", "2=0", "--meta", "4"},
       above + "4 fica abaixo da menor producao de um plano, 4.5; todo plano passa dela.\n"},
      // lavra's 90 is no target the planner chose here.
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ProgramResult run = run_exact(joined(size, c.arguments), directory);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, c.errors);
    // The notice does not stop the run: the search is still made and the full report printed, with
    // status 0.
    EXPECT_NE(run.output.find("OPCAO OTIMA EM CADA MINA"), std::string::npos) << run.output;
  }
  // A CSV on standard output stays as it is without the notice.
  const ProgramResult csv = run_exact(joined(size, {"--csv", "--meta", "500"}), directory);
  // The same CSV with a target that a plan reaches, as the reference for an output without the
  // notice.
  const ProgramResult csv_reached = run_exact(joined(size, {"--csv", "--meta", "7.5"}), directory);
  EXPECT_EQ(csv.errors.rfind(above + "500 passa", 0), 0u) << csv.errors;
  EXPECT_EQ(csv.output.find("aviso"), std::string::npos);
  // Only the header rows are compared, because the penalty and fo in the rows below change with
  // the target.
  EXPECT_EQ(split_lines(csv.output)[0], split_lines(csv_reached.output)[0]);
}

}  // namespace
