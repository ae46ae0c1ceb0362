#pragma once

#include <string>

#include "workbook/sheet_cells.h"

// The XML parts of a SpreadsheetML workbook (.xlsx) of `count` sheets, sheet k (from 0) at
// xl/worksheets/sheet{k+1}.xml, and, for a sheet with a chart, its drawing and chart at
// xl/drawings/drawing{k+1}.xml and xl/charts/chart{k+1}.xml.

// The cell formats of styles.xml, by index: as it is, six decimals, bold.
inline constexpr int STYLE_PLAIN = 0;
inline constexpr int STYLE_SIX_DECIMALS = 1;
inline constexpr int STYLE_HEADING = 2;

// The real numbers' format: the console's "%f".
inline constexpr const char* SIX_DECIMALS_FORMAT = "0.000000";

std::string content_types_xml(const Sheet* sheets, int count);
std::string package_relationships_xml();
std::string workbook_xml(const Sheet* sheets, int count);
std::string workbook_relationships_xml(int count);
std::string styles_xml();
// Sheet k's cells, and the reference to its drawing when it has a chart.
std::string sheet_xml(const Sheet& sheet);
// A sheet with a chart: its relationship to its drawing k, the drawing's anchor beside the
// columns in use and its relationship to chart k.
std::string sheet_relationships_xml(int k);
std::string drawing_xml(const Sheet& sheet);
std::string drawing_relationships_xml(int k);
// The scatter chart of the sheet's two columns: the references to the cells, with their values
// cached for a reader that draws without reading the sheet.
std::string chart_xml(const Sheet& sheet);
