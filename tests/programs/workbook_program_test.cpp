// lavra-exato --xlsx: the workbook read back by LibreOffice, headless, as CSV of every sheet,
// once as its cells show (the six-decimal format) and once as they hold, compared with what the
// console printed in the same run: the text shown equals the console's, and the float each cell
// reads back as equals the console's, bit for bit. Without soffice the tests are skipped, unless
// LAVRA_REQUIRE_SOFFICE is set (as CI sets it), when they fail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/table_folders.h"

namespace {

#ifndef _WIN32

std::string find_soffice() {
  if (const char* given = std::getenv("LAVRA_SOFFICE")) {
    return given;
  }
  const char* path = std::getenv("PATH");
  std::stringstream folders(path == nullptr ? "" : path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/soffice";
    if (std::FILE* file = std::fopen(candidate.c_str(), "rb")) {
      std::fclose(file);
      return candidate;
    }
  }
  return "";
}

#define REQUIRE_SOFFICE(soffice)                                                  \
  if ((soffice).empty()) {                                                        \
    if (std::getenv("LAVRA_REQUIRE_SOFFICE") != nullptr) {                        \
      FAIL() << "no soffice on PATH, and LAVRA_REQUIRE_SOFFICE is set";           \
    }                                                                             \
    GTEST_SKIP() << "no soffice (LibreOffice) on PATH to read the workbook back"; \
  }

using Table = std::vector<std::vector<std::string>>;

Table csv_table(const std::string& text) {
  Table table;
  for (const std::string& line : split_lines(text)) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    fields.push_back(field);
    table.push_back(fields);
  }
  return table;
}

// A sheet as its cells show and as they hold.
struct SheetText {
  Table shown;
  Table held;
};

// The workbook's sheets by name, from LibreOffice's CSV of every sheet (filter options: comma,
// quote, UTF-8, from line 1, "save as shown" on or off, every sheet).
std::map<std::string, SheetText> read_workbook(const std::string& soffice,
                                               const std::string& directory,
                                               const std::string& workbook) {
  std::map<std::string, SheetText> sheets;
  for (const bool as_shown : {true, false}) {
    const std::string folder = as_shown ? "shown" : "held";
    const std::string filter = std::string(
                                   "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,"
                                   "true,") +
                               (as_shown ? "true" : "false") + ",false,false,-1";
    const ProgramResult converted = run_program(
        soffice,
        {"--headless", "-env:UserInstallation=file://" + directory + "/perfil", "--convert-to",
         filter, "--outdir", directory + "/" + folder, directory + "/" + workbook},
        directory, {}, 240);
    EXPECT_EQ(converted.exit_status, 0) << converted.errors;
    // "Writing sheet NAME -> PATH" for each sheet, in order.
    for (const std::string& line : split_lines(converted.output)) {
      const std::string writing = "Writing sheet ";
      const std::size_t arrow = line.find(" -> ");
      if (line.rfind(writing, 0) == 0 && arrow != std::string::npos) {
        const std::string name = line.substr(writing.size(), arrow - writing.size());
        const Table table = csv_table(read_file(line.substr(arrow + 4)));
        (as_shown ? sheets[name].shown : sheets[name].held) = table;
      }
    }
  }
  return sheets;
}

std::vector<std::string> sheet_names(const std::map<std::string, SheetText>& sheets) {
  std::vector<std::string> names;
  for (const auto& [name, sheet] : sheets) {
    names.push_back(name);
  }
  return names;
}

std::string printed(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

bool looks_real(const std::string& text) {
  return text.find('.') != std::string::npos;
}

// Cell (row, column) of a sheet against the console's text of the same figure: a real shows
// the console's six decimals and holds its float; anything else is the console's text itself.
void expect_cell(const SheetText& sheet, std::size_t row, std::size_t column,
                 const std::string& console) {
  SCOPED_TRACE("row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) + ": " +
               console);
  ASSERT_LT(row, sheet.shown.size());
  ASSERT_LT(row, sheet.held.size());
  ASSERT_LT(column, sheet.shown[row].size());
  ASSERT_LT(column, sheet.held[row].size());
  EXPECT_EQ(sheet.shown[row][column], console);
  if (looks_real(console)) {
    // The float the cell holds prints as the console printed its figure; where "%f" tells that
    // float from its neighbours (figures from 16 up, and others), it is the console's, bit for
    // bit.
    const float held = std::strtof(sheet.held[row][column].c_str(), nullptr);
    EXPECT_EQ(printed(held), console) << sheet.held[row][column];
    if (printed(std::nextafter(held, -INFINITY)) != console &&
        printed(std::nextafter(held, INFINITY)) != console) {
      const float console_float = std::strtof(console.c_str(), nullptr);
      EXPECT_EQ(std::memcmp(&held, &console_float, sizeof held), 0) << sheet.held[row][column];
    }
  } else {
    EXPECT_EQ(sheet.held[row][column], console);
  }
}

// The console's CSV (after its header) against a sheet's rows (after its headings), column for
// column from `first_column` of the CSV on.
void expect_rows_match_csv(const SheetText& sheet, const std::string& csv, int first_column) {
  const Table console = csv_table(csv);
  ASSERT_GE(console.size(), 2u);
  EXPECT_EQ(sheet.shown.size(), console.size());
  for (std::size_t r = 1; r < console.size(); ++r) {
    for (std::size_t c = static_cast<std::size_t>(first_column); c < console[r].size(); ++c) {
      expect_cell(sheet, r, c - static_cast<std::size_t>(first_column), console[r][c]);
    }
  }
}

struct WorkbookRun {
  std::string directory;
  ProgramResult console;
  std::map<std::string, SheetText> sheets;
};

WorkbookRun run_with_workbook(const std::string& soffice, std::vector<std::string> arguments) {
  WorkbookRun run{example_directory(), {}, {}};
  arguments.insert(arguments.end(), {"--xlsx", "resultados.xlsx"});
  run.console = run_program(LAVRA_EXATO_EXECUTABLE, arguments, run.directory);
  EXPECT_EQ(run.console.exit_status, 0) << run.console.errors;
  run.sheets = read_workbook(soffice, run.directory, "resultados.xlsx");
  return run;
}

// The lines of a console report that start with `prefix`.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : split_lines(text)) {
    if (line.rfind(prefix, 0) == 0) {
      found.push_back(line);
    }
  }
  return found;
}

// The word after `label` in a line, up to the next space or comma.
std::string word_after(const std::string& line, const std::string& label) {
  const std::size_t at = line.find(label);
  if (at == std::string::npos) {
    return "<no " + label + ">";
  }
  const std::size_t from = at + label.size();
  return line.substr(from, line.find_first_of(" ,", from) - from);
}

// A table's numbers, row by row, as their text.
Table table_entries(const std::string& text) {
  Table table;
  for (const std::string& line : split_lines(text)) {
    std::stringstream words(line);
    std::vector<std::string> row;
    std::string word;
    while (words >> word) {
      row.push_back(word);
    }
    table.push_back(row);
  }
  return table;
}

void expect_same_float(const std::string& held, const std::string& table) {
  const float a = std::strtof(held.c_str(), nullptr);
  const float b = std::strtof(table.c_str(), nullptr);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << held << " holds the table's " << table;
}

// The optimum's sheet against the console's report of it: each mine's option, production and
// NPV, the totals, the penalty, fo and the counts.
void expect_plan_sheet_matches_report(const SheetText& plan, const std::string& report) {
  const auto mines = lines_starting(report, "Mina ");
  std::vector<std::string> figures;
  for (const std::string& line : mines) {
    if (line.find(": opcao ") != std::string::npos) {
      figures.push_back(line);
    }
  }
  ASSERT_EQ(figures.size(), 7u) << report;
  const Table production = table_entries(EXAMPLE_PRODUCTION);
  const Table npv = table_entries(EXAMPLE_NPV);
  for (std::size_t i = 0; i < figures.size(); ++i) {
    expect_cell(plan, i + 1, 0, std::to_string(i + 1));
    const std::string option = word_after(figures[i], "opcao ");
    expect_cell(plan, i + 1, 1, option);
    expect_cell(plan, i + 1, 2, word_after(figures[i], "producao "));
    expect_cell(plan, i + 1, 3, word_after(figures[i], "VPL "));
    // A mine's figures are the tables' own numbers, to the bit.
    const auto j = static_cast<std::size_t>(std::atoi(option.c_str()));
    expect_same_float(plan.held.at(i + 1).at(2), production.at(i).at(j));
    expect_same_float(plan.held.at(i + 1).at(3), npv.at(i).at(j));
  }
  const auto total = lines_starting(report, "Total: ");
  ASSERT_EQ(total.size(), 1u);
  expect_cell(plan, 8, 0, "total");
  expect_cell(plan, 8, 2, word_after(total[0], "producao "));
  expect_cell(plan, 8, 3, word_after(total[0], "VPL "));
  const auto penalty = lines_starting(report, "Penalidade ");
  ASSERT_EQ(penalty.size(), 1u);
  expect_cell(plan, 10, 0, "penalidade");
  expect_cell(plan, 10, 1, word_after(penalty[0], "= "));
  const auto fo = lines_starting(report, "fo otimo =");
  ASSERT_EQ(fo.size(), 1u);
  expect_cell(plan, 11, 0, "fo");
  expect_cell(plan, 11, 1, word_after(fo[0], "fo otimo ="));
  const auto ties = lines_starting(report, "Planos com esse valor = ");
  ASSERT_EQ(ties.size(), 1u);
  expect_cell(plan, 12, 1, word_after(ties[0], "= "));
  expect_cell(plan, 13, 1, word_after(ties[0], " de "));
  expect_cell(plan, 14, 0, "otimo comprovado");
  expect_cell(plan, 14, 1, "sim");
}

// The parameters' sheet: label and value a row.
std::map<std::string, std::string> parameters(const SheetText& sheet) {
  std::map<std::string, std::string> values;
  for (const auto& row : sheet.shown) {
    if (row.size() >= 2) {
      values[row[0]] = row[1];
    }
  }
  return values;
}

TEST(WorkbookProgram, ThePlanAndParametersAreTheConsolesFigures) {
  const std::string soffice = find_soffice();
  REQUIRE_SOFFICE(soffice);
  const WorkbookRun run = run_with_workbook(soffice, {});
  EXPECT_EQ(sheet_names(run.sheets), (std::vector<std::string>{"Parametros", "Plano"}));
  ASSERT_EQ(run.sheets.count("Plano"), 1u);
  expect_plan_sheet_matches_report(run.sheets.at("Plano"), run.console.output);
  const auto values = parameters(run.sheets.at("Parametros"));
  EXPECT_EQ(values.at("tabela de producao"), "producao.txt");
  EXPECT_EQ(values.at("tabela de VPL"), "vpl.txt");
  EXPECT_EQ(values.at("minas"), "7");
  EXPECT_EQ(values.at("opcoes"), "16");
  EXPECT_EQ(values.at("meta"), "90.000000");
  EXPECT_EQ(values.at("peso da falta"), "3.000000");
  EXPECT_EQ(values.at("peso do excesso"), "15.000000");
  EXPECT_EQ(values.at("restricoes"), "nenhuma");
}

// The plan sheet names the arithmetic of its optimum and gives the other's beside it: the
// exact one's figures without rounding, its plan's float fo and the float room, as the console.
TEST(WorkbookProgram, ThePlanSheetNamesTheArithmeticOfItsOptimum) {
  const std::string soffice = find_soffice();
  REQUIRE_SOFFICE(soffice);
  struct Case {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> rows;  // label, value as shown
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {{},
       {{"aritmetica", "float do lavra"},
        {"fo", "111.499985"},
        {"otimo na aritmetica exata", "o mesmo plano"},
        {"fo exato", "111.499993"}},
       {"folga do arredondamento float", "otimo float"}},
      {{"--aritmetica", "exata"},
       {{"aritmetica", "exata"},
        {"fo", "111.499985"},
        {"fo exato", "111.499993"},
        {"producao exata", "89.899998"},
        {"vpl exato", "111.800000"},
        {"penalidade exata", "0.300007"},
        {"otimo float", "nao pedido (--aritmetica exata)"},
        {"otimo comprovado", "sim"}},
       {"otimo na aritmetica exata"}},
      {{"--aritmetica", "float"}, {{"aritmetica", "float do lavra"}}, {"fo exato"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const WorkbookRun run = run_with_workbook(soffice, c.arguments);
    ASSERT_EQ(run.sheets.count("Plano"), 1u);
    if (c.rows.at("aritmetica") != "exata") {  // the report of the float optimum first
      expect_plan_sheet_matches_report(run.sheets.at("Plano"), run.console.output);
    }
    const auto values = parameters(run.sheets.at("Plano"));
    for (const auto& [label, value] : c.rows) {
      ASSERT_EQ(values.count(label), 1u) << label;
      EXPECT_EQ(values.at(label), value) << label;
    }
    for (const std::string& label : c.absent) {
      EXPECT_EQ(values.count(label), 0u) << label;
    }
  }
  // The float room is the console's, to its printed digits, in the value the cell holds.
  const WorkbookRun exact = run_with_workbook(soffice, {"--aritmetica", "exata"});
  const std::string room = word_after(exact.console.output, "ate ");
  const auto values = parameters(SheetText{exact.sheets.at("Plano").held, {}});
  ASSERT_EQ(values.count("folga do arredondamento float"), 1u);
  EXPECT_NEAR(std::stod(values.at("folga do arredondamento float")), std::stod(room),
              std::stod(room) * 1e-5);
}

// Three mines whose float and exact optima are different plans: the plan sheet shows the float
// optimum and names the exact one's other plan, as the console does.
TEST(WorkbookProgram, ThePlanSheetNamesAnotherExactPlan) {
  const std::string soffice = find_soffice();
  REQUIRE_SOFFICE(soffice);
  const std::string directory = directory_with(
      "766.283447 865.510742 886.359253\n777.631897 695.74762 951.332336\n"
      "945.283081 577.159851 894.654114\n",
      "1252.86523 1501.7915 1606.74084\n1658.56653 1318.07458 1655.87573\n"
      "1155.9696 1983.32776 1824.08972\n");
  const ProgramResult console =
      run_program(LAVRA_EXATO_EXECUTABLE,
                  {"--minas", "3", "--opcoes", "3", "--meta", "2497.57104", "--falta", "3",
                   "--excesso", "1.5", "--xlsx", "resultados.xlsx"},
                  directory);
  ASSERT_EQ(console.exit_status, 0) << console.errors;
  const std::string other = "o otimo e outro plano: ";
  const std::size_t at = console.output.find(other);
  ASSERT_NE(at, std::string::npos) << console.output;
  const std::string plan =
      console.output.substr(at + other.size(), console.output.find(" (fo", at) - at - other.size());
  const auto sheets = read_workbook(soffice, directory, "resultados.xlsx");
  ASSERT_EQ(sheets.count("Plano"), 1u);
  const auto values = parameters(sheets.at("Plano"));
  EXPECT_EQ(values.at("aritmetica"), "float do lavra");
  EXPECT_EQ(values.at("otimo na aritmetica exata"), "outro plano: " + plan);
}

TEST(WorkbookProgram, TheConstraintsTargetAndWeightsAreTheRunsOwn) {
  const std::string soffice = find_soffice();
  REQUIRE_SOFFICE(soffice);
  const WorkbookRun run = run_with_workbook(
      soffice, {"--fixar", "3=2", "--excluir", "1=10", "--meta", "85", "--falta", "2.5"});
  ASSERT_EQ(run.sheets.count("Plano"), 1u);
  expect_plan_sheet_matches_report(run.sheets.at("Plano"), run.console.output);
  const auto values = parameters(run.sheets.at("Parametros"));
  EXPECT_EQ(values.at("meta"), "85.000000");
  EXPECT_EQ(values.at("peso da falta"), "2.500000");
  EXPECT_EQ(values.at("peso do excesso"), "15.000000");
  // The constraints in the words of the console's description of the problem.
  const auto described = lines_starting(run.console.output, "Restricoes: ");
  ASSERT_EQ(described.size(), 1u) << run.console.output;
  EXPECT_EQ(values.at("restricoes") + " ", described[0].substr(std::strlen("Restricoes: ")));
  // The constraint is kept: mine 3 takes option 2.
  EXPECT_EQ(run.sheets.at("Plano").shown.at(3).at(1), "2");
}

TEST(WorkbookProgram, TheBestPlansAreTheConsoles) {
  const std::string soffice = find_soffice();
  REQUIRE_SOFFICE(soffice);
  const WorkbookRun run = run_with_workbook(soffice, {"--melhores", "3", "--csv"});
  EXPECT_EQ(sheet_names(run.sheets), (std::vector<std::string>{"Melhores", "Parametros", "Plano"}));
  ASSERT_EQ(run.sheets.count("Melhores"), 1u);
  expect_rows_match_csv(run.sheets.at("Melhores"), run.console.output, 0);
  // The optimum's fo is the best plan's.
  const Table console = csv_table(run.console.output);
  ASSERT_GE(console.size(), 2u);
  expect_cell(run.sheets.at("Plano"), 11, 1, console[1][1]);
}

TEST(WorkbookProgram, TheCurveIsTheConsolesWithAChartLibreOfficeDraws) {
  const std::string soffice = find_soffice();
  REQUIRE_SOFFICE(soffice);
  const WorkbookRun run = run_with_workbook(soffice, {"--fronteira", "--csv"});
  EXPECT_EQ(sheet_names(run.sheets), (std::vector<std::string>{"Curva", "Parametros", "Plano"}));
  ASSERT_EQ(run.sheets.count("Curva"), 1u);
  expect_rows_match_csv(run.sheets.at("Curva"), run.console.output, 0);
  const std::size_t points = csv_table(run.console.output).size() - 1;

  // The chart as LibreOffice imports it: an embedded object in the sheet, a scatter chart of
  // the curve's two columns, every point.
  const ProgramResult converted = run_program(
      soffice,
      {"--headless", "-env:UserInstallation=file://" + run.directory + "/perfil", "--convert-to",
       "ods", "--outdir", run.directory + "/ods", run.directory + "/resultados.xlsx"},
      run.directory, {}, 240);
  ASSERT_EQ(converted.exit_status, 0) << converted.errors;
  if (std::system("python3 -c 'import zipfile' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no python3 with zipfile to open the .ods";
  }
  write_file(run.directory + "/chart.py",
             "import zipfile, re\n"
             "z = zipfile.ZipFile('ods/resultados.ods')\n"
             "content = z.read('content.xml').decode()\n"
             "for m in re.finditer(r'<draw:object [^>]*>', content):\n"
             "    print('object', re.search(r'xlink:href=\"./([^\"]*)\"', m.group(0)).group(1))\n"
             "    print('ranges', re.search(r'notify-on-update-of-ranges=\"([^\"]*)\"',\n"
             "                              m.group(0)).group(1))\n"
             "for name in z.namelist():\n"
             "    if name.endswith('/content.xml') and name != 'content.xml':\n"
             "        chart = z.read(name).decode()\n"
             "        print('class', re.search(r'chart:class=\"([^\"]*)\"', chart).group(1))\n");
  const ProgramResult chart = run_program("/bin/sh", {"-c", "python3 chart.py"}, run.directory);
  ASSERT_EQ(chart.exit_status, 0) << chart.errors;
  const std::string last = std::to_string(points + 1);
  EXPECT_EQ(chart.output, "object Object 1\nranges Curva.B2:Curva.B" + last + " Curva.A2:Curva.A" +
                              last + "\nclass chart:scatter\n");
}

TEST(WorkbookProgram, TheTargetsAreTheConsoles) {
  const std::string soffice = find_soffice();
  REQUIRE_SOFFICE(soffice);
  const WorkbookRun run = run_with_workbook(soffice, {"--metas", "84:96:0.5", "--csv"});
  EXPECT_EQ(sheet_names(run.sheets), (std::vector<std::string>{"Metas", "Parametros", "Plano"}));
  ASSERT_EQ(run.sheets.count("Metas"), 1u);
  expect_rows_match_csv(run.sheets.at("Metas"), run.console.output, 0);
}

#endif

TEST(WorkbookProgram, ANameThatIsNotAWorkbooksIsRefused) {
  const std::string directory = example_directory();
  for (const char* name : {"resultados.xls", "resultados", ".xlsx", "resultados.xlsx.txt"}) {
    SCOPED_TRACE(name);
    const ProgramResult run = run_program(LAVRA_EXATO_EXECUTABLE, {"--xlsx", name}, directory);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(split_lines(run.errors).at(0),
              std::string("lavra-exato: --xlsx pede um arquivo de nome terminado em .xlsx: \"") +
                  name + "\".");
    EXPECT_FALSE(std::filesystem::exists(directory + "/" + name));
  }
  // Any case of the ending is a workbook's.
  const ProgramResult upper =
      run_program(LAVRA_EXATO_EXECUTABLE, {"--xlsx", "RESULTADOS.XLSX"}, directory);
  EXPECT_EQ(upper.exit_status, 0) << upper.errors;
  EXPECT_EQ(read_file(directory + "/RESULTADOS.XLSX").substr(0, 4), std::string("PK\x03\x04", 4));
}

TEST(WorkbookProgram, TheSameRunWritesTheSameBytes) {
  const std::string directory = example_directory();
  for (const char* name : {"a.xlsx", "b.xlsx"}) {
    const ProgramResult run =
        run_program(LAVRA_EXATO_EXECUTABLE, {"--fronteira", "--xlsx", name}, directory);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
  }
  const std::string first = read_file(directory + "/a.xlsx");
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first, read_file(directory + "/b.xlsx"));
}

}  // namespace
