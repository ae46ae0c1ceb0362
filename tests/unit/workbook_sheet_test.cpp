// A sheet of an .xlsx and of an .ods made by hand, read as cells: each kind of cell, the texts
// shared or inline, the formats that make a number a date, the rows and cells an .ods repeats and
// the bound on them, and the sheet chosen by name or refused with the list of sheets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/zip_reader.h"
#include "spreadsheet/ods_sheet.h"
#include "spreadsheet/sheet_grid.h"
#include "spreadsheet/xlsx_sheet.h"
#include "tests/support/zip_file.h"

namespace {

// The grid as one line a row: "B7 n:12.5" a cell, with t (text), n (number), d (date), e
// (error), f (formula without a value); or the refusal.
std::string grid_text(bool read, const SheetGrid& grid, const std::string& error) {
  // On a refusal the grid is not looked at, so whatever a failed read left in it cannot change the
  // text compared.
  if (!read) {
    return "refused: " + error;
  }
  // The sheet's name comes first, so each expectation also shows which sheet was chosen; a sheet
  // without rows gives that line alone, as "Capa\n".
  std::string text = grid.sheet + "\n";
  for (const GridRow& row : grid.rows) {
    for (const GridCell& cell : row.cells) {
      // The letter is picked by the kind's numeric value, so this string must keep the order of
      // the enumerators: 0 gives t, 2 gives d, 4 gives f. A kind numbered 5 would pick the
      // terminating null character.
      const char* kinds = "tndef";
      text += (cell.column == row.cells.front().column ? "" : " ") + cell_address(cell) + " " +
              kinds[static_cast<int>(cell.kind)] + ":" + cell.text;
    }
    // A row held without cells would still add an empty line here, so the expected texts also
    // check that blank rows are left out of the grid.
    text += "\n";
  }
  return text;
}

// Zips a workbook of two sheets in memory and reads one back. Only the second, "Dados & notas",
// holds `sheet_xml`; "Capa" is empty. A null `sheet` asks for no name and gets the first.
std::string xlsx_grid(const std::string& sheet_xml, const char* sheet = nullptr) {
  // The second name is escaped here and asked for as "Dados & notas", so it matches only once the
  // entity is decoded. A sheet reaches its file through r:id and the relationships.
  const std::string workbook =
      "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"Capa\" sheetId=\"1\" r:id=\"rId1\"/>"
      "<sheet name=\"Dados &amp; notas\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
  // One target is relative to xl/ and the other starts at the root of the package; both have to
  // resolve to the entry names zipped below, xl/worksheets/capa.xml and xl/worksheets/s2.xml.
  const std::string relations =
      "<Relationships>"
      "<Relationship Id=\"rId1\" Type=\"urn:x/worksheet\" Target=\"worksheets/capa.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"urn:x/worksheet\" Target=\"/xl/worksheets/s2.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"urn:x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
      "<Relationship Id=\"rId4\" Type=\"urn:x/styles\" Target=\"styles.xml\"/></Relationships>";
  // Two texts, at indices 0 and 1. The second joins its two runs into one word and leaves the
  // phonetic one out. A third text here would make index 2 valid and break the refusal tested
  // below.
  const std::string strings =
      "<sst><si><t>Mina</t></si><si><r><t>Op</t></r><r><t>\xC3\xA7\xC3\xA3o</t></r>"
      "<rPh><t>phonetic</t></rPh></si></sst>";
  // Cell formats: 0 general, 1 the built-in date 14, 2 a custom date, 3 a currency in brackets,
  // 4 an elapsed time.
  const std::string styles =
      "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"[$R$-416]\\ #,##0.00;[Red]-#,##0.00\"/>"
      "<numFmt numFmtId=\"166\" formatCode=\"[h]:mm\"/></numFmts>"
      "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
      "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/></cellXfs></styleSheet>";
  const std::string bytes =
      zip_file({{"xl/workbook.xml", workbook},
                {"xl/_rels/workbook.xml.rels", relations},
                {"xl/sharedStrings.xml", strings},
                {"xl/styles.xml", styles, false},
                {"xl/worksheets/capa.xml", "<worksheet><sheetData/></worksheet>"},
                {"xl/worksheets/s2.xml", sheet_xml}});
  std::vector<ZipEntry> entries;
  std::string error;
  SheetGrid grid{};
  // The sheet is read only if the zip's entries were, so `error` comes from the first step that
  // failed.
  const bool read = read_zip_entries(bytes, &entries, &error) &&
                    read_xlsx_sheet(bytes, entries, sheet, &grid, &error);
  return grid_text(read, grid, error);
}

TEST(WorkbookSheet, EachKindOfXlsxCell) {
  // Positions may be left out: the second cell of row 2 has no reference and follows B2 as C2, and
  // the row without a number follows 2 as 3. Row 5 ends in an empty cell and one holding a single
  // space.
  const std::string sheet =
      "<worksheet><sheetData>"
      "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
      "<c r=\"E2\" t=\"inlineStr\"><is><t>dentro</t></is></c></row>"
      "<row><c r=\"A3\"><v>12.5</v></c><c r=\"B3\" s=\"3\"><v>-1.5E-3</v></c>"
      "<c r=\"C3\"><f>A3*2</f><v>25</v></c><c r=\"D3\"><f>A3*3</f></c>"
      "<c r=\"E3\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"F3\" "
      "t=\"str\"><f>\"a\"</f><v>a</v></c>"
      "<c r=\"G3\" t=\"b\"><v>1</v></c><c r=\"H3\" s=\"0\"><v>7</v></c></row>"
      "<row r=\"5\"><c r=\"A5\" s=\"1\"><v>45296</v></c><c r=\"B5\" s=\"2\"><v>45296</v></c>"
      "<c r=\"C5\" s=\"4\"><v>0.5</v></c><c r=\"D5\" t=\"d\"><v>2024-01-05</v></c>"
      "<c r=\"E5\"/><c r=\"F5\" t=\"inlineStr\"><is><t> </t></is></c></row>"
      "</sheetData></worksheet>";
  // Gaps before a cell are filled with empty texts, as A2 and D2, while the blanks ending row 5
  // are dropped. A formula gives way to its stored value or error, and D3, having neither, shows
  // the formula. A number under a date format becomes a date with no text; D5, typed as a date,
  // keeps its own.
  EXPECT_EQ(xlsx_grid(sheet, "Dados & notas"),
            "Dados & notas\n"
            "A2 t: B2 t:Mina C2 t:Op\xC3\xA7\xC3\xA3o D2 t: E2 t:dentro\n"
            "A3 n:12.5 B3 n:-1.5E-3 C3 n:25 D3 f:=A3*3 E3 e:#DIV/0! F3 t:a G3 t:VERDADEIRO "
            "H3 n:7\n"
            "A5 d: B5 d: C5 d: D5 d:2024-01-05\n");
  EXPECT_EQ(xlsx_grid(sheet), "Capa\n");
  // The whole name has to match: "Dados" only begins the second one. The list shows the names
  // decoded.
  EXPECT_EQ(xlsx_grid(sheet, "Dados"),
            "refused: a planilha nao tem a aba \"Dados\"; as abas sao \"Capa\", \"Dados & notas\"");
  EXPECT_EQ(xlsx_grid("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>2</v></c>"
                      "</row></sheetData></worksheet>",
                      "Dados & notas"),
            "refused: a celula A1 aponta para um texto que sharedStrings.xml nao tem");
  // Columns have to rise along a row, so A3 after B3 is refused rather than sorted.
  EXPECT_EQ(xlsx_grid("<worksheet><sheetData><row r=\"3\"><c r=\"B3\"><v>1</v></c>"
                      "<c r=\"A3\"><v>1</v></c></row></sheetData></worksheet>",
                      "Dados & notas"),
            "refused: a aba tem a celula A3 fora de ordem na sua linha");
}

TEST(WorkbookSheet, DateFormats) {
  struct Case {
    int id;
    const char* code;
    bool date;
  };
  // With an empty code the id alone decides, as 14 against 2. With id 164 the code decides, and a
  // letter in quotes, after a backslash or in brackets does not count: "dias", \d and [Red] all
  // hold a d. The elapsed hours in [h] are the exception.
  const Case cases[] = {
      {0, "", false},
      {2, "", false},
      {14, "", true},
      {22, "", true},
      {45, "", true},
      {47, "", true},
      {48, "", false},
      {164, "General", false},
      {164, "0.00E+00", false},
      {164, "yyyy-mm-dd", true},
      {164, "hh:mm", true},
      {164, "\"dias\" 0", false},
      {164, "[Red]0.00", false},
      {164, "[h]:mm", true},
      {164, "[$-416]0.00", false},
      {164, "0\\d", false},
      {164, "#,##0 \"m\"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_date_format(c.id, c.code), c.date) << c.id << " " << c.code;
  }
}

// Wraps the tables in a content.xml that declares no namespaces, so the reader has to take
// prefixes such as table: as written. A null `sheet` gets the first table.
std::string ods_grid(const std::string& tables, const char* sheet = nullptr) {
  const std::string content = "<office:document-content><office:body><office:spreadsheet>" +
                              tables +
                              "</office:spreadsheet></office:body></office:document-content>";
  const std::string bytes =
      zip_file({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false},
                {"content.xml", content}});
  std::vector<ZipEntry> entries;
  std::string error;
  SheetGrid grid{};
  const bool read = read_zip_entries(bytes, &entries, &error) &&
                    read_ods_sheet(bytes, entries, sheet, &grid, &error);
  return grid_text(read, grid, error);
}

TEST(WorkbookSheet, EachKindOfOdsCellAndItsRepeats) {
  // The two blank rows at the top only move the first kept row to 3. The last repeat brings the
  // sheet to 2 + 1 + 2 + 1048570 = 1048575 rows, within the limit; its 17 billion blank cells must
  // be skipped without being built or counted.
  const std::string cells =
      "<table:table table:name=\"Plan1\">"
      "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell/></table:table-row>"
      "<table:table-row><table:table-cell table:number-columns-repeated=\"2\"/>"
      "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"2\"/>b</text:p>"
      "<office:annotation><text:p>nota</text:p></office:annotation></table:table-cell>"
      "<table:table-cell office:value-type=\"float\" office:value=\"1.25\" "
      "table:number-columns-repeated=\"2\"><text:p>1,25</text:p></table:table-cell>"
      "<table:covered-table-cell/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\">"
      "<table:table-cell office:value-type=\"percentage\" office:value=\"0.05\"/>"
      "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"string\" "
      "office:string-value=\"\" calcext:value-type=\"error\"><text:p>#DIV/0!</text:p>"
      "</table:table-cell>"
      "<table:table-cell table:formula=\"of:=NA()\" office:value-type=\"string\">"
      "<text:p>#N/A</text:p></table:table-cell>"
      "<table:table-cell table:formula=\"of:=[.A1]\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-01-05\"/>"
      "<table:table-cell office:value-type=\"time\" office:time-value=\"PT12H\"/>"
      "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"false\"/>"
      "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048570\">"
      "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>"
      "</table:table><table:table table:name=\"Plan2\"/>";
  // The figure comes from office:value, 1.25, and not from the shown "1,25"; the note's text stays
  // out of C3. Both B4 and C4 are typed as strings yet read as errors, C4 with only its formula
  // and its "#N/A" text to tell. The repeated row is written out twice, as 4 and 5.
  EXPECT_EQ(
      ods_grid(cells),
      "Plan1\n"
      "A3 t: B3 t: C3 t:a  b D3 n:1.25 E3 n:1.25\n"
      "A4 n:0.05 B4 e:#DIV/0! C4 e:#N/A D4 f:of:=[.A1] E4 d:2024-01-05 F4 d:PT12H G4 t:FALSO\n"
      "A5 n:0.05 B5 e:#DIV/0! C5 e:#N/A D5 f:of:=[.A1] E5 d:2024-01-05 F5 d:PT12H G5 t:FALSO\n");
  EXPECT_EQ(ods_grid(cells, "Plan2"), "Plan2\n");
  EXPECT_EQ(ods_grid(cells, "Plan3"),
            "refused: a planilha nao tem a aba \"Plan3\"; as abas sao \"Plan1\", \"Plan2\"");
}

// Two limits are at work: how many cells the grid may hold, and how far down or right a cell with
// a value may lie. Blank repeats move the position without adding to the count.
TEST(WorkbookSheet, RepeatsAreBounded) {
  const std::string cell = "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>";
  const auto table = [](const std::string& rows) {
    return "<table:table table:name=\"T\">" + rows + "</table:table>";
  };
  // A value repeated over a million rows of a thousand columns makes no billion cells.
  EXPECT_EQ(ods_grid(table("<table:table-row table:number-rows-repeated=\"1000000\">"
                           "<table:table-cell office:value-type=\"float\" office:value=\"1\" "
                           "table:number-columns-repeated=\"1000\"/></table:table-row>")),
            "refused: a aba tem mais de 2097152 celulas; uma tabela de minas e opcoes tem bem "
            "menos");
  // The blanks fill all 16384 columns, so the value would fall in column 16385, though the row
  // holds few cells against the other limit.
  EXPECT_EQ(ods_grid(table("<table:table-row><table:table-cell "
                           "table:number-columns-repeated=\"16384\"/>" +
                           cell + "</table:table-row>")),
            "refused: a aba tem uma celula fora das 1048576 linhas e 16384 colunas de uma "
            "planilha");
  EXPECT_EQ(ods_grid(table("<table:table-row table:number-rows-repeated=\"1048576\"/>"
                           "<table:table-row>" +
                           cell + "</table:table-row>")),
            "refused: a aba tem uma celula fora das 1048576 linhas e 16384 colunas de uma "
            "planilha");
  // Blank rows repeated past the rows of a spreadsheet, 4096 times a million, cost nothing and
  // leave the row after them past the last.
  std::string blank_rows;
  // 4096 times 1048576 is 2^32, so a row counter of 32 bits would wrap round to exactly 0.
  for (int k = 0; k < 4096; ++k) {
    blank_rows += "<table:table-row table:number-rows-repeated=\"1048576\"/>";
  }
  // Blank rows past the limit are no error by themselves; only a value after them is.
  EXPECT_EQ(ods_grid(table(blank_rows)), "T\n");
  // With a wrapped counter this value would pass as A1, so the refusal shows that the position
  // stays past the last row.
  EXPECT_EQ(ods_grid(table(blank_rows + "<table:table-row>" + cell + "</table:table-row>")),
            "refused: a aba tem uma celula fora das 1048576 linhas e 16384 colunas de uma "
            "planilha");
  // The count is checked even on a row without cells, where it would add nothing to the grid.
  EXPECT_EQ(ods_grid(table("<table:table-row table:number-rows-repeated=\"-3\"/>")),
            "refused: o atributo table:number-rows-repeated=\"-3\" de content.xml nao e uma "
            "contagem valida");
}

}  // namespace
