// Runs the built lavra-exato for the curve, the optimum at each target and a plan read from a
// lavra report.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_runner.h"
#ifndef _WIN32
#include "tests/support/posix_process.h"
#endif
#include "tests/support/report_time.h"
#include "tests/support/small_exact_table.h"
#include "tests/support/table_folders.h"
#include "tests/support/xml_check.h"

namespace {

// The semicolon and decimal-comma form of a CSV text of numbers and names.
std::string with_decimal_commas(std::string text) {
  for (char& c : text) {
    c = c == ',' ? ';' : c == '.' ? ',' : c;
  }
  return text;
}

TEST(TradeOffProgram, HandCheckedCurveAndTargetsOnASmallTable) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;  // the whole output, the time as "?"
  };
  const Case cases[] = {
      {{"--fronteira", "--csv"},
       "producao,vpl,penalidade,fo,mina_1,mina_2\n"
       "80.000000,40.000000,30.000000,10.000000,0,0\n"
       "85.000000,50.000000,15.000000,35.000000,1,0\n"
       "90.000000,35.000000,0.000000,35.000000,2,0\n"
       "95.000000,25.000000,75.000000,-50.000000,1,2\n"
       "100.000000,10.000000,150.000000,-140.000000,2,2\n"},
      // At 90 the points of 85 and 90 tie: the smaller plan, 1 0, is the optimum, as the
      // exact search prints it; at 100 the points of 95 and 100 tie likewise.
      {{"--metas", "80:100:5"},
       "O PLANO OTIMO PARA CADA META (opcoes da mina 1 a mina 2)\n"
       "meta 80: fo =40.000000 | producao 80.000000 | VPL 40.000000 | penalidade 0.000000 | "
       "plano 0 0 | minas que mudam: - \n"
       "meta 85: fo =50.000000 | producao 85.000000 | VPL 50.000000 | penalidade 0.000000 | "
       "plano 1 0 | minas que mudam: 1 \n"
       "meta 90: fo =35.000000 | producao 85.000000 | VPL 50.000000 | penalidade 15.000000 | "
       "plano 1 0 | minas que mudam: nenhuma \n"
       "meta 95: fo =25.000000 | producao 95.000000 | VPL 25.000000 | penalidade 0.000000 | "
       "plano 1 2 | minas que mudam: 2 \n"
       "meta 100: fo =10.000000 | producao 95.000000 | VPL 25.000000 | penalidade 15.000000 | "
       "plano 1 2 | minas que mudam: nenhuma \n"
       "Tempo de execucao = ? \n"},
      // By hand: at 84 the point of 85 passes that of 80 (50 - 3 against 40 - 12), at 90 and
      // above 85 and 90 tie and the smaller plan stays, at 95 the point of 95 passes them. Every
      // line's fo is at the problem's target, 90, and says so.
      {{"--fronteira"},
       "CURVA DE PRODUCAO E VPL (o maior VPL de cada producao total)\n"
       "Pontos da curva = 5, producao de 80.000000 a 100.000000 \n"
       "PONTOS OTIMOS PARA ALGUMA META DE 80 A 100 (de 1 em 1)\n"
       "metas 80 a 83: producao 80.000000 | VPL 40.000000 | fo na meta de 90 =10.000000 | "
       "plano 0 0 \n"
       "metas 84 a 94: producao 85.000000 | VPL 50.000000 | fo na meta de 90 =35.000000 | "
       "plano 1 0 \n"
       "metas 95 a 100: producao 95.000000 | VPL 25.000000 | fo na meta de 90 =-50.000000 | "
       "plano 1 2 \n"
       "PONTOS PERTO DA META DE 90 (2 abaixo, 3 a partir dela)\n"
       "producao 80.000000 | VPL 40.000000 | fo =10.000000 | plano 0 0 \n"
       "producao 85.000000 | VPL 50.000000 | fo =35.000000 | plano 1 0 \n"
       "producao 90.000000 | VPL 35.000000 | fo =35.000000 | plano 2 0 \n"
       "producao 95.000000 | VPL 25.000000 | fo =-50.000000 | plano 1 2 \n"
       "producao 100.000000 | VPL 10.000000 | fo =-140.000000 | plano 2 2 \n"
       "Tempo de execucao = ? \n"},
      {{"--metas", "87.5:92.5:2.5", "--csv"},
       "meta,fo,producao,vpl,penalidade,minas_que_mudam,mina_1,mina_2\n"
       "87.500000,42.500000,85.000000,50.000000,7.500000,-,1,0\n"
       "90.000000,35.000000,85.000000,50.000000,15.000000,nenhuma,1,0\n"
       "92.500000,27.500000,85.000000,50.000000,22.500000,nenhuma,1,0\n"},
  };
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ProgramResult run = run_exact(joined(SMALL, c.arguments), directory);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(without_time(run.output), c.expected);
    std::vector<std::string> comma = c.arguments;
    if (comma.back() == "--csv") {
      comma.back() = "--csv-br";
      const ProgramResult br = run_exact(joined(SMALL, comma), directory);
      EXPECT_EQ(br.exit_status, 0);
      EXPECT_EQ(br.output, with_decimal_commas(c.expected));
    }
  }
}

// Targets near ten million, which "%g" printed as "9.99999e+06" or "1e+07" by the dozen, each
// print as their own number in every view; those "%g" printed exactly keep that text.
TEST(TradeOffProgram, TargetsNearTenMillionPrintApart) {
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  const ProgramResult run =
      run_exact(joined(SMALL, {"--metas", "9999982:10000002:1", "--meta", "9999992", "--grafico",
                               "g.svg", "--relatorio", "r.html"}),
                directory);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  std::vector<std::string> expected;
  for (long target = 9999982; target <= 10000002; ++target) {
    expected.push_back(target == 9999990    ? "9.99999e+06"
                       : target == 10000000 ? "1e+07"
                                            : std::to_string(target));
  }
  std::vector<std::string> labels;
  const std::regex label("^meta ([^:]+): ");
  for (const std::string& line : split_lines(run.output)) {
    std::smatch match;
    if (std::regex_search(line, match, label)) {
      labels.push_back(match[1]);
    }
  }
  EXPECT_EQ(labels, expected);
  EXPECT_EQ(split_lines(run.output).at(0),
            "Meta de producao 9999992; cada unidade abaixo dela custa 3, cada unidade acima 15 ");
  const std::string svg = read_file(directory + "/g.svg");
  EXPECT_NE(svg.find("; meta 9999992; "), std::string::npos);
  EXPECT_NE(svg.find("data-producao=\"9999992.000000\""), std::string::npos);
  const std::string html = read_file(directory + "/r.html");
  EXPECT_NE(html.find("<dd>9999992</dd>"), std::string::npos);
  for (const std::string& target : expected) {
    EXPECT_NE(html.find("<td>" + target + "</td>"), std::string::npos) << target;
  }
  const ProgramResult csv =
      run_exact(joined(SMALL, {"--metas", "9999991:9999993:1", "--csv"}), directory);
  ASSERT_EQ(csv.exit_status, 0) << csv.errors;
  const std::vector<std::string> rows = split_lines(csv.output);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].substr(0, rows[1].find(',')), "9999991.000000");
  EXPECT_EQ(rows[3].substr(0, rows[3].find(',')), "9999993.000000");
}

// Targets so far from 0 that a step of 1 or of 10 is lost in them: the curve's summary once
// wrote one target past its array of 21 (its last target printed as garbage) and --metas read
// past its targets and printed 10002 rows.
TEST(TradeOffProgram, TargetsFarFromZeroStayWithinTheirRangeAndCount) {
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  const ProgramResult summary =
      run_exact(joined(SMALL, {"--meta", "1e18", "--fronteira"}), directory);
  ASSERT_EQ(summary.exit_status, 0) << summary.errors;
  EXPECT_NE(summary.output.find("PONTOS OTIMOS PARA ALGUMA META DE 1e+18 A 1e+18 "),
            std::string::npos)
      << summary.output;

  const ProgramResult csv = run_exact(
      joined(SMALL, {"--metas", "1e18:1000000000000100000:10.00001", "--csv"}), directory);
  ASSERT_EQ(csv.exit_status, 0) << csv.errors;
  const std::vector<std::string> rows = split_lines(csv.output);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_LE(rows.size() - 1, 10000u);
  for (const std::string& row : {rows[1], rows.back()}) {
    const double target = std::stod(row.substr(0, row.find(',')));
    EXPECT_GE(target, static_cast<double>(1e18f)) << row;
    EXPECT_LE(target, static_cast<double>(static_cast<float>(1000000000000100000.0))) << row;
  }
}

// Every CSV output in its Portuguese form: the same text, semicolons between the columns and
// decimal commas.
TEST(TradeOffProgram, EachCsvHasASemicolonAndDecimalCommaForm) {
  const std::vector<std::vector<std::string>> outputs = {{},
                                                         {"--melhores", "4"},
                                                         {"--plano", "2", "2"},
                                                         {"--plano", "0", "1"},
                                                         {"--fronteira"},
                                                         {"--metas", "82.5:97.5:2.5"}};
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  for (const auto& arguments : outputs) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const ProgramResult point = run_exact(joined(joined(SMALL, arguments), {"--csv"}), directory);
    const ProgramResult comma =
        run_exact(joined(joined(SMALL, arguments), {"--csv-br"}), directory);
    EXPECT_EQ(point.exit_status, 0);
    EXPECT_EQ(comma.exit_status, 0);
    EXPECT_NE(point.output.find(".000000,"), std::string::npos) << point.output;
    EXPECT_EQ(comma.output, with_decimal_commas(point.output));
  }
}

std::string line_starting(const std::string& text, const std::string& start) {
  for (const auto& line : split_lines(text)) {
    if (line.rfind(start, 0) == 0) {
      return line;
    }
  }
  return "";
}

// The curve's view of the example agrees with the exact search's optimum at the target.
TEST(TradeOffProgram, TheExamplesCurveHoldsTheOptimumAtTheTarget) {
  const std::string directory = example_directory();
  const ProgramResult optimum = run_exact({"--csv"}, directory);
  const auto optimum_row = split_lines(optimum.output).at(1);
  // fo,producao,vpl,penalidade,ties,plans,options...,float,...
  const std::regex row(R"(([^,]+),([^,]+),([^,]+),([^,]+),\d+,\d+,([0-9,]+),float,.*)");
  std::smatch fields;
  ASSERT_TRUE(std::regex_match(optimum_row, fields, row)) << optimum_row;
  std::string options = fields[5];
  std::string spaced = options;
  for (char& c : spaced) {
    c = c == ',' ? ' ' : c;
  }

  const ProgramResult targets = run_exact({"--metas", "80:100:1", "--csv"}, directory);
  EXPECT_EQ(targets.exit_status, 0);
  EXPECT_EQ(targets.errors, "");
  EXPECT_EQ(split_lines(targets.output).size(), 22u);
  EXPECT_EQ(line_starting(targets.output, "90.000000,"),
            "90.000000," + std::string(fields[1]) + "," + std::string(fields[2]) + "," +
                std::string(fields[3]) + "," + std::string(fields[4]) + ",1 3 4," + options);

  const ProgramResult curve = run_exact({"--fronteira"}, directory);
  EXPECT_EQ(curve.exit_status, 0);
  EXPECT_EQ(line_starting(curve.output, "meta 90: "),
            "meta 90: producao " + std::string(fields[2]) + " | VPL " + std::string(fields[3]) +
                " | fo na meta de 90 =" + std::string(fields[1]) + " | plano " + spaced + " ");
  const ProgramResult every_point = run_exact({"--fronteira", "--csv"}, directory);
  const std::string count = line_starting(curve.output, "Pontos da curva = ");
  EXPECT_EQ(count.substr(0, count.find(',')),
            "Pontos da curva = " + std::to_string(split_lines(every_point.output).size() - 1));
  EXPECT_NE(every_point.output.find("\n" + std::string(fields[2]) + "," + std::string(fields[3]) +
                                    "," + std::string(fields[4]) + "," + std::string(fields[1]) +
                                    "," + options + "\n"),
            std::string::npos);
}

TEST(TradeOffProgram, ALavraReportGivesThePlanToCheck) {
  const std::string directory = example_directory();
  const ProgramResult lavra = run_program(LAVRA_AT_SEED_EXECUTABLE, {"1"}, directory);
  ASSERT_EQ(lavra.exit_status, 0);
  write_file(directory + "/relatorio.txt", lavra.output);
  std::vector<std::string> plan = {"--plano"};
  const std::regex mine(R"(Mina \d+=(\d+) )");
  for (const auto& line : split_lines(lavra.output)) {
    std::smatch match;
    if (std::regex_match(line, match, mine)) {
      plan.push_back(match[1]);
    }
  }
  ASSERT_EQ(plan.size(), 8u);
  for (const bool csv : {false, true}) {
    SCOPED_TRACE(csv);
    const std::vector<std::string> format =
        csv ? std::vector<std::string>{"--csv"} : std::vector<std::string>{};
    const ProgramResult words = run_exact(joined(plan, format), directory);
    const ProgramResult file =
        run_exact(joined({"--plano-de", "relatorio.txt"}, format), directory);
    EXPECT_EQ(file.exit_status, 0);
    EXPECT_EQ(file.errors, "");
    EXPECT_EQ(without_time(file.output), without_time(words.output));
  }
#ifdef _WIN32
  GTEST_SKIP() << "the report on standard input is given by the POSIX shell";
#else
  const ProgramResult piped = run_program(
      "/bin/sh",
      {"-c", std::string("exec '") + LAVRA_EXATO_EXECUTABLE + "' --plano - --csv < relatorio.txt"},
      directory);
  EXPECT_EQ(piped.exit_status, 0);
  EXPECT_EQ(piped.errors, "");
  EXPECT_EQ(piped.output, run_exact(joined(plan, {"--csv"}), directory).output);
#endif
}

TEST(TradeOffProgram, AReportOfOtherTablesOrWithoutAPlanIsRefused) {
  const std::string directory = example_directory();
  const ProgramResult lavra = run_program(LAVRA_AT_SEED_EXECUTABLE, {"1"}, directory);
  ASSERT_EQ(lavra.exit_status, 0);
  const std::string fo_line = lavra.output.substr(lavra.output.rfind("fo ="));
  const std::string fo = fo_line.substr(4, fo_line.find(' ', 4) - 4);
  // The same report checked against tables where the NPV of mine 1's option 11, part of the
  // plan, is one hundredth more.
  std::string npv = EXAMPLE_NPV;
  ASSERT_EQ(lavra.output.find("Mina 1=11 \n") == std::string::npos, false);
  npv.replace(npv.find("10.98"), 5, "10.99");
  const std::string other = directory_with(EXAMPLE_PRODUCTION, npv);
  write_file(other + "/relatorio.txt", lavra.output);
  write_file(other + "/erro.txt", "O Arquivo producao.txt nao pode ser aberto.\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string error_start;
  };
  const Case cases[] = {
      {{"--plano-de", "relatorio.txt"},
       "lavra-exato: o relatorio relatorio.txt diz fo =" + fo +
           ", mas nestas tabelas o seu plano tem fo ="},
      {{"--plano-de", "erro.txt"},
       "lavra-exato: o relatorio erro.txt nao tem linhas \"Mina k=j\" com o plano.\n"},
      {{"--plano-de", "nada.txt"}, "lavra-exato: o arquivo nada.txt nao pode ser aberto.\n"},
      {{"--plano-de", "relatorio.txt", "--minas", "6"},
       "lavra-exato: o relatorio relatorio.txt fala da mina 7, mas as tabelas tem 6 minas.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ProgramResult run = run_exact(c.arguments, other);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, "");
    // The report is read once the tables are, so the tables' warnings (a 7-mine table read as 6)
    // come first; the report's message is the last line.
    const auto lines = split_lines(run.errors);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ((lines.back() + "\n").rfind(c.error_start, 0), 0u) << run.errors;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      EXPECT_EQ(lines[k].rfind("Aviso: ", 0), 0u) << lines[k];
    }
  }
}

// The chart and the report come with every view, and a file that cannot be written is an error.
TEST(TradeOffProgram, TheChartAndReportAreWrittenBesideEachView) {
  const std::string directory = example_directory();
  const ProgramResult optimum = run_exact({"--csv"}, directory);
  const std::string row = split_lines(optimum.output).at(1);
  const std::string fo = row.substr(0, row.find(','));
  const std::vector<std::vector<std::string>> views = {
      {}, {"--fronteira"}, {"--metas", "85:95:1"}, {"--melhores", "3"}, {"--plano", "-"}};
  for (const auto& view : views) {
    SCOPED_TRACE(testing::PrintToString(view));
    std::remove((directory + "/g.svg").c_str());
    std::remove((directory + "/r.html").c_str());
    std::vector<std::string> arguments =
        joined(view, {"--grafico", "g.svg", "--relatorio", "r.html"});
    if (!view.empty() && view[0] == "--plano") {
      write_file(directory + "/lavra.txt",
                 "Mina 1=10 \nMina 2=8 \nMina 3=12 \nMina 4=10 \nMina 5=13 \nMina 6=8 \nMina 7=12 "
                 "\nfo =" +
                     fo + " \n");
      arguments =
          joined({"--plano-de", "lavra.txt"}, {"--grafico", "g.svg", "--relatorio", "r.html"});
    }
    const ProgramResult run = run_exact(arguments, directory);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    const std::string svg = read_file(directory + "/g.svg");
    std::string error;
    EXPECT_TRUE(is_well_formed_xml(svg, &error)) << error;
    EXPECT_NE(svg.find("\u00f3timo na aritm\u00e9tica float: fo =" + fo), std::string::npos);
    const std::string html = read_file(directory + "/r.html");
    EXPECT_NE(html.find("fo \u00f3timo =" + fo + "</p>"), std::string::npos);
    // The row of the target in the table of targets, and the first of the best plans.
    EXPECT_NE(html.find("<tr class=\"otimo\"><td>90</td><td>" + fo + "</td>"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"otimo\"><td>1</td><td>" + fo + "</td>"), std::string::npos);
  }
  for (const char* option : {"--grafico", "--relatorio"}) {
    const ProgramResult refused = run_exact({option, directory + "/sem-pasta/arquivo"}, directory);
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.errors,
              "lavra-exato: o arquivo " + directory +
                  "/sem-pasta/arquivo nao pode ser gravado.\nlavra-exato: nenhum arquivo foi "
                  "gravado.\n");
  }
}

// Productions of seven decimals, all distinct in every sum: the curve would keep a partial plan
// for each plan, and is refused before its sixth mine's 16^6 partial plans are made.
// Productions of seven decimals on the example's NPVs: every plan of 16^7 has a production of
// its own, far too many for the whole curve.
std::string seven_decimal_productions() {
  std::mt19937 generator(14);
  std::string production;
  for (int k = 0; k < 7 * 16; ++k) {
    production += std::to_string(generator() % 20) + "." +
                  std::to_string(1000000 + generator() % 9000000) + " ";
  }
  return production;
}

TEST(TradeOffProgram, ACurveTooLargeIsRefusedWithItsReason) {
  const std::string directory = directory_with(seven_decimal_productions(), EXAMPLE_NPV);
  // A refused curve ends the run before its files are opened: files of those names stay whole.
  write_file(directory + "/r.svg", "antes\n");
  write_file(directory + "/r.html", "antes\n");
  // The chart and the page draw the whole curve; --fronteira and --metas alone get its part.
  for (const char* view : {"--grafico", "--relatorio"}) {
    SCOPED_TRACE(view);
    std::vector<std::string> arguments = {view};
    if (std::string(view) == "--grafico") {
      arguments.push_back("r.svg");
    } else if (std::string(view) == "--relatorio") {
      arguments.push_back("r.html");
    }
    const ProgramResult run = run_exact(arguments, directory);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(
        run.errors,
        "lavra-exato: a curva de producao e VPL passaria de 12000000 planos parciais na mina "
        "6: as tabelas tem producoes distintas demais (casas decimais ou minas demais) para a "
        "curva inteira.\n");
  }
  EXPECT_EQ(read_file(directory + "/r.svg"), "antes\n");
  EXPECT_EQ(read_file(directory + "/r.html"), "antes\n");
}

// Tables of the realistic shape of bench/scaling/tables.py, drawn with the test's own generator:
// production rising with the option in tenths, NPV a concave function of it in hundredths,
// option 0 producing nothing at a loss. Written with nine digits, the program reads back these
// very floats.
struct RealisticTables {
  std::vector<std::vector<float>> production;
  std::vector<std::vector<float>> npv;
};

RealisticTables realistic_tables(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  RealisticTables tables;
  const double mean_step = 1.4 * 90.0 / 7.0 / 15.0;
  for (int i = 0; i < n; ++i) {
    std::vector<double> p = {0.0};
    double total = 0.0;
    for (int j = 1; j < 16; ++j) {
      total += mean_step * (0.5 + unit(generator));
      p.push_back(std::round(10.0 * total) / 10.0);
    }
    const double peak_at = p.back() * (0.6 + 0.5 * unit(generator));
    const double peak = 8.0 + 19.0 * unit(generator);
    const double start = -(2.0 + 7.0 * unit(generator));
    const double c = (peak - start) / (peak_at * peak_at);
    std::vector<float> production_row;
    std::vector<float> npv_row;
    for (const double x : p) {
      production_row.push_back(static_cast<float>(x));
      npv_row.push_back(static_cast<float>(
          std::round(100.0 * (start + 2.0 * c * peak_at * x - c * x * x)) / 100.0));
    }
    tables.production.push_back(production_row);
    tables.npv.push_back(npv_row);
  }
  return tables;
}

std::string table_text(const std::vector<std::vector<float>>& rows) {
  std::string text;
  for (const auto& row : rows) {
    for (const float value : row) {
      char cell[32];
      std::snprintf(cell, sizeof cell, "%.9g ", static_cast<double>(value));
      text += cell;
    }
    text += "\n";
  }
  return text;
}

// A plan's float totals and fo at a target under lavra's weights (3 a unit short, 15 over), the
// sums from mine 0 on as the objective forms them.
struct PlanFigures {
  float production;
  float npv;
  float fo;
};
PlanFigures plan_figures(const RealisticTables& tables, const std::vector<int>& plan,
                         float target) {
  float production = 0.0f;
  float npv = 0.0f;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    production += tables.production[i][static_cast<std::size_t>(plan[i])];
  }
  for (std::size_t i = 0; i < plan.size(); ++i) {
    npv += tables.npv[i][static_cast<std::size_t>(plan[i])];
  }
  const float penalty = production < target   ? (target - production) * 3.0f
                        : production > target ? (production - target) * 15.0f
                                              : 0.0f;
  return {production, npv, npv - penalty};
}

std::string fixed(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

// The CSV rows of a run after its header: each row's fields and its plan from column `first`.
struct CsvRow {
  std::vector<std::string> fields;
  std::vector<int> plan;
};
std::vector<CsvRow> csv_rows(const std::string& output, std::size_t first) {
  std::vector<CsvRow> rows;
  const std::vector<std::string> lines = split_lines(output);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    CsvRow row{split_on(lines[k], ','), {}};
    for (std::size_t c = first; c < row.fields.size(); ++c) {
      row.plan.push_back(std::stoi(row.fields[c]));
    }
    rows.push_back(row);
  }
  return rows;
}

// A thousand mines: the targets are answered, not refused, each row's figures are its plan's,
// and no row's plan is beaten at a row's target by another row's plan.
TEST(TradeOffProgram, TheTargetsOfAThousandMinesAreAnsweredAndEachRowIsBestAtItsTarget) {
  const RealisticTables tables = realistic_tables(1000, 3);
  const std::string directory =
      directory_with(table_text(tables.production), table_text(tables.npv));
  const ProgramResult run =
      run_exact({"--minas", "1000", "--opcoes", "16", "--metas", "80:100:1", "--csv"}, directory);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::vector<CsvRow> rows = csv_rows(run.output, 6);
  ASSERT_EQ(rows.size(), 21u);
  for (const CsvRow& row : rows) {
    ASSERT_EQ(row.plan.size(), 1000u);
    const float target = std::stof(row.fields[0]);
    SCOPED_TRACE(row.fields[0]);
    const PlanFigures figures = plan_figures(tables, row.plan, target);
    EXPECT_EQ(row.fields[1], fixed(figures.fo));
    EXPECT_EQ(row.fields[2], fixed(figures.production));
    EXPECT_EQ(row.fields[3], fixed(figures.npv));
    for (const CsvRow& other : rows) {
      EXPECT_LE(plan_figures(tables, other.plan, target).fo, figures.fo) << other.fields[0];
    }
  }
}

// The exact arithmetic's report of one target: its value, its plan's float fo and its plan.
struct ExactReport {
  std::string value;
  std::string float_value;
  std::vector<int> plan;
};
ExactReport exact_report_at(const std::string& directory, const std::vector<std::string>& size,
                            const std::string& target) {
  const ProgramResult run =
      run_exact(joined(size, {"--meta", target, "--aritmetica", "exata"}), directory);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  ExactReport report;
  const std::string value = line_starting(run.output, "fo otimo na aritmetica exata =");
  report.value = value.substr(value.find('=') + 1, value.size() - value.find('=') - 2);
  const std::string float_value =
      line_starting(run.output, "fo desse plano na aritmetica float do lavra =");
  report.float_value =
      float_value.substr(float_value.find('=') + 1, float_value.size() - float_value.find('=') - 2);
  const std::regex mine(R"(^Mina \d+: opcao (\d+),)");
  for (const std::string& line : split_lines(run.output)) {
    std::smatch option;
    if (std::regex_search(line, option, mine)) {
      report.plan.push_back(std::stoi(option[1]));
    }
  }
  return report;
}

// At a thousand mines, around the table's own target, the float curve's part is too large even
// for the targets' optima: each target's row is the exact arithmetic's optimum there, the one its
// report gives, named so, with its plan's float fo; --fronteira gives the same optima, no point.
TEST(TradeOffProgram, WhereNoPartOfTheFloatCurveFitsTheTargetsAreTheExactArithmeticsOptima) {
  const RealisticTables tables = realistic_tables(1000, 3);
  const std::string directory =
      directory_with(table_text(tables.production), table_text(tables.npv));
  double largest = 0.0;
  for (const auto& row : tables.production) {
    largest += static_cast<double>(row.back());
  }
  const int middle = static_cast<int>(largest / 2.0);
  const std::string target = std::to_string(middle);
  const std::vector<std::string> size = {"--minas", "1000", "--opcoes", "16"};
  const std::string range = std::to_string(middle - 10) + ":" + std::to_string(middle + 10) + ":10";
  const ProgramResult csv =
      run_exact(joined(size, {"--meta", target, "--metas", range, "--csv"}), directory);
  EXPECT_EQ(csv.exit_status, 3) << csv.errors;
  EXPECT_EQ(csv.errors,
            "lavra-exato: a curva na aritmetica float passaria dos limites de memoria; os otimos "
            "mostrados sao os da aritmetica exata, nao os da float.\n");
  ASSERT_EQ(split_lines(csv.output)
                .at(0)
                .rfind("meta,fo_exato,producao_exata,vpl_exato,"
                       "penalidade_exata,fo_float,minas_que_mudam,mina_1,",
                       0),
            0u);
  const std::vector<CsvRow> rows = csv_rows(csv.output, 7);
  ASSERT_EQ(rows.size(), 3u);
  const ProgramResult curve = run_exact(joined(size, {"--meta", target, "--fronteira"}), directory);
  EXPECT_EQ(curve.exit_status, 2) << curve.errors;
  EXPECT_NE(curve.output.find("NENHUM PONTO DA CURVA: a curva na aritmetica float, mesmo so os "
                              "pontos otimos perto da meta, passaria dos limites de memoria"),
            std::string::npos)
      << curve.output;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string at = std::to_string(middle - 10 + 10 * static_cast<int>(k));
    SCOPED_TRACE(at);
    const CsvRow& row = rows[k];
    EXPECT_EQ(row.fields[0], at + ".000000");
    const ExactReport report = exact_report_at(directory, size, at);
    EXPECT_EQ(row.fields[1], report.value);
    EXPECT_EQ(row.fields[5], report.float_value);
    EXPECT_EQ(row.plan, report.plan);
    EXPECT_EQ(row.fields[5], fixed(plan_figures(tables, row.plan, std::stof(at)).fo));
    // The summary's line of the same target holds the same optimum.
    const std::string line = line_starting(curve.output, "meta " + at + ": ");
    EXPECT_NE(line.find("fo exato =" + report.value + " |"), std::string::npos) << line;
    EXPECT_NE(line.find("fo float =" + report.float_value + " |"), std::string::npos) << line;
  }
  EXPECT_EQ(rows[0].fields[6], "-");
}

// Too many mines for the whole curve: --fronteira shows the points around the target and says
// so, with status 2; the part's points are those of their plans, by increasing production within
// the range it names; and its best point at each target is the one --metas finds.
TEST(TradeOffProgram, ACurveTooLargeForItsWholeShowsThePartAroundTheTargetAndSaysSo) {
  const RealisticTables tables = realistic_tables(200, 5);
  const std::string directory =
      directory_with(table_text(tables.production), table_text(tables.npv));
  const std::vector<std::string> size = {"--minas", "200", "--opcoes", "16"};
  const std::regex said(
      "lavra-exato: a curva inteira passaria dos limites de memoria; o que foi mostrado e so a "
      "parte de producao de ([-0-9.]+) a ([-0-9.]+)\\.\n");
  const ProgramResult console = run_exact(joined(size, {"--fronteira"}), directory);
  EXPECT_EQ(console.exit_status, 2);
  std::smatch range;
  ASSERT_TRUE(std::regex_match(console.errors, range, said)) << console.errors;
  EXPECT_NE(console.output.find("SO PARTE DA CURVA: a curva inteira passaria dos limites de "
                                "memoria; dados so os pontos de producao de " +
                                range[1].str() + " a " + range[2].str() + " \n"),
            std::string::npos)
      << console.output;
  EXPECT_NE(console.output.find("PONTOS PERTO DA META DE 90"), std::string::npos);

  const ProgramResult part = run_exact(joined(size, {"--fronteira", "--csv"}), directory);
  EXPECT_EQ(part.exit_status, 2);
  EXPECT_EQ(part.errors, console.errors);
  const std::vector<CsvRow> points = csv_rows(part.output, 4);
  ASSERT_GT(points.size(), 100u);
  const float low = std::stof(range[1].str());
  const float high = std::stof(range[2].str());
  float before = -HUGE_VALF;
  for (const CsvRow& point : points) {
    const PlanFigures figures = plan_figures(tables, point.plan, 90.0f);
    ASSERT_EQ(point.fields[0], fixed(figures.production));
    EXPECT_EQ(point.fields[1], fixed(figures.npv));
    EXPECT_EQ(point.fields[3], fixed(figures.fo));
    EXPECT_GE(figures.production, low);
    EXPECT_LE(figures.production, high);
    EXPECT_GT(figures.production, before);
    before = figures.production;
  }

  const ProgramResult targets =
      run_exact(joined(size, {"--metas", "80:100:1", "--csv"}), directory);
  ASSERT_EQ(targets.exit_status, 0) << targets.errors;
  for (const CsvRow& row : csv_rows(targets.output, 6)) {
    const float target = std::stof(row.fields[0]);
    SCOPED_TRACE(row.fields[0]);
    // The part's best point at the target: the highest fo, the smallest plan of equal fo.
    const CsvRow* best = nullptr;
    float best_fo = 0.0f;
    for (const CsvRow& point : points) {
      const float fo = plan_figures(tables, point.plan, target).fo;
      if (best == nullptr || fo > best_fo || (fo == best_fo && point.plan < best->plan)) {
        best = &point;
        best_fo = fo;
      }
    }
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->plan, row.plan);
    EXPECT_EQ(fixed(best_fo), row.fields[1]);
  }
}

// Productions of seven decimals: neither the whole curve nor its part around the target fits,
// yet --metas gives at each target the exact search's optimum, and --fronteira the optimal
// points alone, saying so, with status 2.
TEST(TradeOffProgram, WhereNoPartOfTheCurveFitsTheTargetsAreStillTheExactSearchs) {
  const std::string directory = directory_with(seven_decimal_productions(), EXAMPLE_NPV);
  const ProgramResult targets = run_exact({"--metas", "80:100:10", "--csv"}, directory);
  ASSERT_EQ(targets.exit_status, 0) << targets.errors;
  const std::vector<std::string> lines = split_lines(targets.output);
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const auto row = split_on(lines[k], ',');
    const std::string target = row.at(0).substr(0, row.at(0).find('.'));
    SCOPED_TRACE(target);
    const ProgramResult exact = run_exact({"--meta", target, "--csv"}, directory);
    ASSERT_EQ(exact.exit_status, 0) << exact.errors;
    const auto exact_row = split_on(split_lines(exact.output).at(1), ',');
    ASSERT_EQ(row.size(), 13u);
    ASSERT_EQ(exact_row.size(), 22u);
    EXPECT_EQ(row[1], exact_row[0]);  // fo
    EXPECT_EQ(std::vector<std::string>(row.begin() + 6, row.end()),
              std::vector<std::string>(exact_row.begin() + 6, exact_row.begin() + 13));
  }

  const ProgramResult curve = run_exact({"--fronteira"}, directory);
  EXPECT_EQ(curve.exit_status, 2);
  EXPECT_EQ(curve.errors,
            "lavra-exato: a curva inteira passaria dos limites de memoria; o que foi mostrado sao "
            "so os pontos otimos para as metas de 80 a 100.\n");
  EXPECT_NE(curve.output.find("SO OS PONTOS OTIMOS: a curva inteira, e mesmo a parte perto da "
                              "meta, passariam dos limites de memoria; dados so os pontos otimos "
                              "para alguma meta de 80 a 100 \n"),
            std::string::npos)
      << curve.output;
  EXPECT_EQ(curve.output.find("PONTOS PERTO DA META"), std::string::npos);
  // The optimum at 90 is --metas's.
  const std::string at_90 = line_starting(curve.output, "meta 90: ");
  const auto row_90 = split_on(lines[2], ',');
  std::string plan_90;
  for (std::size_t c = 6; c < row_90.size(); ++c) {
    plan_90 += (c > 6 ? " " : "") + row_90[c];
  }
  EXPECT_NE(at_90.find("| plano " + plan_90 + " "), std::string::npos) << at_90;
}

// The optimum at a target from the curve is the exact search's under the same target, weights and
// constraints: its fo and plan, as the two CSVs print them.
TEST(TradeOffProgram, TheTargetsFollowTheWeightsAndConstraintsAsTheExactSearchDoes) {
  const std::string directory = example_directory();
  struct Case {
    std::string target;
    std::vector<std::string> problem;  // weights and constraints
  };
  const Case cases[] = {
      {"85", {}},
      {"92.5", {"--falta", "2.5", "--excesso", "7.5"}},
      {"90", {"--fixar", "3=7", "--excluir", "1=10"}},
      {"70", {"--falta", "0", "--excluir", "5=13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " " + testing::PrintToString(c.problem));
    const ProgramResult exact =
        run_exact(joined(joined({"--meta", c.target, "--csv"}, c.problem), {}), directory);
    const ProgramResult targets = run_exact(
        joined({"--metas", c.target + ":" + c.target + ":1", "--csv"}, c.problem), directory);
    ASSERT_EQ(exact.exit_status, 0) << exact.errors;
    ASSERT_EQ(targets.exit_status, 0) << targets.errors;
    const auto exact_row = split_on(split_lines(exact.output).at(1), ',');
    const auto target_row = split_on(split_lines(targets.output).at(1), ',');
    ASSERT_EQ(exact_row.size(), 22u);
    ASSERT_EQ(target_row.size(), 13u);
    EXPECT_EQ(target_row[1], exact_row[0]);  // fo
    EXPECT_EQ(std::vector<std::string>(target_row.begin() + 6, target_row.end()),
              std::vector<std::string>(exact_row.begin() + 6, exact_row.begin() + 13));
  }
}

// The page's table of targets: each row's plan and the mines that change from the row before,
// which are those where its plan differs from the previous row's (not the first row's): on the
// small table the plans go 0 0, 1 0, 1 0, 1 2, 1 2.
TEST(TradeOffProgram, TheReportsMinesThatChangeAreThoseSinceThePreviousTarget) {
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  const ProgramResult run =
      run_exact(joined(SMALL, {"--metas", "80:100:5", "--relatorio", "r.html"}), directory);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::string html = read_file(directory + "/r.html");
  const std::size_t start = html.find("<table id=\"metas\">");
  ASSERT_NE(start, std::string::npos);
  const std::string table = html.substr(start, html.find("</table>", start) - start);
  const std::regex row(
      R"re(<tr[^>]*><td>([^<]*)</td>(?:<td>[^<]*</td>){4}<td class="texto">([^<]*)</td><td class="texto">([^<]*)</td></tr>)re");
  std::vector<std::string> targets;
  std::vector<std::vector<std::string>> plans;
  std::vector<std::string> changes;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
       it != std::sregex_iterator(); ++it) {
    targets.push_back((*it)[1]);
    plans.push_back(split_on((*it)[2], ' '));
    changes.push_back((*it)[3]);
  }
  EXPECT_EQ(targets, (std::vector<std::string>{"80", "85", "90", "95", "100"}));
  EXPECT_EQ(plans, (std::vector<std::vector<std::string>>{
                       {"0", "0"}, {"1", "0"}, {"1", "0"}, {"1", "2"}, {"1", "2"}}));
  EXPECT_EQ(changes, (std::vector<std::string>{"\u2013", "1", "nenhuma", "2", "nenhuma"}));
  for (std::size_t t = 1; t < plans.size() && t < changes.size(); ++t) {
    std::string expected;
    for (std::size_t i = 0; i < plans[t].size(); ++i) {
      if (plans[t][i] != plans[t - 1][i]) {
        expected += (expected.empty() ? "" : " ") + std::to_string(i + 1);
      }
    }
    EXPECT_EQ(changes[t], expected.empty() ? "nenhuma" : expected) << targets[t];
  }
}

// The page and the chart name the files the tables were read from: the two tables, a
// spreadsheet export's one file, or its two; a name's reserved characters escaped, its letters
// kept.
TEST(TradeOffProgram, TheViewsNameTheFilesTheTablesCameFrom) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // shipped example, name written
    std::vector<std::string> arguments;
    std::string production;  // as the page writes it
    std::string npv;
  };
  const Case cases[] = {
      {"two tables", {}, {}, "producao.txt", "vpl.txt"},
      {"one export",
       {{"planilha.csv", "P&D 'um'.csv"}},
       {"--planilha", "P&D 'um'.csv"},
       "P&amp;D &#39;um&#39;.csv",
       "P&amp;D &#39;um&#39;.csv"},
      {"two exports",
       {{"producao.csv", "produ\u00e7\u00e3o&1.csv"}, {"vpl.csv", "v'2.csv"}},
       {"--planilha", "produ\u00e7\u00e3o&1.csv", "v'2.csv"},
       "produ\u00e7\u00e3o&amp;1.csv",
       "v&#39;2.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string directory = example_directory();
    for (const auto& [shipped, name] : c.files) {
      write_file(directory + "/" + name,
                 read_file(std::string(EXAMPLES_DIRECTORY) + "/" + shipped));
    }
    const ProgramResult run =
        run_exact(joined(c.arguments, {"--grafico", "g.svg", "--relatorio", "r.html"}), directory);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::string svg = read_file(directory + "/g.svg");
    const std::string html = read_file(directory + "/r.html");
    std::string error;
    EXPECT_TRUE(is_well_formed_xml(svg, &error)) << error;
    const std::string axes = "Produ\u00e7\u00e3o total (unidade de " + c.production + ")";
    const std::string npv_axes = "VPL total (unidade de " + c.npv + ")";
    for (const std::string* view : {&svg, &html}) {
      // Each of the chart's two panels names both.
      const std::size_t first = view->find(axes);
      ASSERT_NE(first, std::string::npos) << axes;
      EXPECT_NE(view->find(axes, first + 1), std::string::npos);
      const std::size_t first_npv = view->find(npv_axes);
      ASSERT_NE(first_npv, std::string::npos) << npv_axes;
      EXPECT_NE(view->find(npv_axes, first_npv + 1), std::string::npos);
    }
    EXPECT_NE(html.find("<dt>Produ\u00e7\u00e3o</dt><dd>" + c.production + "</dd>"),
              std::string::npos);
    EXPECT_NE(html.find("<dt>VPL</dt><dd>" + c.npv + "</dd>"), std::string::npos);
    if (!c.files.empty()) {
      EXPECT_EQ(html.find("producao.txt"), std::string::npos);
      EXPECT_EQ(svg.find("vpl.txt"), std::string::npos);
    }
  }
}

// Tables of 300 mines on the example's scale, with whole productions so that the curve stays
// small: the search meets its optimum soon but cannot prove it in seconds, as the rounding margins
// of 300 sums keep the bounds open.
void write_hard_tables(const std::string& directory) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::string production;
  std::string npv;
  for (int i = 0; i < 300; ++i) {
    const double slope = 14.0 + 8.0 * std::fabs(unit(random));
    const double rise = 25.0 + 10.0 * unit(random);
    const double fall = 12.0 + 6.0 * unit(random);
    for (int k = 0; k < 16; ++k) {
      const double x = k / 15.0;
      char text[64];
      std::snprintf(text, sizeof text, "%.0f ", std::round(slope * x));
      production += text;
      std::snprintf(
          text, sizeof text, "%.1f ",
          std::round(10.0 * (-6.0 + rise * x - fall * x * x + 0.5 * unit(random))) / 10.0);
      npv += text;
    }
    production += "\n";
    npv += "\n";
  }
  write_file(directory + "/producao.txt", production);
  write_file(directory + "/vpl.txt", npv);
}

// The report's searches run under the time limit, once each: stopped, the run ends within the
// limit with status 2, the progress line on the way, and the page says that the optimum is not
// proven and gives the best plan found, its fo and the bound as the console does.
TEST(TradeOffProgram, AReportOfAStoppedSearchEndsInTimeAndSaysTheOptimumIsNotProven) {
  const std::string directory = make_temporary_directory();
  write_hard_tables(directory);
  const auto start = std::chrono::steady_clock::now();
  // The page's curve of 300 mines is drawn before the search starts, and under a sanitizer on a
  // loaded machine that takes seconds: the limit leaves the search time for its progress lines.
  // The float search alone, whose proof the limit cuts short (the exact one ends in time).
  const ProgramResult run = run_exact({"--minas", "300", "--meta", "2200", "--limite-tempo", "6",
                                       "--relatorio", "r.html", "--aritmetica", "float"},
                                      directory);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.exit_status, 2) << run.errors;
  EXPECT_LT(took.count(), 6.0 + 30.0);  // generous: the searches outside the limit took minutes
  EXPECT_NE(run.errors.find("% da arvore resolvida\n"), std::string::npos) << run.errors;
  EXPECT_NE(
      run.output.find("MELHOR PLANO ENCONTRADO (busca interrompida: o otimo nao foi comprovado)\n"),
      std::string::npos)
      << run.output;
  const std::string fo = line_starting(run.output, "fo =");
  const std::string bound =
      line_starting(run.output, "Limite superior comprovado para o fo otimo = ");
  ASSERT_FALSE(fo.empty()) << run.output;
  ASSERT_FALSE(bound.empty()) << run.output;
  const std::string html = read_file(directory + "/r.html");
  EXPECT_NE(html.find("<h1>Melhor plano encontrado: o \u00f3timo n\u00e3o foi comprovado</h1>"),
            std::string::npos);
  EXPECT_NE(
      html.find("o \u00f3timo n\u00e3o foi comprovado. O plano abaixo \u00e9 o melhor que a "
                "busca achou; o fo \u00f3timo \u00e9 no m\u00e1ximo " +
                bound.substr(bound.find("= ") + 2, bound.size() - bound.find("= ") - 3) + "."),
      std::string::npos);
  EXPECT_NE(html.find("fo do melhor plano encontrado =" + fo.substr(4, fo.size() - 5) + "</p>"),
            std::string::npos);
  EXPECT_EQ(html.find("Plano \u00f3timo comprovado"), std::string::npos);
}

// A time limit already past stops every search of the run before it starts (the curve's views
// stop before their curve, and so have no page: TradeOffProgram.ACurveStopped*): in each view the
// page says first that the optimum is not proven, and names as found before the stop what the
// search met, while the console keeps its own view (for --melhores and --plano the float
// arithmetic's, as the files are) and the status is 2.
TEST(TradeOffProgram, EachViewsPageOfAStoppedSearchSaysWhatIsNotProven) {
  // The optimum's page shows the exact arithmetic's best plan met, the exact search having
  // stopped too; the other views show the float search's.
  struct Case {
    std::vector<std::string> view;
    std::vector<std::string> page_says;
  };
  const Case cases[] = {
      {{},
       {" melhores planos achados at\u00e9 a parada, sem prova</h2>",
        "n\u00e3o foi comprovado (aritm\u00e9tica exata)</h1>",
        "Planos com esse valor exato achados at\u00e9 a parada: ",
        "o fo \u00f3timo exato \u00e9 no m\u00e1ximo "}},
      {{"--melhores", "2"},
       {" melhores planos achados at\u00e9 a parada, sem prova</h2>",
        "n\u00e3o foi comprovado</h1>", "Planos com esse valor achados at\u00e9 a parada: "}},
      {{"--plano", "0", "0"},
       {"Diferen\u00e7a para o melhor plano encontrado = ",
        "Planos melhores que o dado achados at\u00e9 a parada: ", "n\u00e3o foi comprovado</h1>",
        "Planos com esse valor achados at\u00e9 a parada: "}},
  };
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.view));
    std::remove((directory + "/r.html").c_str());
    const ProgramResult run = run_exact(
        joined(joined(SMALL, c.view), {"--limite-tempo", "0", "--relatorio", "r.html"}), directory);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.errors,
              "lavra-exato: a busca foi interrompida antes do fim; os resultados nao estao "
              "comprovados.\nlavra-exato: gravado r.html.\n");
    const std::vector<std::string> stop =
        c.view.empty() ? std::vector<std::string>{"--limite-tempo", "0"}
                       : std::vector<std::string>{"--limite-tempo", "0", "--aritmetica", "float"};
    const ProgramResult without_page = run_exact(joined(joined(SMALL, c.view), stop), directory);
    EXPECT_EQ(without_time(run.output), without_time(without_page.output));
    const std::string html = read_file(directory + "/r.html");
    EXPECT_NE(html.find("<h1>Melhor plano encontrado: o \u00f3timo n\u00e3o foi comprovado"),
              std::string::npos);
    EXPECT_NE(html.find("<p class=\"destaque\" id=\"nao-comprovado\">A busca foi interrompida "
                        "antes do fim (pelo limite de tempo ou por Ctrl-C): o \u00f3timo "
                        "n\u00e3o foi comprovado."),
              std::string::npos);
    for (const std::string& text : c.page_says) {
      EXPECT_NE(html.find(text), std::string::npos) << text;
    }
  }
}

// 300 mines whose productions have one decimal: the curve's partial plans grow mine by mine
// until, after a second or two, they pass the limit of the curve near mine 32 and the run is
// refused. A stop that comes before then must end the build where it is.
void write_tables_of_a_long_curve(const std::string& directory) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::string production;
  std::string npv;
  for (int i = 0; i < 300; ++i) {
    double total = 0.0;
    for (int k = 0; k < 16; ++k) {
      char text[64];
      std::snprintf(text, sizeof text, "%.1f ", std::round(10.0 * total) / 10.0);
      production += text;
      std::snprintf(text, sizeof text, "%.2f ", -5.0 + 1.6 * total - 0.04 * total * total);
      npv += text;
      total += 1.2 * (0.5 + unit(random));
    }
    production += "\n";
    npv += "\n";
  }
  write_file(directory + "/producao.txt", production);
  write_file(directory + "/vpl.txt", npv);
}

// The mine a stopped curve's console view names, from 1; 0 when there is no such line.
int stopped_curve_mine(const std::string& output) {
  std::smatch match;
  if (!std::regex_search(output, match,
                         std::regex(" INTERROMPIDA \\(pelo limite de tempo ou por "
                                    "Ctrl-C\\) na mina ([0-9]+) de 300: "))) {
    return 0;
  }
  return std::stoi(match[1]);
}

const char* const STOPPED_CURVE_ERROR =
    "lavra-exato: a curva foi interrompida antes do fim; o que foi mostrado e so a parte "
    "alcancada.\n";

// --fronteira and --metas keep the time limit as a search does: stopped before their curve,
// they say where it stopped and that no point or target is given, a CSV keeps its header alone,
// the status is 2, and the files asked for are left as they were.
TEST(TradeOffProgram, ACurveStoppedSaysHowFarItCameAndEndsWithStatusTwo) {
  struct Case {
    std::vector<std::string> view;
    std::string expected;  // the whole output, the time as "?"
  };
  const Case cases[] = {
      {{"--fronteira"},
       "CURVA DE PRODUCAO E VPL INTERROMPIDA (pelo limite de tempo ou por Ctrl-C) na mina 1 de 2: "
       "nenhum plano completo foi formado, nenhum ponto da curva e dado \n"
       "Tempo de execucao = ? \n"},
      {{"--metas", "80:100:5"},
       "CURVA DO OTIMO DE CADA META INTERROMPIDA (pelo limite de tempo ou por Ctrl-C) na mina 1 "
       "de 2: nenhum plano completo foi formado, nenhuma meta e dada \n"
       "Tempo de execucao = ? \n"},
      {{"--fronteira", "--csv"}, "producao,vpl,penalidade,fo,mina_1,mina_2\n"},
      {{"--metas", "80:100:5", "--csv"},
       "meta,fo,producao,vpl,penalidade,minas_que_mudam,mina_1,mina_2\n"},
  };
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.view));
    const ProgramResult run =
        run_exact(joined(joined(SMALL, c.view), {"--limite-tempo", "0"}), directory);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(without_time(run.output), c.expected);
    EXPECT_EQ(run.errors, STOPPED_CURVE_ERROR);

    write_file(directory + "/r.html", "before");
    const ProgramResult page = run_exact(
        joined(joined(SMALL, c.view), {"--limite-tempo", "0", "--relatorio", "r.html"}), directory);
    EXPECT_EQ(page.exit_status, 2);
    EXPECT_EQ(without_time(page.output), c.expected);
    EXPECT_EQ(page.errors, std::string(STOPPED_CURVE_ERROR) +
                               "lavra-exato: o grafico e o relatorio nao foram gravados: pedem a "
                               "curva inteira.\n"
                               "lavra-exato: nenhum arquivo foi gravado.\n");
    EXPECT_EQ(read_file(directory + "/r.html"), "before");
  }
}

// On a curve too long for the limit the stop comes mid-way: before the mine where the whole run
// would be refused, well within the time a whole run takes.
TEST(TradeOffProgram, ACurveStoppedByTheTimeLimitEndsWhereItIs) {
  const std::string directory = make_temporary_directory();
  write_tables_of_a_long_curve(directory);
  for (const std::vector<std::string>& view :
       {std::vector<std::string>{"--fronteira"}, {"--metas", "3800:3900:1"}}) {
    SCOPED_TRACE(testing::PrintToString(view));
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult run =
        run_exact(joined({"--minas", "300", "--limite-tempo", "0.2"}, view), directory);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exit_status, 2) << run.errors;
    EXPECT_EQ(run.errors, STOPPED_CURVE_ERROR);
    const int mine = stopped_curve_mine(run.output);
    EXPECT_GE(mine, 1) << run.output;
    EXPECT_LT(mine, 32) << run.output;
    EXPECT_LT(took.count(), 0.2 + 30.0);  // generous: the margin is for a loaded machine
  }
}

#ifndef _WIN32
// Ctrl-C (SIGINT) stops the curve as it stops a search: once ended by the signal with nothing
// printed, the run now says where the curve stopped and ends with status 2.
TEST(TradeOffProgram, CtrlCStopsTheCurve) {
  const std::string directory = make_temporary_directory();
  write_tables_of_a_long_curve(directory);
  const std::string output_path = directory + "/output.txt";
  const std::string errors_path = directory + "/errors.txt";
  const int output = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errors = open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(output, 0);
  ASSERT_GE(errors, 0);
  const pid_t pid = start_program(LAVRA_EXATO_EXECUTABLE, {"--minas", "300", "--fronteira"},
                                  directory, {}, -1, output, errors, {});
  close(output);
  close(errors);
  // The process sets its handler at once and its curve runs for a second or more.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string printed = read_file(output_path);
  const int mine = stopped_curve_mine(printed);
  EXPECT_GE(mine, 1) << printed;
  EXPECT_LT(mine, 32) << printed;
  EXPECT_EQ(read_file(errors_path), STOPPED_CURVE_ERROR);
}

// Where standard output and standard error reach one place, as on a terminal, the stop's message
// comes after the report's lines, not among them: the report is flushed before it.
TEST(TradeOffProgram, TheStopsMessageFollowsTheReport) {
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  for (const std::vector<std::string>& view :
       {std::vector<std::string>{}, {"--fronteira"}, {"--melhores", "2"}}) {
    SCOPED_TRACE(testing::PrintToString(view));
    const std::string both_path = directory + "/both.txt";
    const int both = open(both_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(both, 0);
    const pid_t pid =
        start_program(LAVRA_EXATO_EXECUTABLE, joined(joined(SMALL, view), {"--limite-tempo", "0"}),
                      directory, {}, -1, both, both, {});
    close(both);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::vector<std::string> lines = split_lines(read_file(both_path));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("Tempo de execucao = ", 0), 0u) << lines.back();
    EXPECT_EQ(lines.back().rfind("lavra-exato: a ", 0), 0u) << lines.back();
  }
}
#endif

// The page says the constraints in the console's words, with the page's accents: one excluded
// option, two, and a mine held to one.
TEST(TradeOffProgram, TheReportSaysTheConstraintsInTheConsolesWords) {
  const std::string directory = example_directory();
  const ProgramResult run = run_exact({"--excluir", "5=13", "--fixar", "3=7", "--excluir", "1=11",
                                       "--excluir", "1=10", "--relatorio", "r.html"},
                                      directory);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(line_starting(run.output, "Restricoes: "),
            "Restricoes: mina 1 sem as opcoes 10, 11; mina 3 fixada na opcao 7; mina 5 sem a "
            "opcao 13 ");
  EXPECT_NE(read_file(directory + "/r.html")
                .find("<dt>Restri\u00e7\u00f5es</dt><dd>mina 1 sem as op\u00e7\u00f5es 10, 11; "
                      "mina 3 fixada na op\u00e7\u00e3o 7; mina 5 sem a op\u00e7\u00e3o 13</dd>"),
            std::string::npos);
  const ProgramResult free = run_exact({"--relatorio", "r.html"}, directory);
  ASSERT_EQ(free.exit_status, 0) << free.errors;
  EXPECT_NE(read_file(directory + "/r.html")
                .find("<dt>Restri\u00e7\u00f5es</dt><dd>nenhuma: todas as op\u00e7\u00f5es de "
                      "todas as minas</dd>"),
            std::string::npos);
}

TEST(TradeOffProgram, HelpListsTheOptionsOfTheCurveTheTargetsAndTheFiles) {
  const ProgramResult help = run_exact({"--help"}, make_temporary_directory());
  EXPECT_EQ(help.exit_status, 0);
  for (const char* option : {"--plano -", "--plano-de ARQUIVO", "--fronteira", "--metas A:B:S",
                             "--grafico F.svg", "--relatorio F.html", "--csv-br"}) {
    EXPECT_NE(help.output.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
}

}  // namespace
