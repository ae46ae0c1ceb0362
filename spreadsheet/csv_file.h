#pragma once

#include <string>
#include <vector>

// A spreadsheet's CSV export as cells, with what was found out about how it was saved.

struct CsvCell {
  std::string text;  // without its quotes, doubled quotes made single, UTF-8
  int line;          // the file's line (from 1) where the cell begins
  int column;        // the cell's place in its row, from 1 (A = 1)
};

struct CsvRow {
  std::vector<CsvCell> cells;  // blank cells at the end of the row taken off
  int line;
};

struct CsvFile {
  std::vector<CsvRow> rows;  // blank lines taken off
  char separator;            // ',', ';' or '\t'
  bool byte_order_mark;      // a UTF-8 byte-order mark ("CSV UTF-8" of a spreadsheet)
  bool utf16;                // saved as UTF-16 ("Unicode text") and read as such
  bool windows_1252;         // not UTF-8 and without a mark: read as Windows-1252 (Latin-1)
  bool crlf;                 // lines end in CR-LF
  bool quoted_cells;         // at least one cell stands between double quotes
  int blank_lines;           // blank lines taken off
  int blank_trailing_cells;  // blank cells taken off the ends of rows
};

// A CSV export holds at most this many bytes: far more than a table of mines and options takes.
inline constexpr long CSV_BYTE_LIMIT = 16L << 20;

// Reads the CSV file at path. The separator is the first of tab, semicolon and comma found
// outside quotes on the first line that holds any. The text is UTF-16 after its byte-order mark,
// UTF-8 after a UTF-8 mark or when its bytes are valid UTF-8, and Windows-1252 otherwise (a
// spreadsheet's "CSV" in the code page of a Portuguese Windows). On failure returns false with one
// message in Portuguese (the file cannot be opened, is too big, is not text, has a quote left
// open).
bool read_csv_file(const char* path, CsvFile* file, std::string* error);

// The column's letters as a spreadsheet shows them: 1 is A, 27 is AA.
std::string column_letters(int column);

// What was found out about the file's form, as one Portuguese phrase: "CSV UTF-8 com marca de
// ordem de bytes, separador ponto e virgula, linhas CR-LF, celulas entre aspas".
std::string describe_csv_form(const CsvFile& file);
