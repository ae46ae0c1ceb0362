#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tradeoff/frontier.h"

// A plan marked on the chart, with its totals and fo as `objective` gives them.
struct ChartPlan {
  const std::int32_t* plan;
  float production;
  float npv;
  float penalty;
  float value;
};

// What the chart of the curve shows: the curve, the target, the contour of the optimum's fo
// (NPV - penalty = fo*: slope shortfall_weight below the target, excess_weight above it), the
// optimum, and a given plan with its gap when there is one.
struct ChartInput {
  // The files the tables were read from, which the axes name as the units' source: the two
  // tables, the two files of a spreadsheet export, or its one file (both then the same).
  const char* production_source;
  const char* npv_source;
  const Frontier* frontier;
  float target;
  float shortfall_weight;
  float excess_weight;
  ChartPlan optimum;  // its figures in lavra's float arithmetic, whichever arithmetic it is
                      // the optimum of
  bool has_given;
  ChartPlan given;
  // The optimum marked is the exact arithmetic's (its exact value, and how far float rounding can
  // put a plan's fo above its exact value), not the float one's.
  bool optimum_exact;
  double exact_value;
  double float_room;
};

// The chart's size in CSS pixels, as its viewBox and its width and height give it.
inline constexpr int CHART_WIDTH = 900;
inline constexpr int CHART_HEIGHT = 900;

// Writes the chart as SVG to `out`: with the XML declaration when standalone (an .svg file),
// without it for a chart inside an HTML page.
void write_svg_chart(std::FILE* out, const ChartInput& chart, bool standalone);

// A number as `format` (one printf conversion of a double) prints it.
std::string printed(const char* format, double value);

// Writes text to `out` with the five characters that XML and HTML reserve escaped.
void write_escaped(std::FILE* out, const char* text);

// Writes a file's name to `out` as text of a page: readable (each byte that is not a UTF-8
// letter or visible ASCII as \xNN, so that the page stays well-formed) and escaped.
void write_file_name(std::FILE* out, const char* name);
