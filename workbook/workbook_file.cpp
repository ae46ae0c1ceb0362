/*
 * Lays out the parts of an .xlsx package and stores them in one zip. Names and contents gather in
 * two parallel vectors, which become entries once all the parts are in.
 */
#include "workbook/workbook_file.h"

#include <vector>

#include "archive/zip_writer.h"
#include "workbook/workbook_parts.h"

std::string workbook_bytes(const Sheet* sheets, int count) {
  // The names live as long as the entries that point at them.
  std::vector<std::string> names;
  std::vector<std::string> contents;
  const auto add = [&](const std::string& name, std::string bytes) {
    names.push_back(name);
    contents.push_back(std::move(bytes));
  };
  // [Content_Types].xml first: a reader may look for it there.
  add("[Content_Types].xml", content_types_xml(sheets, count));
  add("_rels/.rels", package_relationships_xml());
  add("xl/workbook.xml", workbook_xml(sheets, count));
  add("xl/_rels/workbook.xml.rels", workbook_relationships_xml(count));
  add("xl/styles.xml", styles_xml());
  for (int k = 0; k < count; ++k) {
    // Part names count from 1 and the relationship functions take k from 0. Drawing and chart
    // carry their sheet's number, so a lone chart on the third sheet is chart3.xml.
    const std::string number = std::to_string(k + 1);
    add("xl/worksheets/sheet" + number + ".xml", sheet_xml(sheets[k]));
    if (sheets[k].has_chart) {
      add("xl/worksheets/_rels/sheet" + number + ".xml.rels", sheet_relationships_xml(k));
      add("xl/drawings/drawing" + number + ".xml", drawing_xml(sheets[k]));
      add("xl/drawings/_rels/drawing" + number + ".xml.rels", drawing_relationships_xml(k));
      add("xl/charts/chart" + number + ".xml", chart_xml(sheets[k]));
    }
  }
  // Built only now because a growing names vector may move its strings and leave earlier c_str()
  // pointers dangling.
  std::vector<StoredEntry> entries(names.size());
  for (std::size_t e = 0; e < names.size(); ++e) {
    entries[e] = {names[e].c_str(), std::move(contents[e])};
  }
  return stored_zip(entries.data(), static_cast<int>(entries.size()));
}
