// The workbook's parts: the text of a real and its six decimals, text made safe for XML, the
// names of columns, every part well-formed XML with the cells and references it must hold, and
// the zip holding the parts a reader looks for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "data/float_text.h"
#include "tests/support/xml_check.h"
#include "workbook/sheet_cells.h"
#include "workbook/workbook_file.h"
#include "workbook/workbook_parts.h"
#include "workbook/xml_text.h"

namespace {

std::string console_text(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

// A number's text rounded to six decimals in decimal, halves away from zero or to even, as a
// spreadsheet may round the text it reads: the digits of "%.Ng" or "%.Ne" text, with its
// exponent.
std::string decimal_rounding(const std::string& text, bool halves_to_even) {
  const bool negative = text[0] == '-';
  std::string digits;
  int point = -1;  // digits before the decimal point
  std::size_t at = negative ? 1 : 0;
  for (; at < text.size() && text[at] != 'e'; ++at) {
    if (text[at] == '.') {
      point = static_cast<int>(digits.size());
    } else {
      digits += text[at];
    }
  }
  if (point < 0) {
    point = static_cast<int>(digits.size());
  }
  if (at < text.size()) {
    point += std::atoi(text.c_str() + at + 1);
  }
  // Place the digits so that the point falls after digit `point`, with room for six decimals
  // and the one that rounds them.
  while (point <= 0) {
    digits.insert(digits.begin(), '0');
    ++point;
  }
  while (static_cast<int>(digits.size()) < point + 7) {
    digits += '0';
  }
  std::string kept = digits.substr(0, static_cast<std::size_t>(point + 6));
  const std::size_t next = static_cast<std::size_t>(point + 6);
  const bool half =
      digits[next] == '5' && digits.find_first_not_of('0', next + 1) == std::string::npos;
  const bool odd = next > 0 && (digits[next - 1] - '0') % 2 == 1;
  if (digits[next] > '5' || (digits[next] == '5' && (!half || !halves_to_even || odd))) {
    int k = static_cast<int>(kept.size()) - 1;
    while (k >= 0 && kept[static_cast<std::size_t>(k)] == '9') {
      kept[static_cast<std::size_t>(k--)] = '0';
    }
    if (k < 0) {
      kept.insert(kept.begin(), '1');
      ++point;
    } else {
      ++kept[static_cast<std::size_t>(k)];
    }
  }
  std::string whole = kept.substr(0, static_cast<std::size_t>(point));
  whole.erase(0, whole.find_first_not_of('0'));
  if (whole.empty()) {
    whole = "0";
  }
  const std::string fraction = kept.substr(static_cast<std::size_t>(point));
  // The sign stays, as "%f" keeps it on a negative figure that rounds to 0.000000.
  return (negative ? "-" : "") + whole + "." + fraction;
}

std::string decimal_rounding_halves_away(const std::string& text) {
  return decimal_rounding(text, false);
}

// What a spreadsheet shows of a cell holding `text` with the six-decimal format, where it
// rounds halves away from zero: from the text itself, and from the double it reads kept to 15
// significant digits.
void expect_spreadsheets_show(const std::string& text, const std::string& console) {
  EXPECT_EQ(decimal_rounding_halves_away(text), console) << text;
  EXPECT_EQ(decimal_rounding(text, true), console) << text;
  // And from the binary value it reads, to 25 digits.
  char binary[64];
  std::snprintf(binary, sizeof binary, "%.25e", std::strtod(text.c_str(), nullptr));
  EXPECT_EQ(decimal_rounding_halves_away(binary), console) << text << " as " << binary;
  char fifteen[64];
  std::snprintf(fifteen, sizeof fifteen, "%.15e", std::strtod(text.c_str(), nullptr));
  EXPECT_EQ(decimal_rounding_halves_away(fifteen), console) << text << " as " << fifteen;
}

void expect_cell_text_keeps_the_float(float value) {
  const std::string text = cell_float_text(value).text;
  SCOPED_TRACE(console_text(value) + " as " + text);
  EXPECT_EQ(std::strtof(text.c_str(), nullptr), value);
  char shown[64];
  std::snprintf(shown, sizeof shown, "%f", std::strtod(text.c_str(), nullptr));
  EXPECT_EQ(shown, console_text(value));
  // A spreadsheet shows 15 significant digits at most: six decimals of figures below 1e9.
  if (std::fabs(value) < 1e9f) {
    expect_spreadsheets_show(text, console_text(value));
  }
  // One digit fewer does not do: the text is the shortest.
  for (int digits = 1; digits < 17; ++digits) {
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*g", digits, static_cast<double>(value));
    if (std::strlen(shorter) >= text.size()) {
      break;
    }
    char shorter_shown[64];
    std::snprintf(shorter_shown, sizeof shorter_shown, "%f", std::strtod(shorter, nullptr));
    char binary[64];
    std::snprintf(binary, sizeof binary, "%.25e", std::strtod(shorter, nullptr));
    // A shorter text at a midpoint is passed over on purpose: which way it shows depends on
    // the spreadsheet.
    const double read = std::strtod(shorter, nullptr);
    const double shown_value = std::strtod(console_text(value).c_str(), nullptr);
    const bool at_midpoint = std::fabs(std::fabs(read - shown_value) - 0.5e-6) < 1e-12;
    const bool shows_everywhere = !at_midpoint &&
                                  decimal_rounding(shorter, false) == console_text(value) &&
                                  decimal_rounding(shorter, true) == console_text(value) &&
                                  decimal_rounding(binary, false) == console_text(value);
    EXPECT_FALSE(std::strtof(shorter, nullptr) == value && console_text(value) == shorter_shown &&
                 shows_everywhere)
        << shorter;
  }
}

TEST(CellFloatText, ReadsBackToTheFloatAndShowsTheConsolesSixDecimals) {
  // The example's figures, a figure "%f" rounds up (17.799999 is the float nearest 17.8), large
  // and small ones and the float below 1.
  for (const float value : {111.499985f, 17.8f, 0.300018f, 89.899994f, -309.070007f, 0.0f, 90.0f,
                            1e30f, 1e-30f, 123456.7f, 0.99999994f, 16777215.0f, -0.1f}) {
    expect_cell_text_keeps_the_float(value);
  }
  std::mt19937 random(20261225);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int k = 0; k < 20000; ++k) {
    std::uint32_t word = bits(random);
    float value;
    std::memcpy(&value, &word, sizeof value);
    // Finite floats of the sizes a table's sums reach.
    if (std::isfinite(value) && std::fabs(value) < 1e12f) {
      expect_cell_text_keeps_the_float(value);
    }
  }
}

TEST(CellFloatText, AFigureHalfwayBetweenTwoSixDecimalTextsShowsTheConsolesOne) {
  // 2^-7 = 0.0078125 and 45 + 2^-7: "%f" rounds the exact halves to even, 0.007812; a spreadsheet
  // rounding halves away from zero would show 0.007813 of the exact value.
  for (const float value : {0.0078125f, 45.0078125f, -3.0390625f, 0.0390625f}) {
    expect_cell_text_keeps_the_float(value);
    // The exact value's own text would show the other neighbour where halves go away from zero.
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.9g", static_cast<double>(value));
    EXPECT_NE(decimal_rounding_halves_away(exact), console_text(value)) << exact;
  }
}

TEST(CellFloatText, NoNumberForAnInfinityOrANaN) {
  EXPECT_STREQ(cell_float_text(INFINITY).text, "");
  EXPECT_STREQ(cell_float_text(NAN).text, "");
  EXPECT_EQ(real_cell(-INFINITY).kind, CellKind::text);
  EXPECT_EQ(real_cell(-INFINITY).text, "-inf");
  EXPECT_EQ(real_cell(2.5f).kind, CellKind::real);
}

TEST(SheetCells, CountsBeyondADoublesWholeNumbersAreText) {
  EXPECT_EQ(count_cell(plan_count_of(268435456)).kind, CellKind::whole);
  EXPECT_EQ(count_cell(plan_count_of(268435456)).text, "268435456");
  EXPECT_EQ(count_cell(plan_count_of((1ULL << 53) - 1)).kind, CellKind::whole);
  const Cell beyond = count_cell(plan_count_of(1ULL << 53));
  EXPECT_EQ(beyond.kind, CellKind::text);
  EXPECT_EQ(beyond.text, "9007199254740992");
  PlanCount huge = plan_count_of(1);
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(multiply_plans(&huge, 1000000000U));
  }
  EXPECT_EQ(count_cell(huge).text, "1" + std::string(45, '0'));
}

TEST(SheetCells, ColumnNamesGoOnFromZToAa) {
  const std::pair<int, const char*> cases[] = {{0, "A"},     {25, "Z"},    {26, "AA"},
                                               {51, "AZ"},   {52, "BA"},   {701, "ZZ"},
                                               {702, "AAA"}, {1029, "AMP"}};
  for (const auto& [column, name] : cases) {
    EXPECT_EQ(column_name(column), name) << column;
  }
}

TEST(XmlText, EscapesTheReservedCharactersAndKeepsOnlyWellFormedUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&apos;"},
      {"produção.csv", "produção.csv"},
      {"\xe2\x82\xac", "\xe2\x82\xac"},          // the euro sign
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // beyond the basic plane
      {"a\xe7"
       "b",
       "a\\xE7b"},                          // Latin-1, not UTF-8
      {"\xc0\xaf", "\\xC0\\xAF"},           // an overlong '/'
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xe2\x82", "\\xE2\\x82"},           // cut short
      {std::string("tab\there\x01", 9), "tab\\x09here\\x01"},
  };
  for (const auto& [text, escaped] : cases) {
    EXPECT_EQ(xml_text(text), escaped) << text;
  }
}

Sheet sample_sheet() {
  Sheet sheet{"Curva", {}, true, {}};
  sheet.rows.push_back({heading_cell("producao"), heading_cell("vpl & <fo>")});
  for (int k = 0; k < 3; ++k) {
    sheet.rows.push_back({real_cell(1.5f * static_cast<float>(k)), real_cell(17.8f + k)});
  }
  sheet.rows.push_back({text_cell("nome \xe7"), {CellKind::blank, ""}, whole_cell(-7)});
  sheet.chart = {"Curva de producao e VPL", "producao", "vpl", 0, 1, 1, 3};
  return sheet;
}

void expect_well_formed(const std::string& xml, const char* part) {
  std::string error;
  EXPECT_TRUE(is_well_formed_xml(xml, &error)) << part << ": " << error << "\n" << xml;
}

TEST(WorkbookParts, EveryPartIsWellFormedXml) {
  const Sheet sheets[] = {sample_sheet(), Sheet{"Plano", {{whole_cell(1)}}, false, {}}};
  expect_well_formed(content_types_xml(sheets, 2), "content types");
  expect_well_formed(package_relationships_xml(), "package relationships");
  expect_well_formed(workbook_xml(sheets, 2), "workbook");
  expect_well_formed(workbook_relationships_xml(2), "workbook relationships");
  expect_well_formed(styles_xml(), "styles");
  expect_well_formed(sheet_xml(sheets[0]), "sheet with a chart");
  expect_well_formed(sheet_xml(sheets[1]), "sheet");
  expect_well_formed(sheet_relationships_xml(0), "sheet relationships");
  expect_well_formed(drawing_xml(sheets[0]), "drawing");
  expect_well_formed(drawing_relationships_xml(0), "drawing relationships");
  expect_well_formed(chart_xml(sheets[0]), "chart");
}

TEST(WorkbookParts, CellsHoldTheirNumbersWithTheirFormats) {
  const std::string xml = sheet_xml(sample_sheet());
  // Reals carry the six-decimal style, whole numbers none, text is inline and escaped.
  EXPECT_NE(xml.find("<c r=\"B2\" s=\"1\"><v>17.799999</v></c>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<c r=\"A4\" s=\"1\"><v>3</v></c>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<c r=\"C5\"><v>-7</v></c>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("r=\"B5\""), std::string::npos) << xml;  // a blank cell is left out
  EXPECT_NE(xml.find("<c r=\"B1\" s=\"2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                     "vpl &amp; &lt;fo&gt;</t></is></c>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<drawing r:id=\"rId1\"/>"), std::string::npos);
  const std::string styles = styles_xml();
  EXPECT_NE(styles.find("formatCode=\"0.000000\""), std::string::npos);
  // Style 1 is the one that applies the six decimals.
  const std::size_t cell_formats = styles.find("<cellXfs");
  const std::size_t second = styles.find("<xf ", styles.find("<xf ", cell_formats) + 1);
  EXPECT_EQ(styles.substr(second, styles.find("/>", second) - second).find("numFmtId=\"164\""),
            std::string("<xf ").size());
}

TEST(WorkbookParts, TheChartDrawsTheSheetsOwnRangesAndCachesTheirValues) {
  const std::string xml = chart_xml(sample_sheet());
  EXPECT_NE(xml.find("<c:scatterChart>"), std::string::npos);
  EXPECT_NE(xml.find("<c:xVal><c:numRef><c:f>'Curva'!$A$2:$A$4</c:f>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<c:yVal><c:numRef><c:f>'Curva'!$B$2:$B$4</c:f>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>17.799999</c:v></c:pt>"
                     "<c:pt idx=\"1\"><c:v>18.799999</c:v></c:pt>"),
            std::string::npos)
      << xml;
  // Two value axes that cross each other.
  EXPECT_NE(xml.find("<c:axId val=\"1\"/><c:axId val=\"2\"/></c:scatterChart>"), std::string::npos);
  EXPECT_NE(xml.find("<c:crossAx val=\"2\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<c:crossAx val=\"1\"/>"), std::string::npos);
}

TEST(WorkbookFile, TheZipHoldsEachPartOnceWithItsContentType) {
  const Sheet sheets[] = {Sheet{"Plano", {{whole_cell(1)}}, false, {}}, sample_sheet()};
  const std::string bytes = workbook_bytes(sheets, 2);
  const std::string types = content_types_xml(sheets, 2);
  for (const char* part :
       {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
        "xl/styles.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml",
        "xl/worksheets/_rels/sheet2.xml.rels", "xl/drawings/drawing2.xml",
        "xl/drawings/_rels/drawing2.xml.rels", "xl/charts/chart2.xml"}) {
    SCOPED_TRACE(part);
    // In a local header and in the central directory at least (the relationships name them too).
    std::size_t found = 0;
    for (std::size_t at = bytes.find(part); at != std::string::npos;
         at = bytes.find(part, at + 1)) {
      ++found;
    }
    EXPECT_GE(found, 2u);
    const std::string name = part;
    if (name.find(".rels") == std::string::npos && name != "[Content_Types].xml") {
      EXPECT_NE(types.find("PartName=\"/" + name + "\""), std::string::npos);
    }
  }
  // The sheet without a chart has no drawing.
  EXPECT_EQ(bytes.find("xl/drawings/drawing1.xml"), std::string::npos);
  EXPECT_EQ(workbook_bytes(sheets, 2), bytes);
}

}  // namespace
