// Workbooks (.xlsx, .ods) through lavra-tabelas and lavra-exato --planilha: those LibreOffice
// wrote from the examples (tests/fixtures, or the ones just written afresh that LAVRA_WORKBOOKS
// names), read in the long and wide forms from the first sheet or the one --aba names, to the
// example's tables and optimum; and the workbooks refused, with their message, by both, with
// nothing written. Made by hand: a formula without its value and damaged zip files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/example_matrices.h"
#include "tests/support/program_runner.h"
#include "tests/support/table_folders.h"
#include "tests/support/table_text.h"
#include "tests/support/zip_file.h"

namespace {

// A non-empty LAVRA_WORKBOOKS wins over the compiled-in WORKBOOKS_DIRECTORY; a variable set to the
// empty string counts as unset. The null test must stay before the dereference, since getenv
// returns null for an unset variable.
std::string workbooks_directory() {
  const char* fresh = std::getenv("LAVRA_WORKBOOKS");
  return fresh != nullptr && *fresh != '\0' ? fresh : WORKBOOKS_DIRECTORY;
}

// A file given to the programs: a workbook of the fixtures copied under `name`, or `contents`.
struct Given {
  // The name the programs are given and quote in their messages. It may differ from the fixture's,
  // extension included, as when planilhas.xlsx is given as entrada.csv.
  std::string name;
  std::string fixture;  // the fixture's file name, or "" for `contents`
  std::string contents;
};

// Puts each file in `directory` and appends its bare name to `names`, in the order of `files`. The
// names are not cleared first, so the caller passes an empty vector.
void put_files(const std::string& directory, const std::vector<Given>& files,
               std::vector<std::string>* names) {
  for (const Given& file : files) {
    if (file.fixture.empty()) {
      write_file(directory + "/" + file.name, file.contents);
    } else {
      // This overload throws if the fixture is missing or the target already exists, so two files
      // of a case can't share a name.
      std::filesystem::copy_file(workbooks_directory() + "/" + file.fixture,
                                 directory + "/" + file.name);
    }
    names->push_back(file.name);
  }
}

// What the two programs did with the same directory, files and sheet, kept together so that a test
// can compare them.
struct BothRuns {
  ProgramResult tables;
  ProgramResult exact;
};

// Runs lavra-tabelas and then lavra-exato on the same files; an empty `sheet` leaves --aba out, so
// the programs choose the sheet themselves.
BothRuns run_both(const std::string& directory, const std::vector<std::string>& names,
                  const std::string& sheet) {
  std::vector<std::string> tables;
  std::vector<std::string> exact = {"--planilha"};
  if (!sheet.empty()) {
    // Here --aba goes before the file names, and for lavra-exato after them, so both positions of
    // the option are exercised.
    tables = {"--aba", sheet};
  }
  tables.insert(tables.end(), names.begin(), names.end());
  exact.insert(exact.end(), names.begin(), names.end());
  if (!sheet.empty()) {
    exact.insert(exact.end(), {"--aba", sheet});
  }
  // The elements of a braced list are evaluated left to right, so lavra-tabelas is always run
  // first.
  return {run_program(LAVRA_TABELAS_EXECUTABLE, tables, directory),
          run_program(LAVRA_EXATO_EXECUTABLE, exact, directory)};
}

// The tail of the line reported for a file, without its final period, which the test adds. The
// caller supplies the sheet's name before this one, while WIDE_FOUND carries its own, "Tabela".
const char* const LONG_FOUND =
    ", linha de cabecalho; forma longa (uma linha por mina e opcao): 7 minas x 16 opcoes";
const char* const WIDE_FOUND =
    ", aba \"Tabela\", linha de cabecalho, coluna com o nome da mina; forma larga: 7 minas x 16 "
    "opcoes";

// Both programs must accept each workbook and describe it in the same words; the tables then found
// in the directory must equal the example's, and lavra-exato must print the example's optimum.
TEST(WorkbookExports, EachFormIsReadAsTheExample) {
  struct Case {
    const char* name;
    std::vector<Given> files;
    std::string sheet;
    // One entry for each of `files`, in the same order, because the k-th entry is compared with
    // the k-th line reported.
    std::vector<std::string> found;  // what the programs say of each file
  };
  const Case cases[] = {
      {"the first sheet of an .xlsx, its productions formulas with their values",
       {{"planilhas.xlsx", "planilhas.xlsx", ""}},
       "",
       {std::string("planilhas.xlsx: planilha .xlsx, aba \"Longa\"") + LONG_FOUND}},
      {"the first sheet of an .ods",
       {{"planilhas.ods", "planilhas.ods", ""}},
       "",
       {std::string("planilhas.ods: planilha .ods, aba \"Longa\"") + LONG_FOUND}},
      {"a sheet named, of an .ods",
       {{"planilhas.ods", "planilhas.ods", ""}},
       "Longa",
       {std::string("planilhas.ods: planilha .ods, aba \"Longa\"") + LONG_FOUND}},
      {"an .xlsx renamed .csv is told by its content",
       {{"entrada.csv", "planilhas.xlsx", ""}},
       "",
       {std::string("entrada.csv: planilha .xlsx, aba \"Longa\"") + LONG_FOUND}},
      {"two wide tables, the sheet named, an .xlsx and an .ods",
       {{"producao.xlsx", "producao.xlsx", ""}, {"vpl.ods", "vpl.ods", ""}},
       "Tabela",
       {std::string("producao.xlsx: planilha .xlsx") + WIDE_FOUND,
        std::string("vpl.ods: planilha .ods") + WIDE_FOUND}},
      {"two wide tables, an .ods and an .xlsx",
       {{"p.ods", "producao.ods", ""}, {"v.xlsx", "vpl.xlsx", ""}},
       "Tabela",
       {std::string("p.ods: planilha .ods") + WIDE_FOUND,
        std::string("v.xlsx: planilha .xlsx") + WIDE_FOUND}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case: file names recur between cases, and tables left by an earlier
    // case could make a later one pass.
    const std::string directory = make_temporary_directory();
    std::vector<std::string> names;
    put_files(directory, c.files, &names);
    const BothRuns run = run_both(directory, names, c.sheet);
    EXPECT_EQ(run.tables.exit_status, 0) << run.tables.errors;
    EXPECT_EQ(run.tables.errors, "");
    // The same report is looked for on lavra-tabelas's standard output but on lavra-exato's
    // standard error, whose standard output is searched for the optimum below.
    const std::vector<std::string> lines = split_lines(run.tables.output);
    const std::vector<std::string> exact_lines = split_lines(run.exact.errors);
    // These guard the indexing below. More lines than files are allowed, but with fewer the
    // assertion ends the whole test, later cases included.
    ASSERT_GE(lines.size(), c.found.size());
    ASSERT_GE(exact_lines.size(), c.found.size());
    for (std::size_t k = 0; k < c.found.size(); ++k) {
      EXPECT_EQ(lines[k], c.found[k] + ".");
      EXPECT_EQ(exact_lines[k], c.found[k] + ".");
    }
    // Built only after the runs, since it loads the tables from the case's directory, where
    // put_files had placed nothing but the workbooks.
    const ExampleMatrices written(directory);
    const ExampleMatrices example(EXAMPLES_DIRECTORY);
    for (int i = 0; i < 7; ++i) {
      // Compares the 16 floats of a row bit for bit, with no tolerance: a value that changed in
      // its last bit on the way through the workbook fails.
      EXPECT_EQ(std::memcmp(written.production[i], example.production[i], 16 * sizeof(float)), 0)
          << "production row " << i;
      EXPECT_EQ(std::memcmp(written.npv[i], example.npv[i], 16 * sizeof(float)), 0)
          << "NPV row " << i;
    }
    EXPECT_EQ(run.exact.exit_status, 0) << run.exact.errors;
    // The optimum is matched as printed, down to its six decimals and the space before the line
    // break, so a change in that format fails here too.
    EXPECT_NE(run.exact.output.find("fo otimo =111.499985 \n"), std::string::npos)
        << run.exact.output;
  }
}

// An .xlsx of the long form whose production of mine 3, option 4 is `odd_cell` (a <c> of C38).
std::string hand_made_xlsx(const std::string& odd_cell) {
  // The cells are kept as text and pasted into the XML as they are, so no rounding through a float
  // comes between the example and the workbook.
  const Rows production = rows_of(EXAMPLE_PRODUCTION);
  const Rows npv = rows_of(EXAMPLE_NPV);
  std::string sheet =
      "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>Mina</t></is></c>"
      "<c t=\"inlineStr\"><is><t>Opcao</t></is></c><c t=\"inlineStr\"><is><t>Producao</t></is>"
      "</c><c t=\"inlineStr\"><is><t>VPL</t></is></c></row>";
  // Row 1 is the header, and `row` runs on across mines without being reset, so indices i and j
  // land on row 2 + 16 * i + j. For i = 2 and j = 4 that is 2 + 32 + 4 = 38, the C38 that the
  // messages quote.
  int row = 2;
  for (std::size_t i = 0; i < 7; ++i) {
    for (std::size_t j = 0; j < 16; ++j, ++row) {
      const std::string r = std::to_string(row);
      // Mines are numbered from 1 in the sheet and options from 0, so mine 3, option 4 is i == 2,
      // j == 4.
      const std::string p =
          i == 2 && j == 4 ? odd_cell : "<c r=\"C" + r + "\"><v>" + production[i][j] + "</v></c>";
      sheet += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + std::to_string(i + 1) +
               "</v></c><c r=\"B" + r + "\"><v>" + std::to_string(j) + "</v></c>" + p + "<c r=\"D" +
               r + "\"><v>" + npv[i][j] + "</v></c></row>";
    }
  }
  sheet += "</sheetData></worksheet>";
  // The three entries form a chain: the workbook gives sheet "Plan1" the id rId1, the
  // relationships map rId1 to worksheets/sheet1.xml, and that path, relative to xl/, is the last
  // entry. The names and the id must agree for the sheet to be found.
  return zip_file({{"xl/workbook.xml",
                    "<workbook><sheets><sheet name=\"Plan1\" sheetId=\"1\" "
                    "r:id=\"rId1\"/></sheets></workbook>"},
                   {"xl/_rels/workbook.xml.rels",
                    "<Relationships><Relationship Id=\"rId1\" Type=\"urn:x/worksheet\" "
                    "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                   {"xl/worksheets/sheet1.xml", sheet}});
}

// Each case must make both programs fail with the same message, differing only in the program's
// name before it, and leave the directory as it was. The damaged zips all derive from one good
// workbook, so that the damage alone explains the refusal.
TEST(WorkbookExports, RefusalsNameTheSheetTheCellItsMineAndOptionAndWriteNothing) {
  const std::string good = hand_made_xlsx("<c r=\"C38\"><v>4.5</v></c>");
  const std::string sheet_entry = "xl/worksheets/sheet1.xml";
  // The first occurrence of the name is in the entry's local header, where the entry's data come
  // after it; the last one is in the central directory.
  const std::size_t sheet_data = good.find(sheet_entry) + sheet_entry.size();
  std::string flipped = good;
  // XOR with a nonzero value is sure to change the byte, and the length stays the same, so the
  // zip's structure still reads well and the fault shows only when the sheet is decompressed.
  flipped[sheet_data + 200] = static_cast<char>(flipped[sheet_data + 200] ^ 0x5A);
  std::string bomb = good;
  // The sheet's entry in the directory, its uncompressed size claimed as 3 GB.
  const std::size_t directory = bomb.rfind(sheet_entry) - 46;
  // The uncompressed size is 4 bytes, low byte first, at offset 24 of the directory entry, whose
  // fixed part is the 46 bytes before the name. 0xC0000000 goes in as 00 00 00 C0 and is read back
  // as the 3221225472 of the expected message.
  for (int k = 0; k < 4; ++k) {
    bomb[directory + 24 + static_cast<std::size_t>(k)] =
        static_cast<char>((0xC0000000u >> (8 * k)) & 0xFF);
  }
  // Shared by the two formula error cases, whose text is the same for .xlsx and .ods. The date
  // messages are written out apart because only the .ods one quotes the cell's content.
  const std::string at = ", aba \"Erro\", celula C38, mina 3, opcao 4: a celula";
  struct Case {
    const char* name;
    std::vector<Given> files;
    std::string sheet;
    // Kept without the final period and line break, which the comparison adds.
    std::string message;  // on standard error, after the program's name
  };
  // An empty sheet name leaves the choice to the programs, which is how the note "Notas" comes to
  // be read as the table. The zip cut short loses its last 30 bytes, more than the 22 of an end
  // record without a comment, so the central directory can't be located.
  const Case cases[] = {
      {"a formula's error, .xlsx",
       {{"p.xlsx", "planilhas.xlsx", ""}},
       "Erro",
       "p.xlsx" + at +
           " \"#DIV/0!\" e um erro de formula, nao um numero; corrija a formula (ou ponha o "
           "valor) na planilha e grave de novo"},
      {"a formula's error, .ods",
       {{"p.ods", "planilhas.ods", ""}},
       "Erro",
       "p.ods" + at +
           " \"#DIV/0!\" e um erro de formula, nao um numero; corrija a formula (ou ponha o "
           "valor) na planilha e grave de novo"},
      {"a date, .xlsx",
       {{"p.xlsx", "planilhas.xlsx", ""}},
       "Data",
       "p.xlsx, aba \"Data\", celula C38, mina 3, opcao 4: a celula e uma data ou hora, nao um "
       "numero; formate a celula como numero na planilha e grave de novo"},
      {"a date, .ods",
       {{"p.ods", "planilhas.ods", ""}},
       "Data",
       "p.ods, aba \"Data\", celula C38, mina 3, opcao 4: a celula \"2024-01-05\" e uma data ou "
       "hora, nao um numero; formate a celula como numero na planilha e grave de novo"},
      {"a text, .xlsx",
       {{"p.xlsx", "planilhas.xlsx", ""}},
       "Texto",
       "p.xlsx, aba \"Texto\", celula C38, mina 3, opcao 4: a celula \"doze\" e um texto, nao um "
       "numero; digite o valor como numero na planilha e grave de novo"},
      {"a text, .ods",
       {{"p.ods", "planilhas.ods", ""}},
       "Texto",
       "p.ods, aba \"Texto\", celula C38, mina 3, opcao 4: a celula \"doze\" e um texto, nao um "
       "numero; digite o valor como numero na planilha e grave de novo"},
      {"a formula without its value",
       {{"p.xlsx", "", hand_made_xlsx("<c r=\"C38\"><f>A38*2</f></c>")}},
       "",
       "p.xlsx, aba \"Plan1\", celula C38, mina 3, opcao 4: a celula tem a formula \"=A38*2\" "
       "sem o valor calculado; abra a planilha no LibreOffice ou no Excel, recalcule e grave de "
       "novo"},
      {"a sheet that is not there",
       {{"p.ods", "planilhas.ods", ""}},
       "Nada",
       "p.ods: a planilha nao tem a aba \"Nada\"; as abas sao \"Longa\", \"Erro\", \"Data\", "
       "\"Texto\""},
      {"the first sheet, a note, in place of the table",
       {{"producao.xlsx", "producao.xlsx", ""}, {"vpl.xlsx", "vpl.xlsx", ""}},
       "",
       "a aba \"Notas\" de producao.xlsx so tem a linha de cabecalho"},
      {"a sheet named for a CSV",
       {{"p.csv", "", "Mina,Opcao,Producao,VPL\n1,0,1,1\n"}},
       "Longa",
       "--aba escolhe uma aba de uma planilha .xlsx ou .ods, e p.csv e um CSV"},
      {"a zip cut short",
       {{"p.xlsx", "", good.substr(0, good.size() - 30)}},
       "",
       "p.xlsx: o zip esta cortado ou danificado: nao tem o diretorio central"},
      {"a damaged deflate stream",
       {{"p.xlsx", "", flipped}},
       "",
       "p.xlsx, aba \"Plan1\": a entrada xl/worksheets/sheet1.xml do zip esta danificada (dados "
       "compactados invalidos)"},
      {"a size a zip bomb claims",
       {{"p.xlsx", "", bomb}},
       "",
       "p.xlsx, aba \"Plan1\": a entrada xl/worksheets/sheet1.xml do zip diz ter 3221225472 "
       "bytes descompactada, mais que o limite de 67108864 bytes"},
      {"a zip that is no workbook",
       {{"p.xlsx", "", zip_file({{"a.txt", "a"}})}},
       "",
       "p.xlsx: e um arquivo zip, mas nao uma planilha .xlsx nem .ods"},
      {"an Excel 97-2003 workbook",
       {{"p.xls", "", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0')}},
       "",
       "o arquivo p.xls e uma planilha .xls do Excel 97-2003, que nao e lida; grave-a como .xlsx, "
       ".ods ou CSV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string directory = make_temporary_directory();
    std::vector<std::string> names;
    put_files(directory, c.files, &names);
    // Listed after the given files are in place and before the programs run, so any difference
    // later comes from the programs.
    const std::vector<std::string> before = files_in(directory);
    const BothRuns run = run_both(directory, names, c.sheet);
    EXPECT_EQ(run.tables.exit_status, 1);
    // The whole of standard error is compared, not searched, so an extra warning or a second
    // message fails as well.
    EXPECT_EQ(run.tables.errors, "lavra-tabelas: " + c.message + ".\n");
    EXPECT_EQ(run.exact.exit_status, 1);
    // A refusal must leave standard output empty, so that nobody takes a partial result for an
    // answer.
    EXPECT_EQ(run.exact.output, "");
    EXPECT_EQ(run.exact.errors, "lavra-exato: " + c.message + ".\n");
    EXPECT_EQ(files_in(directory), before) << "a refused workbook wrote a file";
  }
}

}  // namespace
