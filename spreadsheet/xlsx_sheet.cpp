/*
 * Reads one sheet of an .xlsx workbook into a SheetGrid. The workbook gives the sheets' names and
 * relation ids, and its relationships turn the chosen id into a zip entry. Shared strings and date
 * styles are loaded before the cells, which refer to both by index. read_cells then gathers each
 * <c> element into a CellReading and, at its end tag, hands it to put_cell, which settles the kind
 * and text and stores them in the grid.
 */
#include "spreadsheet/xlsx_sheet.h"

#include <cstdlib>

#include "spreadsheet/workbook_entry.h"
#include "spreadsheet/xml_scanner.h"

namespace {

struct SheetReference {
  std::string name;
  std::string relation;  // r:id, the key of the workbook's relationships
};

struct Relation {
  std::string id;
  std::string type;
  std::string target;
};

// A relationship's target is relative to the workbook's folder, xl/, unless it begins with '/'.
std::string entry_of_target(const std::string& target) {
  // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", while "/xl/styles.xml" only loses
  // its slash, as zip entry names have none in front.
  return target.rfind('/', 0) == 0 ? target.substr(1) : "xl/" + target;
}

// Relationship types are matched by their ending, because the long prefix before it differs
// between the transitional and strict forms of the format.
bool ends_with(const std::string& text, const char* end) {
  const std::string tail(end);
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool read_sheet_references(const std::string& xml, std::vector<SheetReference>* sheets,
                           std::string* error) {
  XmlCursor cursor{};
  XmlToken token;
  while (next_xml_token(xml, &cursor, &token, error)) {
    if (token.kind == XmlTokenKind::finished) {
      return true;
    }
    if (token.kind != XmlTokenKind::start || xml_local_name(token.name) != "sheet") {
      continue;
    }
    SheetReference sheet;
    // The relation id is recognised by its local name under whatever prefix the file binds,
    // usually r:id. A plain "id" is passed over, and "sheetId" does not match.
    for (const XmlAttribute& attribute : token.attributes) {
      if (attribute.name == "name") {
        sheet.name = attribute.value;
      } else if (attribute.name != "id" && xml_local_name(attribute.name) == "id") {
        sheet.relation = attribute.value;
      }
    }
    sheets->push_back(sheet);
  }
  // Reached only when next_xml_token returns false; a document read to its end has returned true
  // above.
  return false;
}

bool read_relations(const std::string& xml, std::vector<Relation>* relations, std::string* error) {
  XmlCursor cursor{};
  XmlToken token;
  while (next_xml_token(xml, &cursor, &token, error)) {
    if (token.kind == XmlTokenKind::finished) {
      return true;
    }
    if (token.kind == XmlTokenKind::start && xml_local_name(token.name) == "Relationship") {
      const std::string* id = xml_attribute(token, "Id");
      const std::string* type = xml_attribute(token, "Type");
      const std::string* target = xml_attribute(token, "Target");
      // A missing attribute becomes an empty text, and the relation is still listed.
      relations->push_back(Relation{id != nullptr ? *id : "", type != nullptr ? *type : "",
                                    target != nullptr ? *target : ""});
    }
  }
  return false;
}

// The texts of sharedStrings.xml in order: each <si> the text of its <t>s, less the phonetic
// readings (<rPh>) that Japanese text carries beside it.
bool read_shared_strings(const std::string& xml, std::vector<std::string>* strings,
                         std::string* error) {
  XmlCursor cursor{};
  XmlToken token;
  bool in_text = false;
  int phonetic = 0;
  while (next_xml_token(xml, &cursor, &token, error)) {
    if (token.kind == XmlTokenKind::finished) {
      return true;
    }
    const std::string name = xml_local_name(token.name);
    if (token.kind == XmlTokenKind::start) {
      if (name == "si") {
        // Every <si> takes a place, even one without text, since cells point to strings by
        // position and a skipped one would shift all that follow.
        strings->emplace_back();
      } else if (name == "rPh") {
        ++phonetic;
      } else if (name == "t") {
        in_text = true;
      }
    } else if (token.kind == XmlTokenKind::end) {
      if (name == "rPh") {
        --phonetic;
      } else if (name == "t") {
        in_text = false;
      }
    } else if (in_text && phonetic == 0 && !strings->empty()) {
      // Appended, not assigned: a string with mixed formatting is split into several runs, each
      // with its own <t>. The emptiness test guards back() against text that comes before any
      // <si>.
      strings->back() += token.text;
    }
  }
  return false;
}

// For each cell format of styles.xml (the index a cell's s gives), whether it shows a date.
bool read_date_styles(const std::string& xml, std::vector<bool>* dates, std::string* error) {
  struct Format {
    int id;
    std::string code;
  };
  std::vector<Format> formats;
  // Format ids are only collected during the pass and resolved at the end, so the order of the
  // definitions and the cell formats in the file does not matter.
  std::vector<int> cell_formats;
  XmlCursor cursor{};
  XmlToken token;
  bool in_cell_formats = false;
  while (next_xml_token(xml, &cursor, &token, error)) {
    if (token.kind == XmlTokenKind::finished) {
      for (const int id : cell_formats) {
        std::string code;
        for (const Format& format : formats) {
          // The last definition of an id wins. An id with no definition keeps an empty code, and
          // is_date_format then decides by the id alone.
          code = format.id == id ? format.code : code;
        }
        dates->push_back(is_date_format(id, code));
      }
      return true;
    }
    const std::string name = xml_local_name(token.name);
    if (token.kind == XmlTokenKind::start && name == "numFmt") {
      const std::string* id = xml_attribute(token, "numFmtId");
      const std::string* code = xml_attribute(token, "formatCode");
      formats.push_back(
          Format{id != nullptr ? std::atoi(id->c_str()) : -1, code != nullptr ? *code : ""});
    } else if (name == "cellXfs") {
      // <xf> also occurs under cellStyleXfs; counting those would shift the indices that the
      // cells' s attribute uses.
      in_cell_formats = token.kind == XmlTokenKind::start;
    } else if (token.kind == XmlTokenKind::start && in_cell_formats && name == "xf") {
      const std::string* id = xml_attribute(token, "numFmtId");
      cell_formats.push_back(id != nullptr ? std::atoi(id->c_str()) : 0);
    }
  }
  return false;
}

// "B7" as its column and row; false for anything else.
bool read_reference(const std::string& reference, int* column, int* row) {
  // Letters count in base 26 from A = 1: B7 gives column 2, row 7, and AB12 gives column 1 * 26 +
  // 2 = 28. At most four letters and eight digits are taken, which keeps both numbers within int;
  // a longer reference leaves characters over and is refused below, as are lower case and "$B$7".
  std::size_t k = 0;
  long letters = 0;
  while (k < reference.size() && reference[k] >= 'A' && reference[k] <= 'Z' && k < 4) {
    letters = letters * 26 + (reference[k] - 'A' + 1);
    ++k;
  }
  long number = 0;
  const std::size_t digits = k;
  while (k < reference.size() && reference[k] >= '0' && reference[k] <= '9' && k - digits < 8) {
    number = number * 10 + (reference[k] - '0');
    ++k;
  }
  if (letters == 0 || k == digits || k != reference.size()) {
    return false;
  }
  *column = static_cast<int>(letters);
  *row = static_cast<int>(number);
  return true;
}

// One <c> element as it is read.
struct CellReading {
  // Set by counting from the cell before, then overwritten when the cell has a reference of its
  // own. Columns count from 1.
  int row;
  int column;
  std::string type;  // t: "s", "inlineStr", "str", "b", "e", "d", or "" / "n" for a number
  // The index into the date styles, or -1 when the cell names none.
  int style;
  bool has_formula;
  // Kept apart from the text of <v>, so that a missing value can be told from an empty one.
  bool has_value;
  std::string formula;
  std::string value;        // <v>
  std::string inline_text;  // <is><t>
};

bool put_cell(const CellReading& c, const std::vector<std::string>& strings,
              const std::vector<bool>& dates, SheetGrid* grid, long* cells, std::string* error) {
  // These defaults stand for a cell with neither value nor formula, such as a blank one that only
  // carries a style; it goes to the grid as empty text.
  CellKind kind = CellKind::text;
  std::string text;
  if (c.type == "s") {
    char* end = nullptr;
    const long index = std::strtol(c.value.c_str(), &end, 10);
    // Without the has_value test a cell lacking <v> would take the first string, because strtol
    // turns an empty text into 0 with nothing left over.
    if (!c.has_value || *end != '\0' || index < 0 || index >= static_cast<long>(strings.size())) {
      *error = "a celula " + cell_address(GridCell{"", kind, c.row, c.column}) +
               " aponta para um texto que sharedStrings.xml nao tem";
      return false;
    }
    text = strings[static_cast<std::size_t>(index)];
  } else if (c.type == "inlineStr") {
    text = c.inline_text;
  } else if (c.type == "b") {
    text = c.value == "1" ? "VERDADEIRO" : "FALSO";
  } else if (c.type == "e") {
    kind = CellKind::error;
    text = c.value;
  } else if (c.type == "d") {
    kind = CellKind::date;
    text = c.value;
  } else if (c.has_value && c.type == "str") {
    text = c.value;
  } else if (c.has_value) {
    // A style that is absent or beyond the table counts as no date, so the value stays a number.
    const bool date = c.style >= 0 && c.style < static_cast<int>(dates.size()) &&
                      dates[static_cast<std::size_t>(c.style)];
    kind = date ? CellKind::date : CellKind::number;
    // A date is kept as its count of days, which says nothing to the planner.
    text = date ? "" : c.value;
  }
  // Checked last, because it overrides the kind chosen above: a formula saved without its result
  // shows its own text instead of passing for a blank. An inlineStr cell is exempt, as its text
  // lies in <is> and not in <v>.
  if (c.has_formula && !c.has_value && c.type != "inlineStr") {
    kind = CellKind::formula_without_value;
    text = "=" + c.formula;
  }
  return put_grid_cell(grid, c.row, c.column, kind, text, cells, error);
}

bool read_cells(const std::string& xml, const std::vector<std::string>& strings,
                const std::vector<bool>& dates, SheetGrid* grid, std::string* error) {
  XmlCursor cursor{};
  XmlToken token;
  long cells = 0;
  int row = 0;
  // Lives outside the loop because the column of the last cell is needed to place the next one.
  CellReading cell{};
  bool in_cell = false;
  // Points into `cell`, or is null while text is to be ignored, such as the white space between
  // elements.
  std::string* collecting = nullptr;  // the text of the element open in the cell
  bool in_inline = false;
  while (next_xml_token(xml, &cursor, &token, error)) {
    if (token.kind == XmlTokenKind::finished) {
      return true;
    }
    const std::string name = xml_local_name(token.name);
    if (token.kind == XmlTokenKind::text) {
      if (collecting != nullptr) {
        *collecting += token.text;
      }
      continue;
    }
    const bool start = token.kind == XmlTokenKind::start;
    if (name == "row" && start) {
      const std::string* r = xml_attribute(token, "r");
      // A row without its number follows the one before.
      row = r != nullptr ? std::atoi(r->c_str()) : row + 1;
      // The first cell of the row, if it has no reference, then lands in column 1.
      cell.column = 0;
    } else if (name == "c" && start) {
      const int previous = cell.column;
      // A cell without a reference follows the previous one: after B7 in row 7 it becomes C7.
      cell = CellReading{row, previous + 1, "", -1, false, false, "", "", ""};
      const std::string* r = xml_attribute(token, "r");
      // A reference replaces both the counted row and column, and later cells without one count on
      // from its column.
      if (r != nullptr && !read_reference(*r, &cell.column, &cell.row)) {
        *error = "a celula de referencia \"" + r->substr(0, 20) + "\" nao e uma celula";
        return false;
      }
      const std::string* t = xml_attribute(token, "t");
      const std::string* s = xml_attribute(token, "s");
      cell.type = t != nullptr ? *t : "";
      cell.style = s != nullptr ? std::atoi(s->c_str()) : -1;
      in_cell = true;
    } else if (name == "c") {
      in_cell = false;
      // Done at the end tag, since <f>, <v> and <is> are children of the cell and are complete
      // only now.
      if (!put_cell(cell, strings, dates, grid, &cells, error)) {
        return false;
      }
    } else if (in_cell && name == "v") {
      // The end tag comes through here too and must not clear the flag that the start tag set.
      cell.has_value = cell.has_value || start;
      collecting = start ? &cell.value : nullptr;
    } else if (in_cell && name == "f") {
      // The element alone sets the flag: the later cells of a shared formula have an <f> with no
      // text of their own.
      cell.has_formula = true;
      collecting = start ? &cell.formula : nullptr;
    } else if (in_cell && name == "is") {
      // A <t> is collected only between the start and end of <is>.
      in_inline = start;
    } else if (in_cell && in_inline && name == "rPh") {
      collecting = nullptr;
    } else if (in_cell && in_inline && name == "t") {
      collecting = start ? &cell.inline_text : nullptr;
    }
  }
  return false;
}

}  // namespace

bool is_date_format(int id, const std::string& code) {
  // These ids are the built-in date and time formats, which styles.xml normally uses without
  // defining a code for them.
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) {
    return true;
  }
  // What a format shows literally (quoted, escaped) or as a colour or a language ([Red],
  // [$-416]) holds no date; [h] and [mm] of an elapsed time are in brackets too.
  bool quoted = false;
  // Looks for the first date or time letter that is not literal. "dd/mm/yyyy" is a date at its
  // first d and [h]:mm at its bracket; in [Red]0.00" dias" the bracket and the quoted word are
  // passed over, so it is a number.
  for (std::size_t k = 0; k < code.size(); ++k) {
    const char c = code[k];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '\\' || c == '_' || c == '*') {
      // Each of these three signs takes the next character as its operand, so the d in 0\d is not
      // a day.
      ++k;
    } else if (c == '[') {
      const std::size_t end = code.find(']', k);
      const std::string inside = code.substr(k + 1, end == std::string::npos ? 0 : end - k - 1);
      if (inside.find_first_not_of("hHmMsS") == std::string::npos && !inside.empty()) {
        return true;
      }
      // Leaves k on the closing bracket for the loop to step past; an unclosed bracket ends the
      // scan.
      k = end == std::string::npos ? code.size() : end;
    } else if (std::string("dDmMyYhHsS").find(c) != std::string::npos) {
      return code != "General";
    }
  }
  return false;
}

bool read_xlsx_sheet(const std::string& bytes, const std::vector<ZipEntry>& entries,
                     const char* sheet, SheetGrid* grid, std::string* error) {
  // One buffer serves all the entries, so each must be parsed before the next is read into it.
  std::string xml;
  std::vector<SheetReference> sheets;
  std::vector<Relation> relations;
  if (!read_workbook_entry(bytes, entries, "xl/workbook.xml", true, &xml, error) ||
      !read_sheet_references(xml, &sheets, error) ||
      !read_workbook_entry(bytes, entries, "xl/_rels/workbook.xml.rels", true, &xml, error) ||
      !read_relations(xml, &relations, error)) {
    return false;
  }
  std::vector<std::string> names;
  // Built in the order of `sheets`, so that the index chosen_sheet returns is valid in both.
  for (const SheetReference& reference : sheets) {
    names.push_back(reference.name);
  }
  const int chosen = chosen_sheet(names, sheet, error);
  if (chosen < 0) {
    return false;
  }
  const SheetReference& reference = sheets[static_cast<std::size_t>(chosen)];
  grid->sheet = reference.name;
  std::string sheet_entry;
  std::string strings_entry;
  std::string styles_entry;
  for (const Relation& relation : relations) {
    if (relation.id == reference.relation) {
      sheet_entry = entry_of_target(relation.target);
    } else if (ends_with(relation.type, "/sharedStrings")) {
      strings_entry = entry_of_target(relation.target);
    } else if (ends_with(relation.type, "/styles")) {
      styles_entry = entry_of_target(relation.target);
    }
  }
  // No relation carried the id of the chosen sheet.
  if (sheet_entry.empty()) {
    *error = "xl/workbook.xml nomeia a aba, mas xl/_rels/workbook.xml.rels nao diz onde ela esta";
    return false;
  }
  // Both lists stay empty when the workbook has no such relation. Plain numbers still read, but
  // put_cell then refuses a cell that points to a shared string.
  std::vector<std::string> strings;
  std::vector<bool> dates;
  if (!strings_entry.empty() &&
      (!read_workbook_entry(bytes, entries, strings_entry, false, &xml, error) ||
       !read_shared_strings(xml, &strings, error))) {
    return false;
  }
  if (!styles_entry.empty() &&
      (!read_workbook_entry(bytes, entries, styles_entry, false, &xml, error) ||
       !read_date_styles(xml, &dates, error))) {
    return false;
  }
  return read_workbook_entry(bytes, entries, sheet_entry, true, &xml, error) &&
         read_cells(xml, strings, dates, grid, error);
}
