// lavra-exato's --aritmetica: the optimum proven in the exact arithmetic, in lavra's float
// arithmetic, or in both, each named in the report, with the exit status of what was proven.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <regex>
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

// A CSV of a run, by its header's names: one map a row.
std::vector<std::map<std::string, std::string>> csv_rows(const std::string& output,
                                                         char separator) {
  const std::vector<std::string> lines = split_lines(output);
  std::vector<std::map<std::string, std::string>> rows;
  if (lines.empty()) {
    return rows;
  }
  const std::vector<std::string> names = split_on(lines[0], separator);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> cells = split_on(lines[k], separator);
    EXPECT_EQ(cells.size(), names.size()) << lines[k];
    std::map<std::string, std::string> row;
    for (std::size_t c = 0; c < names.size() && c < cells.size(); ++c) {
      row[names[c]] = cells[c];
    }
    rows.push_back(row);
  }
  return rows;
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
        "Na aritmetica exata das mesmas tabelas, o otimo e o mesmo plano ",
        "fo otimo na aritmetica exata =111.499993 "},
       {}},
      // With float, the report is every earlier release's; without the option, both.
      {{"--aritmetica", "float"},
       {"fo otimo =111.499985 "},
       {"fo otimo na aritmetica exata =111.499993 "}},
      {{}, {"fo otimo =111.499985 ", "fo otimo na aritmetica exata =111.499993 "}, {}},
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
  EXPECT_NE(run.output.find("Na aritmetica exata das mesmas tabelas, o otimo e outro plano: "),
            std::string::npos)
      << run.output;
}

TEST(ArithmeticProgram, AStopBeforeAnyProofEndsWithStatusTwo) {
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
}

// Mines like the example's (productions in tenths rising with the option, NPVs in
// hundredths a concave function of it), from a fixed sequence: at 1000 mines a table whose
// float proof is out of reach and whose exact one takes a fraction of a second.
std::string planner_table(int n, int m, bool npv) {
  std::uint64_t state = 12345;
  auto next = [&state]() {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  std::string text;
  char cell[32];
  for (int i = 0; i < n; ++i) {
    double total = 0.0;
    const double peak = 8.0 + 19.0 * next();
    const double start = -(2.0 + 7.0 * next());
    std::vector<double> production = {0.0};
    for (int k = 1; k < m; ++k) {
      total += 1.4 * 90.0 / 7.0 / (m - 1) * (0.5 + next());
      production.push_back(static_cast<double>(static_cast<int>(10.0 * total)) / 10.0);
    }
    const double peak_at = production.back() * (0.6 + 0.5 * next());
    const double c = (peak - start) / (peak_at * peak_at);
    for (int k = 0; k < m; ++k) {
      const double x = production[static_cast<std::size_t>(k)];
      const double v = start + 2.0 * c * peak_at * x - c * x * x;
      std::snprintf(cell, sizeof cell, npv ? "%.2f" : "%.1f", npv ? v : x);
      text += (k > 0 ? " " : "") + std::string(cell);
    }
    text += "\n";
  }
  return text;
}

TEST(ArithmeticProgram, BothArithmeticsWithTheFloatProofOutOfReachShowTheExactOneFirst) {
  const ProgramResult run = run_exact(
      {"--minas", "1000", "--meta", "12857", "--aritmetica", "ambas", "--limite-tempo", "8"},
      directory_with(planner_table(1000, 16, false), planner_table(1000, 16, true)));
  EXPECT_EQ(run.exit_status, 3) << run.output << run.errors;
  EXPECT_EQ(split_lines(run.output)[1],
            "OPCAO OTIMA EM CADA MINA (busca exaustiva, aritmetica exata)")
      << run.output;
  EXPECT_NE(run.output.find("O otimo na aritmetica float do lavra nao foi comprovado no tempo "
                            "dado; o arredondamento float pode por o fo de um plano ate "),
            std::string::npos)
      << run.output;
  // The float search's best plan and bound, beside the exact optimum it cannot be far above.
  std::smatch met;
  ASSERT_TRUE(std::regex_search(
      run.output, met,
      std::regex("Melhor fo float achado ate a parada =([0-9.]+); limite superior comprovado = "
                 "([0-9.]+) \n")))
      << run.output;
  std::smatch exact;
  ASSERT_TRUE(
      std::regex_search(run.output, exact, std::regex("fo otimo na aritmetica exata =([0-9.]+) ")));
  std::smatch room;
  ASSERT_TRUE(std::regex_search(run.output, room,
                                std::regex("o fo de um plano ate ([0-9.e+]+) acima do seu valor")));
  EXPECT_LE(std::stod(met[1]), std::stod(met[2]));
  EXPECT_GE(std::stod(met[2]), std::stod(exact[1]) - 1.0);
  // The exact optimum confines the float one to its room above it, whatever the float search's
  // own bound (the printed figures are rounded to their last digit).
  EXPECT_LE(std::stod(met[2]), std::stod(exact[1]) + std::stod(room[1]) * 1.0001 + 1e-6);
  EXPECT_NE(run.errors.find("o otimo na aritmetica exata esta comprovado; o da aritmetica float "
                            "nao."),
            std::string::npos)
      << run.errors;
}

// Every option twice over: each plan ties with 2^40 others, which stalls the float search's
// bound, while the exact optimum and the float room confine the float optimum closely.
std::string each_option_twice(const std::string& table) {
  std::string text;
  for (const std::string& row : split_lines(table)) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t space = row.find(' ');; space = row.find(' ', start)) {
      cells.push_back(row.substr(start, space - start));
      if (space == std::string::npos) {
        break;
      }
      start = space + 1;
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
      text += (k > 0 ? " " : "") + cells[k] + " " + cells[k];
    }
    text += "\n";
  }
  return text;
}

TEST(ArithmeticProgram, TheExactOptimumConfinesTheFloatOneToItsRoom) {
  const ProgramResult run =
      run_exact({"--minas", "40", "--meta", "514", "--limite-tempo", "3"},
                directory_with(each_option_twice(planner_table(40, 8, false)),
                               each_option_twice(planner_table(40, 8, true))));
  ASSERT_EQ(run.exit_status, 3) << run.output << run.errors;
  std::smatch exact;
  std::smatch room;
  std::smatch met;
  ASSERT_TRUE(std::regex_search(run.output, exact,
                                std::regex("fo otimo na aritmetica exata =(-?[0-9.]+) ")))
      << run.output;
  ASSERT_TRUE(std::regex_search(
      run.output, room, std::regex("o fo de um plano ate ([0-9.e+-]+) acima do seu valor")));
  ASSERT_TRUE(std::regex_search(
      run.output, met,
      std::regex("Melhor fo float achado ate a parada =([0-9.]+); limite superior comprovado = "
                 "([0-9.]+) \n")));
  EXPECT_LE(std::stod(met[2]), std::stod(exact[1]) + std::stod(room[1]) * 1.0001 + 1e-6)
      << run.output;
  EXPECT_GE(std::stod(met[2]), std::stod(met[1]));
}

// NPVs from 1e-30 to 1e30 in one table need more than 128 bits for exact sums: the exact
// arithmetic says so and refuses, and the default report stays in the float arithmetic.
TEST(ArithmeticProgram, TablesTooWideForExactSumsGetTheFloatReportOrARefusal) {
  const std::string production = "10 20\n30 40\n";
  const std::string npv = "1e-30 1e30\n2 3\n";
  const std::string directory = directory_with(production, npv);
  const ProgramResult both = run_exact({"--minas", "2", "--opcoes", "2"}, directory);
  EXPECT_EQ(both.exit_status, 0) << both.errors;
  EXPECT_NE(both.errors.find("aritmetica exata: os VPL vao de digitos binarios finos demais"),
            std::string::npos)
      << both.errors;
  EXPECT_NE(both.errors.find("aviso: o relatorio fica so na aritmetica float"), std::string::npos)
      << both.errors;
  EXPECT_TRUE(has_line(both.output, "OPCAO OTIMA EM CADA MINA (busca exaustiva)")) << both.output;
  EXPECT_EQ(both.output.find("aritmetica exata"), std::string::npos) << both.output;

  const ProgramResult exact =
      run_exact({"--minas", "2", "--opcoes", "2", "--aritmetica", "exata"}, directory);
  EXPECT_EQ(exact.exit_status, 1);
  EXPECT_EQ(exact.output, "");
  EXPECT_NE(exact.errors.find("aritmetica exata: os VPL"), std::string::npos) << exact.errors;
}

// --melhores and --plano in the exact arithmetic on the small table, whose every plan is valued
// by hand in small_exact_table.h (whole numbers: both arithmetics agree): the exact ties 1 0 and
// 2 0 listed in lexicographic order, and the plans above a given one counted, alone and beside a
// float report proven in its time.
TEST(ArithmeticProgram, BestPlansAndPlanChecksInTheExactArithmetic) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> lines;  // each must be in the report
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases = {
      {{"--aritmetica", "exata", "--melhores", "3"},
       {"OS 3 MELHORES PLANOS NA ARITMETICA EXATA DE 9 (opcoes da mina 1 a mina 2)",
        "1) 1 0 | valor exato =35.000000 | fo float =35.000000 | producao 85.000000 | VPL "
        "50.000000 ",
        "2) 2 0 | valor exato =35.000000 | fo float =35.000000 | producao 90.000000 | VPL "
        "35.000000 ",
        "3) 1 1 | valor exato =30.000000 | fo float =30.000000 | producao 90.000000 | VPL "
        "30.000000 "},
       {}},
      {{"--aritmetica", "exata", "--plano", "0", "2"},
       {"PLANO DADO", "Valor exato do plano dado =15.000000 ", "Valor exato otimo =35.000000 ",
        "Diferenca exata para o otimo = 20.000000 (57.14 %) ",
        "Planos melhores que o dado na aritmetica exata = 3 de 9 "},
       {}},
      {{"--aritmetica", "exata", "--plano", "2", "0"},
       {"Planos melhores que o dado na aritmetica exata = 0 de 9 "},
       {}},
      {{"--aritmetica", "exata", "--plano", "2", "2"},
       {"Planos melhores que o dado na aritmetica exata = 8 de 9 "},
       {}},
      // Both, the float proof reached: the float report of every earlier release.
      {{"--melhores", "3"},
       {"OS 3 MELHORES PLANOS DE 9 (opcoes da mina 1 a mina 2)"},
       {"OS 3 MELHORES PLANOS NA ARITMETICA EXATA DE 9 (opcoes da mina 1 a mina 2)"}},
      {{"--plano", "0", "2"},
       {"Planos melhores que o dado = 3 de 9 "},
       {"Planos melhores que o dado na aritmetica exata = 3 de 9 "}},
  };
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  for (const Case& c : cases) {
    const ProgramResult run = run_exact(joined(SMALL, c.arguments), directory);
    EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(has_line(run.output, line)) << line << "\n" << run.output;
    }
    for (const std::string& line : c.absent) {
      EXPECT_FALSE(has_line(run.output, line)) << line << "\n" << run.output;
    }
  }
  // The exact check's CSV: the figures of its report (given plan 15, optimum 1 0 of 35, 3 plans
  // above), each row ending in its exact figures, named as the exact arithmetic's.
  const ProgramResult csv =
      run_exact(joined(SMALL, {"--aritmetica", "exata", "--plano", "0", "2", "--csv"}), directory);
  EXPECT_EQ(csv.exit_status, 0) << csv.errors;
  const auto checked = csv_rows(csv.output, ',');
  ASSERT_EQ(checked.size(), 2u) << csv.output;
  const std::map<std::string, std::string> given = {{"plano", "dado"},
                                                    {"diferenca", "20.000000"},
                                                    {"diferenca_percentual", "57.142857"},
                                                    {"planos_melhores", "3"},
                                                    {"planos_melhores_no_maximo", "3"},
                                                    {"mina_1", "0"},
                                                    {"mina_2", "2"},
                                                    {"aritmetica", "exata"},
                                                    {"otimo_comprovado", "sim"},
                                                    {"contagem_comprovada", "sim"},
                                                    {"limite_superior", ""},
                                                    {"fo_exato", "15.000000"},
                                                    {"vpl_exato", "15.000000"}};
  const std::map<std::string, std::string> optimum = {{"plano", "otimo"},
                                                      {"diferenca", "0.000000"},
                                                      {"planos_melhores", "0"},
                                                      {"mina_1", "1"},
                                                      {"mina_2", "0"},
                                                      {"aritmetica", "exata"},
                                                      {"otimo_comprovado", "sim"},
                                                      {"fo_exato", "35.000000"},
                                                      {"penalidade_exata", "15.000000"}};
  for (const auto& [column, value] : given) {
    EXPECT_EQ(checked[0].at(column), value) << column;
  }
  for (const auto& [column, value] : optimum) {
    EXPECT_EQ(checked[1].at(column), value) << column;
  }
}

// Where float rounding puts another plan first, the exact arithmetic's first plan is the exact
// optimum that the report of the optimum in both arithmetics names beside the float one.
TEST(ArithmeticProgram, TheExactBestPlanIsTheExactOptimumWhereTheFloatOneDiffers) {
  const std::string production = rows({{"766.283447", "865.510742", "886.359253"},
                                       {"777.631897", "695.74762", "951.332336"},
                                       {"945.283081", "577.159851", "894.654114"}});
  const std::string npv = rows({{"1252.86523", "1501.7915", "1606.74084"},
                                {"1658.56653", "1318.07458", "1655.87573"},
                                {"1155.9696", "1983.32776", "1824.08972"}});
  const std::string directory = directory_with(production, npv);
  const std::vector<std::string> problem = {
      "--minas", "3", "--opcoes", "3", "--meta", "2497.57104", "--falta", "3", "--excesso", "1.5"};
  const ProgramResult both = run_exact(problem, directory);
  std::smatch named;
  ASSERT_TRUE(std::regex_search(both.output, named,
                                std::regex("o otimo e outro plano: ([0-9 ]+) \\(fo float")))
      << both.output;
  const ProgramResult exact =
      run_exact(joined(problem, {"--aritmetica", "exata", "--melhores", "2"}), directory);
  EXPECT_EQ(exact.exit_status, 0) << exact.errors;
  EXPECT_NE(exact.output.find("\n1) " + std::string(named[1]) + " | valor exato ="),
            std::string::npos)
      << exact.output;
  // The CSV of the exact list has the console's plans in its order, each with its float figures
  // and its exact ones, named as the exact arithmetic's.
  const ProgramResult csv =
      run_exact(joined(problem, {"--aritmetica", "exata", "--melhores", "2", "--csv"}), directory);
  EXPECT_EQ(csv.exit_status, 0) << csv.errors;
  const auto listed = csv_rows(csv.output, ',');
  ASSERT_EQ(listed.size(), 2u) << csv.output;
  std::smatch line;
  for (std::size_t r = 0; r < listed.size(); ++r) {
    const auto& row = listed[r];
    const std::string plan = row.at("mina_1") + " " + row.at("mina_2") + " " + row.at("mina_3");
    ASSERT_TRUE(std::regex_search(
        exact.output, line,
        std::regex("\n" + std::to_string(r + 1) + "\\) " + plan +
                   " \\| valor exato =([0-9.]+) \\| fo float =([0-9.]+) \\| producao ([0-9.]+)")))
        << plan << "\n"
        << exact.output;
    EXPECT_EQ(row.at("posicao"), std::to_string(r + 1));
    EXPECT_EQ(row.at("fo_exato"), std::string(line[1]));
    EXPECT_EQ(row.at("fo"), std::string(line[2]));
    EXPECT_EQ(row.at("producao"), std::string(line[3]));
    EXPECT_EQ(row.at("aritmetica"), "exata");
    EXPECT_EQ(row.at("lista_comprovada"), "sim");
    EXPECT_EQ(row.at("limite_superior"), "");
    // The exact figures hold together: the value is the NPV less the penalty.
    EXPECT_NEAR(std::stod(row.at("fo_exato")),
                std::stod(row.at("vpl_exato")) - std::stod(row.at("penalidade_exata")), 2e-6);
  }
  EXPECT_EQ(listed[0].at("mina_1") + " " + listed[0].at("mina_2") + " " + listed[0].at("mina_3"),
            std::string(named[1]));
  const ProgramResult floats =
      run_exact(joined(problem, {"--aritmetica", "float", "--melhores", "1"}), directory);
  EXPECT_EQ(floats.output.find("\n1) " + std::string(named[1]) + " | fo ="), std::string::npos)
      << floats.output;
  // The exact optimum checked: no plan beats it exactly, though one beats it in float.
  std::vector<std::string> check = joined(problem, {"--aritmetica", "exata", "--plano"});
  for (const char option : std::string(named[1])) {
    if (option != ' ') {
      check.push_back(std::string(1, option));
    }
  }
  const ProgramResult checked = run_exact(check, directory);
  EXPECT_TRUE(has_line(checked.output, "Planos melhores que o dado na aritmetica exata = 0 de 27 "))
      << checked.output;
}

// Stopped before they start, the exact arithmetic's list and check say that what they print are
// bounds, each holding on the small table (no plan above 35; 4 plans beat 0 0, fo 10, of which
// the optimum's search met at least its own), with
// status 2 alone and beside the float search.
TEST(ArithmeticProgram, StoppedExactBestPlansAndChecksAreStatedAsBounds) {
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  for (const std::vector<std::string>& arithmetic :
       {std::vector<std::string>{"--aritmetica", "exata"}, std::vector<std::string>{}}) {
    const ProgramResult best = run_exact(
        joined(joined(SMALL, arithmetic), {"--melhores", "2", "--limite-tempo", "0"}), directory);
    EXPECT_EQ(best.exit_status, 2) << best.output;
    EXPECT_NE(best.output.find("ACHADOS ATE A PARADA NA ARITMETICA EXATA"), std::string::npos)
        << best.output;
    std::smatch outside;
    ASSERT_TRUE(std::regex_search(
        best.output, outside,
        std::regex("\nLimite superior comprovado para o valor exato de todo plano nao listado = "
                   "([0-9.-]+) \n")))
        << best.output;
    EXPECT_GE(std::stod(outside[1]), 35.0);
    if (!arithmetic.empty()) {
      // The CSV of the stopped exact list says so in every row, with the same bound.
      const ProgramResult csv = run_exact(
          joined(joined(SMALL, arithmetic), {"--melhores", "2", "--limite-tempo", "0", "--csv"}),
          directory);
      EXPECT_EQ(csv.exit_status, 2) << csv.errors;
      const auto held = csv_rows(csv.output, ',');
      ASSERT_LE(held.size(), 2u) << csv.output;
      ASSERT_FALSE(split_lines(csv.output).empty());
      EXPECT_EQ(split_lines(csv.output)[0].rfind("posicao,fo,", 0), 0u) << csv.output;
      for (const auto& row : held) {
        EXPECT_EQ(row.at("lista_comprovada"), "nao");
        EXPECT_EQ(std::stod(row.at("limite_superior")), std::stod(outside[1]));
      }
    }
    const ProgramResult check = run_exact(
        joined(joined(SMALL, arithmetic), {"--plano", "0", "0", "--limite-tempo", "0"}), directory);
    EXPECT_EQ(check.exit_status, 2) << check.output;
    std::smatch gap;
    ASSERT_TRUE(std::regex_search(
        check.output, gap,
        std::regex("limite superior comprovado para o otimo = ([0-9.-]+) \nDiferenca exata para o "
                   "otimo: entre ([0-9.-]+) e ([0-9.-]+) ")))
        << check.output;
    EXPECT_GE(std::stod(gap[1]), 35.0);
    EXPECT_LE(std::stod(gap[2]), 25.0);
    EXPECT_GE(std::stod(gap[3]), 25.0);
    std::smatch better;
    ASSERT_TRUE(std::regex_search(
        check.output, better,
        std::regex("na aritmetica exata = pelo menos ([0-9]+) de 9 \\(contagem interrompida")))
        << check.output;
    // The optimum's search met at least its own plan, 1 0, above the given one.
    EXPECT_GE(std::stoi(better[1]), 1);
    EXPECT_LE(std::stoi(better[1]), 4);
    if (!arithmetic.empty()) {
      // Its CSV gives the same bounds: the gap from the given plan's 10 never below 0, the
      // optimum's bound, and the count's ends about the 4 plans above it.
      const ProgramResult csv = run_exact(
          joined(joined(SMALL, arithmetic), {"--plano", "0", "0", "--limite-tempo", "0", "--csv"}),
          directory);
      EXPECT_EQ(csv.exit_status, 2) << csv.errors;
      const auto rows = csv_rows(csv.output, ',');
      ASSERT_EQ(rows.size(), 2u) << csv.output;
      const auto& given = rows[0];
      EXPECT_EQ(given.at("otimo_comprovado"), "nao");
      EXPECT_EQ(given.at("contagem_comprovada"), "nao");
      EXPECT_EQ(std::stod(given.at("limite_superior")), std::stod(gap[1]));
      EXPECT_GE(std::stod(given.at("diferenca")), 0.0);
      EXPECT_LE(std::stod(given.at("diferenca")), 25.0);
      EXPECT_LE(std::stoi(given.at("planos_melhores")), 4);
      if (!given.at("planos_melhores_no_maximo").empty()) {
        EXPECT_GE(std::stoi(given.at("planos_melhores_no_maximo")), 4);
      }
      EXPECT_EQ(rows[1].at("plano"), "otimo");
    }
  }
}

// A 1000-mine table whose float proof is out of reach: a check of a plan near the optimum is
// proven in the exact arithmetic and printed first, the float search's holdings as bounds, and
// the status says one arithmetic is proven.
TEST(ArithmeticProgram, AtPlannerScaleTheExactCheckComesFirst) {
  const std::string directory =
      directory_with(planner_table(1000, 16, false), planner_table(1000, 16, true));
  const std::vector<std::string> problem = {"--minas", "1000", "--meta", "12857"};
  const ProgramResult optimum = run_exact(joined(problem, {"--aritmetica", "exata"}), directory);
  std::vector<std::string> check = joined(problem, {"--limite-tempo", "4", "--plano"});
  for (const std::string& line : split_lines(optimum.output)) {
    if (line.rfind("Mina ", 0) == 0 && line.find('=') != std::string::npos) {
      check.push_back(line.substr(line.find('=') + 1, line.size() - line.find('=') - 2));
    }
  }
  ASSERT_EQ(check.size(), problem.size() + 3 + 1000) << optimum.output;
  const ProgramResult run = run_exact(check, directory);
  EXPECT_EQ(run.exit_status, 3) << run.output << run.errors;
  EXPECT_TRUE(has_line(run.output,
                       "Planos melhores que o dado na aritmetica exata = 0 de 16^1000 "
                       "(cerca de 1.3e+1204) "))
      << run.output;
  EXPECT_TRUE(has_line(run.output, "Diferenca exata para o otimo = 0.000000 (0.00 %) "));
  EXPECT_NE(run.output.find("O resultado na aritmetica float do lavra nao foi comprovado no tempo "
                            "dado"),
            std::string::npos);
  EXPECT_NE(run.errors.find("o resultado na aritmetica exata esta comprovado; o da aritmetica "
                            "float nao."),
            std::string::npos)
      << run.errors;
  // Stopped at once, the search holds only its first plan, below the given optimum: the gap still
  // starts at 0, since the optimum is at least the given plan's own value, on the console and in
  // the CSV alike.
  std::vector<std::string> at_once = check;
  at_once[problem.size() + 1] = "0";
  at_once.insert(at_once.begin(), {"--aritmetica", "exata"});
  const ProgramResult stopped = run_exact(at_once, directory);
  EXPECT_EQ(stopped.exit_status, 2) << stopped.errors;
  std::smatch range;
  ASSERT_TRUE(std::regex_search(
      stopped.output, range,
      std::regex("\nDiferenca exata para o otimo: entre ([0-9.-]+) e ([0-9.-]+) \\(otimo nao")))
      << stopped.output;
  EXPECT_EQ(std::string(range[1]), "0.000000");
  EXPECT_GT(std::stod(range[2]), 0.0);
  at_once.push_back("--csv");
  const auto rows = csv_rows(run_exact(at_once, directory).output, ',');
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("diferenca"), "0.000000");
  EXPECT_EQ(rows[0].at("otimo_comprovado"), "nao");
  EXPECT_LT(std::stod(rows[1].at("fo_exato")), std::stod(rows[0].at("fo_exato")));
  // The first mine at its first option, far below the optimum: the optimum is proven, the count
  // of the plans above that plan stops as a lower bound, and the status says part was proven.
  std::vector<std::string> ordinary = check;
  ordinary[problem.size() + 1] = "2";
  ordinary[problem.size() + 3] = "0";
  ordinary.insert(ordinary.begin(), {"--aritmetica", "exata"});
  const ProgramResult counted = run_exact(ordinary, directory);
  EXPECT_EQ(counted.exit_status, 3) << counted.output << counted.errors;
  EXPECT_NE(counted.output.find("(contagem interrompida: e um limite inferior)"), std::string::npos)
      << counted.output;
  EXPECT_NE(counted.errors.find("o otimo na aritmetica exata esta comprovado; a contagem dos "
                                "planos melhores nao."),
            std::string::npos)
      << counted.errors;
}

TEST(ArithmeticProgram, AnUnknownArithmeticOrAViewItDoesNotAnswerIsRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--aritmetica", "dupla"},
      {"--aritmetica"},
      {"--aritmetica", "exata", "--melhores", "3", "--grafico", "g.svg"},
      {"--aritmetica", "exata", "--plano", "1", "2", "3", "4", "5", "6", "7", "--relatorio",
       "r.html"},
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

namespace {

// The number after `label` in the console report, as it prints it.
std::string figure_after(const std::string& output, const std::string& label) {
  const std::size_t at = output.find(label);
  if (at == std::string::npos) {
    return "<no " + label + ">";
  }
  const std::size_t start = at + label.size();
  return output.substr(start, output.find(' ', start) - start);
}

// The CSV takes the console's course and has a row for each arithmetic searched, the console's
// first result first, each naming its arithmetic; its figures are the console report's.
TEST(ArithmeticProgram, TheCsvHasARowForEachArithmeticSearchedTheFirstResultFirst) {
  struct Case {
    std::vector<std::string> arguments;
    char separator;
    std::vector<std::string> arithmetics;  // of the rows, in order
  };
  const Case cases[] = {
      {{"--csv"}, ',', {"float", "exata"}},
      {{"--csv-br"}, ';', {"float", "exata"}},
      {{"--csv", "--aritmetica", "exata"}, ',', {"exata"}},
      {{"--csv", "--aritmetica", "float"}, ',', {"float"}},
  };
  const ProgramResult console = run_exact({}, example_directory());
  ASSERT_EQ(console.exit_status, 0);
  const std::string float_fo = figure_after(console.output, "fo otimo =");
  const std::string exact_fo = figure_after(console.output, "fo otimo na aritmetica exata =");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ProgramResult run = run_exact(c.arguments, example_directory());
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    const auto rows = csv_rows(run.output, c.separator);
    ASSERT_EQ(rows.size(), c.arithmetics.size()) << run.output;
    const bool exact_searched = c.arithmetics.size() == 2 || c.arithmetics[0] == "exata";
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const auto& row = rows[k];
      EXPECT_EQ(row.at("aritmetica"), c.arithmetics[k]);
      EXPECT_EQ(row.at("otimo_comprovado"), "sim");
      EXPECT_EQ(row.at("contagem_comprovada"), "sim");
      EXPECT_EQ(row.at("limite_superior"), "");
      EXPECT_EQ(row.at("planos_com_esse_valor"), "1");
      EXPECT_EQ(row.at("mina_1"), "10");
      // The plan's float fo in either row; the exact figures in the exact row alone.
      std::string fo = row.at("fo");
      std::string exact = row.at("fo_exato");
      if (c.separator == ';') {
        std::replace(fo.begin(), fo.end(), ',', '.');
        std::replace(exact.begin(), exact.end(), ',', '.');
      }
      EXPECT_EQ(fo, float_fo);
      EXPECT_EQ(exact, c.arithmetics[k] == "exata" ? exact_fo : "");
      EXPECT_EQ(row.at("folga_float").empty(), !exact_searched);
    }
  }
}

// At 1000 mines the CSV run ends by its limit with the exact optimum proven and first, and the
// float search's best and bound in a row after it, its bound within the room of the exact one.
TEST(ArithmeticProgram, TheCsvOfATableOutOfTheFloatProofsReachShowsTheExactOneFirst) {
  const ProgramResult run =
      run_exact({"--minas", "1000", "--meta", "12857", "--limite-tempo", "3", "--csv"},
                directory_with(planner_table(1000, 16, false), planner_table(1000, 16, true)));
  EXPECT_EQ(run.exit_status, 3) << run.errors;
  const auto rows = csv_rows(run.output, ',');
  ASSERT_EQ(rows.size(), 2u) << run.output;
  const auto& exact = rows[0];
  const auto& met = rows[1];
  EXPECT_EQ(exact.at("aritmetica"), "exata");
  EXPECT_EQ(exact.at("otimo_comprovado"), "sim");
  EXPECT_EQ(met.at("aritmetica"), "float");
  EXPECT_EQ(met.at("otimo_comprovado"), "nao");
  const double value = std::stod(exact.at("fo_exato"));
  const double room = std::stod(exact.at("folga_float"));
  const double bound = std::stod(met.at("limite_superior"));
  EXPECT_GE(bound, std::stod(met.at("fo")));
  EXPECT_LE(bound, value + room * 1.0001 + 1e-6);
  // The exact plan's float fo is within the room below its exact value.
  EXPECT_LE(std::fabs(std::stod(exact.at("fo")) - value), room * 1.0001 + 1e-6);
}

// The page, the chart and the CSV of a run whose float proof stops show the exact optimum first,
// named, with its plan's float fo and the float room, and the float search's best. The float
// proof, stalled by its ties, is far beyond its share.
TEST(ArithmeticProgram, TheFilesOfAStoppedFloatProofShowTheExactOptimumFirst) {
  const std::string directory = directory_with(each_option_twice(planner_table(40, 8, false)),
                                               each_option_twice(planner_table(40, 8, true)));
  // Without a limit the float proof gets its share after the exact one, however long the exact
  // proof and the curve take on a loaded machine.
  const ProgramResult run = run_exact(
      {"--minas", "40", "--meta", "514", "--relatorio", "r.html", "--grafico", "g.svg", "--csv"},
      directory);
  ASSERT_EQ(run.exit_status, 3) << run.output << run.errors;
  const auto rows = csv_rows(run.output, ',');
  ASSERT_EQ(rows.size(), 2u) << run.output;
  ASSERT_EQ(rows[0].at("aritmetica"), "exata");
  ASSERT_EQ(rows[1].at("aritmetica"), "float");
  const std::string exact_fo = rows[0].at("fo_exato");
  const std::string plan_fo = rows[0].at("fo");
  // Ties by the trillion stall the float search's own bound; the exact optimum and the float
  // room confine the float optimum closely.
  EXPECT_LE(std::stod(rows[1].at("limite_superior")),
            std::stod(exact_fo) + std::stod(rows[0].at("folga_float")) * 1.0001 + 1e-6);
  const std::string html = read_file(directory + "/r.html");
  const std::string svg = read_file(directory + "/g.svg");
  const std::string expected_in_page[] = {
      "<h1>Plano \u00f3timo comprovado (aritm\u00e9tica exata)</h1>",
      "o \u00f3timo na aritm\u00e9tica float do lavra n\u00e3o foi comprovado. O plano abaixo "
      "\u00e9 o \u00f3timo comprovado na aritm\u00e9tica exata",
      "id=\"fo-otimo\">fo \u00f3timo na aritm\u00e9tica exata =" + exact_fo + "</p>",
      "<p id=\"aritmetica\" data-aritmetica=\"exata\">",
      "fo desse plano na aritm\u00e9tica float do lavra =" + plan_fo + ";",
      "melhor fo float achado =",
      "<span class=\"valor\">fo float =" + plan_fo + "</span>",
      "\u00f3timo na aritm\u00e9tica exata: fo =" + exact_fo,
  };
  for (const std::string& text : expected_in_page) {
    EXPECT_NE(html.find(text), std::string::npos) << text;
  }
  const std::string expected_in_chart[] = {
      "<path id=\"otimo\" data-aritmetica=\"exata\"",
      "\u00f3timo na aritm\u00e9tica exata: fo =" + exact_fo,
      "fo float =" + plan_fo + "; folga ",
  };
  for (const std::string& text : expected_in_chart) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
}

// The CSV and files of --melhores and --plano stay in the float arithmetic; without a limit its
// search still ends at its share of time, with what it held, where its ties put the proof far
// out of reach.
TEST(ArithmeticProgram, TheFloatOnlyFilesOfBestPlansAndChecksEndAtTheFloatShare) {
  const std::string directory = directory_with(each_option_twice(planner_table(40, 8, false)),
                                               each_option_twice(planner_table(40, 8, true)));
  struct Mode {
    std::vector<std::string> arguments;
    std::string header;
  };
  std::vector<std::string> check = {"--plano"};
  check.insert(check.end(), 40, "0");
  check.push_back("--csv");
  const Mode modes[] = {{{"--melhores", "3", "--csv"}, "posicao,fo,"}, {check, "plano,fo,"}};
  for (const Mode& mode : modes) {
    const ProgramResult run =
        run_program(LAVRA_EXATO_EXECUTABLE,
                    joined({"--minas", "40", "--meta", "514"}, mode.arguments), directory, {}, 90);
    ASSERT_FALSE(run.timed_out) << mode.header;
    EXPECT_EQ(run.exit_status, 2) << mode.header << run.errors;
    EXPECT_NE(run.errors.find("os resultados nao estao comprovados"), std::string::npos)
        << run.errors;
    EXPECT_EQ(run.output.rfind(mode.header, 0), 0u) << run.output;
  }
}

// --metas asked in the exact arithmetic: each target's row is the exact optimum that a run at that
// target alone gives, with status 0 and no word of a float curve too large.
TEST(ArithmeticProgram, TheTargetsInTheExactArithmeticAreEachTargetsExactOptimum) {
  const std::string directory = example_directory();
  const ProgramResult console =
      run_exact({"--aritmetica", "exata", "--metas", "80:100:5"}, directory);
  EXPECT_EQ(console.exit_status, 0) << console.errors;
  EXPECT_EQ(console.errors, "");
  EXPECT_TRUE(has_line(console.output,
                       "Cada otimo e o da aritmetica exata das mesmas tabelas (somadas sem "
                       "arredondamento), pedida com --aritmetica exata, com o fo float do seu "
                       "plano ao lado "))
      << console.output;
  const ProgramResult csv =
      run_exact({"--aritmetica", "exata", "--metas", "80:100:5", "--csv"}, directory);
  EXPECT_EQ(csv.exit_status, 0) << csv.errors;
  const auto rows = csv_rows(csv.output, ',');
  ASSERT_EQ(rows.size(), 5u) << csv.output;
  for (const auto& row : rows) {
    const std::string target = row.at("meta").substr(0, row.at("meta").find('.'));
    const auto alone = csv_rows(
        run_exact({"--aritmetica", "exata", "--meta", target, "--csv"}, directory).output, ',');
    ASSERT_EQ(alone.size(), 1u) << target;
    for (const char* column : {"fo_exato", "producao_exata", "vpl_exato", "penalidade_exata"}) {
      EXPECT_EQ(row.at(column), alone[0].at(column)) << target << " " << column;
    }
    EXPECT_EQ(row.at("fo_float"), alone[0].at("fo")) << target;
    for (int i = 1; i <= 7; ++i) {
      const std::string mine = "mina_" + std::to_string(i);
      EXPECT_EQ(row.at(mine), alone[0].at(mine)) << target << " " << mine;
    }
  }
  // The curve and the files of --metas stay in the float arithmetic.
  for (const std::vector<std::string>& refused :
       {std::vector<std::string>{"--aritmetica", "exata", "--fronteira"},
        std::vector<std::string>{"--aritmetica", "exata", "--metas", "80:90:5", "--relatorio",
                                 "r.html"}}) {
    const ProgramResult run = run_exact(refused, directory);
    EXPECT_EQ(run.exit_status, 1) << refused.back();
    EXPECT_NE(run.errors.find("--metas no relatorio e no CSV"), std::string::npos) << run.errors;
  }
}

}  // namespace
