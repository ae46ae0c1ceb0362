/*
 * Builds the XML text of the workbook's parts by joining strings, with no state kept between
 * calls. Parts refer to one another by relationship ids and numbered paths, so a sheet's index k
 * must be the same wherever it is passed: k = 0 gives sheet1.xml, drawing1.xml and chart1.xml. A
 * chart is reached in steps, from sheet to drawing to chart, through the relationships of the
 * first two. Names, titles and text cells go through xml_text, while numeric cells are inserted as
 * they stand.
 */
#include "workbook/workbook_parts.h"

#include <cstddef>

#include "workbook/xml_text.h"

namespace {

constexpr const char* XML_DECLARATION =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* MAIN_NAMESPACE = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* RELATIONSHIPS_NAMESPACE =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* PACKAGE_RELATIONSHIPS_NAMESPACE =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* RELATIONSHIP_TYPE =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// A prefix ending in its dot, which override_part() completes with the rest of the type.
constexpr const char* CONTENT_TYPE = "application/vnd.openxmlformats-officedocument.";
// The width of every column in use, in characters of the default font: a real of six decimals
// in the tens of thousands, or a heading such as "planos com esse valor", fits.
constexpr int COLUMN_WIDTH = 22;
// The chart's size, in columns and rows of the sheet.
constexpr int CHART_COLUMNS = 10;
constexpr int CHART_ROWS = 28;

std::string number(long long value) {
  return std::to_string(value);
}

// The target goes in unescaped, so it must hold no reserved XML character. A relative target is
// resolved from the folder of the part that owns the relationships, hence the "../" in those of
// sheets and drawings.
std::string relationship(int id, const char* type, const std::string& target) {
  return "<Relationship Id=\"rId" + number(id) + "\" Type=\"" + RELATIONSHIP_TYPE + type +
         "\" Target=\"" + target + "\"/>";
}

std::string relationships(const std::string& entries) {
  return std::string(XML_DECLARATION) + "<Relationships xmlns=\"" +
         PACKAGE_RELATIONSHIPS_NAMESPACE + "\">" + entries + "</Relationships>\n";
}

// Unlike the relationship targets, the part name is absolute within the package and needs its
// leading slash.
std::string override_part(const std::string& part, const char* type) {
  return "<Override PartName=\"" + part + "\" ContentType=\"" + CONTENT_TYPE + type + "\"/>";
}

// Counts cells by position, trailing blanks included, and gives 0 for a sheet without rows. Both
// the column widths and the drawing's place depend on it.
std::size_t widest_row(const Sheet& sheet) {
  std::size_t widest = 0;
  for (const auto& row : sheet.rows) {
    widest = row.size() > widest ? row.size() : widest;
  }
  return widest;
}

std::string cell_xml(const Cell& cell, const std::string& reference) {
  const std::string at = "<c r=\"" + reference + "\"";
  switch (cell.kind) {
    // A blank leaves no element at all. Since each written cell carries its own reference, those
    // after the gap still land in their columns.
    case CellKind::blank:
      return "";
    case CellKind::heading:
    case CellKind::text: {
      const std::string style =
          cell.kind == CellKind::heading ? " s=\"" + number(STYLE_HEADING) + "\"" : "";
      // The string is held inline, so the workbook needs no shared strings part. Without
      // xml:space="preserve" a reader may drop leading and trailing spaces.
      return at + style + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xml_text(cell.text) +
             "</t></is></c>";
    }
    case CellKind::whole:
      // The digits are copied without escaping, here and for a real, so cell.text must already be
      // a plain number.
      return at + "><v>" + cell.text + "</v></c>";
    case CellKind::real:
      return at + " s=\"" + number(STYLE_SIX_DECIMALS) + "\"><v>" + cell.text + "</v></c>";
  }
  return "";
}

// The absolute reference of a column's rows, as a chart's series names them.
std::string range_reference(const Sheet& sheet, int column) {
  // Chart rows and columns count from 0 and the reference's rows from 1: column 1 with rows 1 to 9
  // of a sheet named Data gives 'Data'!$B$2:$B$10. The quotes let a name hold spaces.
  const std::string letters = "$" + column_name(column) + "$";
  return "'" + xml_text(sheet.name) + "'!" + letters + number(sheet.chart.first_row + 1) + ":" +
         letters + number(sheet.chart.last_row + 1);
}

// The point count covers the whole range, and a cell that is missing or not numeric leaves its
// index out, so the other points don't shift. With rows 1 to 4 and text in row 2, ptCount is 4 and
// the indexes written are 0, 2 and 3.
std::string cached_values(const Sheet& sheet, int column) {
  const SheetChart& chart = sheet.chart;
  std::string cache = "<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" +
                      number(chart.last_row - chart.first_row + 1) + "\"/>";
  for (int row = chart.first_row; row <= chart.last_row; ++row) {
    // The chart's row range must lie within sheet.rows. The column is tested below because rows
    // may differ in length.
    const auto& cells = sheet.rows[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) < cells.size() &&
        (cells[static_cast<std::size_t>(column)].kind == CellKind::real ||
         cells[static_cast<std::size_t>(column)].kind == CellKind::whole)) {
      cache += "<c:pt idx=\"" + number(row - chart.first_row) + "\"><c:v>" +
               cells[static_cast<std::size_t>(column)].text + "</c:v></c:pt>";
    }
  }
  return cache + "</c:numCache>";
}

std::string rich_title(const char* text) {
  return "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>" + xml_text(text) +
         "</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
}

// The crossing argument is the id of the other axis, so the two axes of a chart must name each
// other. The elements follow the order the chart schema fixes, and a reader may reject the chart
// if they are rearranged.
std::string value_axis(int id, int crossing, const char* position, const char* title) {
  return "<c:valAx><c:axId val=\"" + number(id) +
         "\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
         "<c:axPos val=\"" +
         position + "\"/><c:majorGridlines/>" + rich_title(title) +
         "<c:numFmt formatCode=\"General\" sourceLinked=\"0\"/><c:majorTickMark val=\"out\"/>"
         "<c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"" +
         number(crossing) + "\"/><c:crosses val=\"autoZero\"/><c:crossBetween val=\"midCat\"/>" +
         "</c:valAx>";
}

}  // namespace

std::string content_types_xml(const Sheet* sheets, int count) {
  std::string parts;
  parts += override_part("/xl/workbook.xml", "spreadsheetml.sheet.main+xml");
  parts += override_part("/xl/styles.xml", "spreadsheetml.styles+xml");
  for (int k = 0; k < count; ++k) {
    // Without its override a sheet would fall under the general xml default, which doesn't tell a
    // reader that it is a worksheet.
    parts += override_part("/xl/worksheets/sheet" + number(k + 1) + ".xml",
                           "spreadsheetml.worksheet+xml");
    if (sheets[k].has_chart) {
      parts += override_part("/xl/drawings/drawing" + number(k + 1) + ".xml", "drawing+xml");
      parts += override_part("/xl/charts/chart" + number(k + 1) + ".xml", "drawingml.chart+xml");
    }
  }
  return std::string(XML_DECLARATION) +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
         parts + "</Types>\n";
}

std::string package_relationships_xml() {
  return relationships(relationship(1, "officeDocument", "xl/workbook.xml"));
}

std::string workbook_xml(const Sheet* sheets, int count) {
  std::string list;
  for (int k = 0; k < count; ++k) {
    // The r:id must match the one workbook_relationships_xml() gives the same sheet, so both use k
    // + 1.
    list += "<sheet name=\"" + xml_text(sheets[k].name) + "\" sheetId=\"" + number(k + 1) +
            "\" r:id=\"rId" + number(k + 1) + "\"/>";
  }
  return std::string(XML_DECLARATION) + "<workbook xmlns=\"" + MAIN_NAMESPACE + "\" xmlns:r=\"" +
         RELATIONSHIPS_NAMESPACE + "\"><sheets>" + list + "</sheets></workbook>\n";
}

std::string workbook_relationships_xml(int count) {
  std::string entries;
  for (int k = 0; k < count; ++k) {
    entries += relationship(k + 1, "worksheet", "worksheets/sheet" + number(k + 1) + ".xml");
  }
  // Styles takes the id after the last sheet, so that the sheets keep theirs: with 3 sheets it is
  // rId4.
  entries += relationship(count + 1, "styles", "styles.xml");
  return relationships(entries);
}

// STYLE_PLAIN, STYLE_SIX_DECIMALS and STYLE_HEADING index the xf entries of cellXfs by position,
// so a new format belongs at the end, with the count raised. The bold one takes fontId 1, the
// second font. Excel reserves the first two fills, which is why gray125 is listed though no format
// here uses it.
std::string styles_xml() {
  // Custom number formats take ids from 164 on; those below are built in.
  return std::string(XML_DECLARATION) + "<styleSheet xmlns=\"" + MAIN_NAMESPACE +
         "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"" + SIX_DECIMALS_FORMAT +
         "\"/></numFmts>"
         "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
         "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "</borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
         "</cellStyleXfs>"
         "<cellXfs count=\"3\">"
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
         "</cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles></styleSheet>\n";
}

std::string sheet_xml(const Sheet& sheet) {
  std::string xml = std::string(XML_DECLARATION) + "<worksheet xmlns=\"" + MAIN_NAMESPACE +
                    "\" xmlns:r=\"" + RELATIONSHIPS_NAMESPACE + "\">";
  const std::size_t widest = widest_row(sheet);
  // A sheet with no cells gets no cols element, as a range from 1 to 0 would be invalid. Columns
  // count from 1 here, so the widest row's length is also the last column's number.
  if (widest > 0) {
    xml += "<cols><col min=\"1\" max=\"" + number(static_cast<long long>(widest)) + "\" width=\"" +
           number(COLUMN_WIDTH) + "\" customWidth=\"1\"/></cols>";
  }
  xml += "<sheetData>";
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const std::string row_number = number(static_cast<long long>(r + 1));
    xml += "<row r=\"" + row_number + "\">";
    const auto& cells = sheet.rows[r];
    for (std::size_t c = 0; c < cells.size(); ++c) {
      xml += cell_xml(cells[c], column_name(static_cast<int>(c)) + row_number);
    }
    xml += "</row>";
  }
  xml += "</sheetData>";
  // The drawing must come after sheetData. Its rId1 is the id that sheet_relationships_xml()
  // writes, so a sheet with a chart needs that part beside it.
  if (sheet.has_chart) {
    xml += "<drawing r:id=\"rId1\"/>";
  }
  return xml + "</worksheet>\n";
}

std::string sheet_relationships_xml(int k) {
  return relationships(relationship(1, "drawing", "../drawings/drawing" + number(k + 1) + ".xml"));
}

std::string drawing_relationships_xml(int k) {
  return relationships(relationship(1, "chart", "../charts/chart" + number(k + 1) + ".xml"));
}

std::string drawing_xml(const Sheet& sheet) {
  // One column clear of the widest row, from the second row down.
  const auto column = static_cast<long long>(widest_row(sheet)) + 1;
  // Anchors count from 0. With a widest row of 3, columns 0 to 2 are in use, column 3 stays empty
  // and the chart runs from column 4, row 1 to column 14, row 29.
  const auto anchor = [](long long col, long long row) {
    return "<xdr:col>" + number(col) + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" +
           number(row) + "</xdr:row><xdr:rowOff>0</xdr:rowOff>";
  };
  return std::string(XML_DECLARATION) +
         "<xdr:wsDr "
         "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
         "<xdr:twoCellAnchor><xdr:from>" +
         anchor(column, 1) + "</xdr:from><xdr:to>" +
         anchor(column + CHART_COLUMNS, 1 + CHART_ROWS) +
         "</xdr:to><xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"" +
         xml_text(sheet.chart.title) +
         "\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>"
         "<xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>"
         "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
         "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" xmlns:r=\"" +
         RELATIONSHIPS_NAMESPACE +
         "\" r:id=\"rId1\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/>"
         "</xdr:twoCellAnchor></xdr:wsDr>\n";
}

// The y title names both the series and its axis. The axis ids 1 and 2 listed in the scatter chart
// must match those of the two value_axis() calls, which put x at the bottom and y at the left.
std::string chart_xml(const Sheet& sheet) {
  const SheetChart& chart = sheet.chart;
  // Points alone, no line: the curve is a set of totals some plan reaches, not a function
  // between them.
  const std::string series =
      "<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/><c:tx><c:v>" + xml_text(chart.y_title) +
      "</c:v></c:tx><c:spPr><a:ln w=\"19050\"><a:noFill/></a:ln></c:spPr>"
      "<c:marker><c:symbol val=\"circle\"/><c:size val=\"4\"/></c:marker>"
      "<c:xVal><c:numRef><c:f>" +
      range_reference(sheet, chart.x_column) + "</c:f>" + cached_values(sheet, chart.x_column) +
      "</c:numRef></c:xVal><c:yVal><c:numRef><c:f>" + range_reference(sheet, chart.y_column) +
      "</c:f>" + cached_values(sheet, chart.y_column) +
      "</c:numRef></c:yVal><c:smooth val=\"0\"/></c:ser>";
  return std::string(XML_DECLARATION) +
         "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"" +
         RELATIONSHIPS_NAMESPACE + "\"><c:chart>" + rich_title(chart.title) +
         "<c:autoTitleDeleted val=\"0\"/><c:plotArea><c:layout/><c:scatterChart>"
         "<c:scatterStyle val=\"lineMarker\"/><c:varyColors val=\"0\"/>" +
         series + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:scatterChart>" +
         value_axis(1, 2, "b", chart.x_title) + value_axis(2, 1, "l", chart.y_title) +
         "</c:plotArea><c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart>"
         "</c:chartSpace>\n";
}
