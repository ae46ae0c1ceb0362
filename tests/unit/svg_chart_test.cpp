/*
 * Checks charts and report pages as text. The writers print to a temporary file, regular
 * expressions pick the marks out of what they wrote, and the figures in the data attributes are
 * compared with ones computed from the tables. Pixel positions are checked against a scale
 * recovered from the axis ticks, so the tests need not know the layout's margins. ExampleChart
 * prepares the tables, frontier, optimum and given plan that the chart tests share, and the page's
 * test reuses its chart input.
 */
#include "reports/svg_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "exact/exact_search.h"
#include "reports/html_report.h"
#include "search/objective.h"
#include "tests/support/example_matrices.h"
#include "tests/support/xml_check.h"
#include "tradeoff/frontier.h"

namespace {

// The chart tests rely on this checker, and one that accepted everything would make their
// assertions empty. `&nbsp;` is among the broken texts because XML predefines only amp, lt, gt,
// quot and apos.
TEST(XmlCheck, TellsWellFormedDocumentsFromBrokenOnes) {
  struct Case {
    const char* text;
    bool well_formed;
  };
  const Case cases[] = {
      {"<a/>", true},
      {"<?xml version=\"1.0\"?>\n<a x=\"1\" y='2'><b>t &amp; &#233; &#xE9;</b><!-- c --></a>\n",
       true},
      {"<a><b></a></b>", false},
      {"<a>", false},
      {"<a x=1/>", false},
      {"<a x=\"1\" x=\"2\"/>", false},
      {"<a x=\"1\"y=\"2\"/>", false},
      {"<a>&nbsp;</a>", false},
      {"<a>1 & 2</a>", false},
      {"<a>1 < 2</a>", false},
      {"<a x=\"<\"/>", false},
      {"<a/><b/>", false},
      {"text<a/>", false},
      {"", false},
      {"<a><!-- x -- y --></a>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(is_well_formed_xml(c.text, &error), c.well_formed) << error;
  }
}

// Returns what a writer prints. The callers pass lambdas without captures, which convert to a
// plain function pointer, so whatever they need travels through `input`; each lambda casts it back
// and must name the type that was passed.
std::string written(void (*write)(std::FILE*, const void*), const void* input) {
  std::FILE* file = std::tmpfile();
  write(file, input);
  std::string text;
  // Goes back to the start, and is also required by C between writing to a stream and reading from
  // it.
  std::rewind(file);
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, read);
  }
  std::fclose(file);
  return text;
}

// Six decimals, as in the chart's data attributes, so figures are compared as text: 90 becomes
// "90.000000".
std::string printed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

TEST(SvgChart, EscapesTheCharactersMarkupReserves) {
  const std::string text =
      written([](std::FILE* out, const void*) { write_escaped(out, "a<b>&\"c\"'d'"); }, nullptr);
  EXPECT_EQ(text, "a&lt;b&gt;&amp;&quot;c&quot;&#39;d&#39;");
}

// The example's chart, with lavra's plan for seed 1 and without a plan.
struct ExampleChart {
  ExampleMatrices tables{EXAMPLES_DIRECTORY};
  Frontier curve{};
  std::int32_t optimum_plan[7]{};
  Optimum optimum{};
  std::int32_t given[7] = {11, 11, 15, 5, 9, 7, 15};
  // Points into this same object, at curve and given, and at a plan inside the curve's storage.
  ChartInput input{};

  explicit ExampleChart(bool with_given) {
    const FrontierResult built = build_frontier(tables.production.data(), tables.npv.data(), 7, 16,
                                                nullptr, FRONTIER_PARTIAL_PLAN_LIMIT);
    // Takes over the frontier's storage, which the destructor frees.
    curve = built.frontier;
    // The exact search finds the optimum apart from the curve. The chart is given the curve's best
    // point instead, so comparing the two later checks one method against the other.
    optimum = exact_optimum(tables.production.data(), tables.npv.data(), 7, 16, 90.0f, 3, 15,
                            ExactBounds{}, 1, optimum_plan);
    const int best = best_frontier_point(curve, 90.0f, 3.0f, 15.0f);
    // Plans lie end to end in curve.plans, seven options each, so the plan of point `best` starts
    // at best * 7.
    input = {"producao.txt",
             "vpl.txt",
             &curve,
             90.0f,
             3.0f,
             15.0f,
             {curve.plans + best * 7, curve.production[best], curve.npv[best],
              frontier_penalty(curve, best, 90.0f, 3.0f, 15.0f),
              frontier_value(curve, best, 90.0f, 3.0f, 15.0f)},
             with_given,
             {},
             false,
             0.0,
             0.0};
    // The given plan's figures are filled in either way; only the with_given flag in the input
    // tells the chart whether to draw it.
    const SelectionTotals totals =
        selection_totals(given, tables.production.data(), tables.npv.data(), 7);
    input.given = {given, totals.production, totals.npv, 0.0f,
                   objective(given, tables.production.data(), tables.npv.data(), 7, 90.0f, 3, 15)};
  }
  ~ExampleChart() { free_frontier(curve); }
  // A copy would free the same frontier twice, and its input would still point into the object it
  // was copied from.
  ExampleChart(const ExampleChart&) = delete;
  ExampleChart& operator=(const ExampleChart&) = delete;

  std::string svg() const {
    return written(
        [](std::FILE* out, const void* chart) {
          write_svg_chart(out, *static_cast<const ChartInput*>(chart), true);
        },
        &input);
  }
};

// The ticks of one axis of the chart, as (value, position) pairs.
std::vector<std::pair<double, double>> axis_ticks(const std::string& svg, const std::string& axis,
                                                  bool vertical) {
  // The closing quote matters: without it "eixo-x" would also match the group "eixo-x-inteira".
  // The group is taken to end at the first "</g>", so it must hold no nested group.
  const std::size_t start = svg.find("<g id=\"" + axis + "\"");
  const std::string group = svg.substr(start, svg.find("</g>", start) - start);
  const std::regex tick(
      R"re(class="marca" data-valor="([-0-9.]+)" x1="([-0-9.]+)" y1="([-0-9.]+)")re");
  std::vector<std::pair<double, double>> ticks;
  for (auto it = std::sregex_iterator(group.begin(), group.end(), tick);
       it != std::sregex_iterator(); ++it) {
    // Capture 1 is the value; the position is y1 on a vertical axis and x1 on a horizontal one.
    ticks.emplace_back(std::stod((*it)[1]), std::stod((*it)[vertical ? 3 : 2]));
  }
  return ticks;
}

// Maps a value to pixels along the straight line through the first and last ticks, and extends it
// beyond them. With ticks 80 at pixel 100 and 100 at pixel 300, the value 90 gives 200. It also
// serves vertical axes, where pixels fall as values rise. There must be at least two ticks with
// different values.
double on_axis(const std::vector<std::pair<double, double>>& ticks, double value) {
  const auto [v0, p0] = ticks.front();
  const auto [v1, p1] = ticks.back();
  return p0 + (value - v0) / (v1 - v0) * (p1 - p0);
}

// The position a value takes on an axis of the zoomed panel, from its first and last tick.
double position_on_axis(const std::string& svg, const char* axis, bool vertical, double value) {
  const auto ticks = axis_ticks(svg, axis, vertical);
  EXPECT_GE(ticks.size(), 3u) << axis;
  // EXPECT_GE records a failure but carries on, so this return keeps on_axis from reading the ends
  // of an empty list.
  if (ticks.size() < 2) {
    return 0.0;
  }
  return on_axis(ticks, value);
}

// A mark of the frontier as the chart writes it.
struct FrontierMark {
  // Figures stay as the text written in the chart, to be compared exactly with printed().
  std::string production;
  std::string npv;
  std::string fo;
  // Read back as a float, since the tests pass it to best_frontier_point to find the mark's point
  // again.
  float target;
  std::string plan;
  // How many points of the curve this mark stands for; more than 1 where close points were merged.
  int points;
  std::string title;
};

// The faint points and the frontier's marks of one panel ("-inteira" or "").
struct PanelMarks {
  int faint = 0;
  std::vector<FrontierMark> frontier;
};

// Relies on the order in which a panel is written: the path of faint points, then the frontier's
// circles, then the optimum. Cutting the text between the first and the last keeps the other
// panel's circles out of the count.
PanelMarks panel_marks(const std::string& svg, const std::string& panel) {
  PanelMarks marks;
  const std::size_t cloud = svg.find("<path id=\"curva" + panel + "\"");
  const std::size_t end = svg.find("id=\"otimo" + panel + "\"");
  EXPECT_NE(cloud, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  if (cloud == std::string::npos || end == std::string::npos) {
    return marks;
  }
  const std::string path = svg.substr(cloud, svg.find("/>", cloud) - cloud);
  // Each faint point is a zero-length stroke, "h0", in one path, so counting those counts the
  // points.
  for (std::size_t at = path.find("h0"); at != std::string::npos; at = path.find("h0", at + 2)) {
    ++marks.faint;
  }
  const std::string part = svg.substr(cloud, end - cloud);
  // The attributes must come in just this order. Others may follow data-pontos, but the title has
  // to come directly after the circle's opening tag.
  const std::regex circle(
      R"re(<circle class="ponto-fronteira" data-producao="([^"]+)" data-vpl="([^"]+)" data-fo="([^"]+)" data-meta="([^"]+)" data-plano="([^"]+)" data-pontos="([0-9]+)"[^>]*><title>([^<]*)</title>)re");
  for (auto it = std::sregex_iterator(part.begin(), part.end(), circle);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    marks.frontier.push_back(
        {m[1], m[2], m[3], std::strtof(m[4].str().c_str(), nullptr), m[5], std::stoi(m[6]), m[7]});
  }
  return marks;
}

std::string spaced_plan(const Frontier& curve, int k) {
  std::string text;
  for (int i = 0; i < curve.n; ++i) {
    text += (i == 0 ? "" : " ") + std::to_string(frontier_plan(curve, k)[i]);
  }
  return text;
}

// The points best at some target, found the long way: at every production of the curve.
std::vector<int> points_best_somewhere(const Frontier& curve, float shortfall, float excess) {
  std::vector<int> points;
  // The curve's own productions are targets enough. A point best at some target is, ties and
  // rounding aside, also best at its own production: its penalty drops to 0 there, and the move
  // can't spare a rival more than it spares this point.
  for (int k = 0; k < curve.count; ++k) {
    points.push_back(best_frontier_point(curve, curve.production[k], shortfall, excess));
  }
  // std::unique drops only neighbouring repeats, so equal indices must first be brought together.
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

// Each tick's short mark stands on the panel's edge where its grid line ends: below the panel on
// the production axis, left of it on the NPV axis, in each panel of the chart.
TEST(SvgChart, EachTickIsMarkedOnTheEdgeOfItsPanel) {
  const std::string svg = ExampleChart(false).svg();
  // Captures 1 to 4 are the grid line's ends and 5 to 8 the mark's. The mark must directly follow
  // its grid line in the text for the pair to match.
  const std::regex tick(
      R"re(<line x1="([-0-9.]+)" y1="([-0-9.]+)" x2="([-0-9.]+)" y2="([-0-9.]+)" stroke="#e3e3e3"/><line class="marca" data-valor="[^"]*" x1="([-0-9.]+)" y1="([-0-9.]+)" x2="([-0-9.]+)" y2="([-0-9.]+)")re");
  int groups_seen = 0;
  for (const bool vertical : {false, true}) {
    // The id is left open on purpose, so that the search finds both "eixo-x" and "eixo-x-inteira".
    const std::string opening = vertical ? "<g id=\"eixo-y" : "<g id=\"eixo-x";
    for (std::size_t start = svg.find(opening); start != std::string::npos;
         start = svg.find(opening, start + 1)) {
      ++groups_seen;
      const std::string group = svg.substr(start, svg.find("</g>", start) - start);
      int ticks = 0;
      for (auto it = std::sregex_iterator(group.begin(), group.end(), tick);
           it != std::sregex_iterator(); ++it, ++ticks) {
        const std::smatch& m = *it;
        if (vertical) {
          EXPECT_EQ(m[7], m[1]) << m[0];  // the mark ends where the grid line starts, at the left
          EXPECT_EQ(m[6], m[2]) << m[0];
          EXPECT_EQ(m[8], m[2]) << m[0];
        } else {
          EXPECT_EQ(m[6], m[4]) << m[0];  // the mark starts where the grid line ends, at the bottom
          EXPECT_EQ(m[5], m[1]) << m[0];
          EXPECT_EQ(m[7], m[1]) << m[0];
        }
      }
      // Without this count, a pattern that matched nothing would let the test pass with no tick
      // compared.
      EXPECT_GE(ticks, 3) << group.substr(0, 40);
    }
  }
  EXPECT_EQ(groups_seen, 4);  // two axes in each of the two panels
}

// The contour of the optimum's fo in each panel, from the panel's left edge to its right: NPV =
// fo* + 3 (90 - production) below the target and fo* + 15 (production - 90) above it, the
// example's weights, so that each side shows its own weight.
TEST(SvgChart, TheContourRisesByTheShortfallWeightBelowTheTargetAndTheExcessWeightAbove) {
  const ExampleChart chart(false);
  const std::string svg = chart.svg();
  const double fo = chart.input.optimum.value;
  for (const std::string panel : {"", "-inteira"}) {
    SCOPED_TRACE(panel);
    const auto x_ticks = axis_ticks(svg, "eixo-x" + panel, false);
    const auto y_ticks = axis_ticks(svg, "eixo-y" + panel, true);
    ASSERT_GE(x_ticks.size(), 2u);
    ASSERT_GE(y_ticks.size(), 2u);
    ASSERT_GE(x_ticks.size(), 3u);
    ASSERT_GE(y_ticks.size(), 3u);
    std::smatch points;
    ASSERT_TRUE(std::regex_search(
        svg, points,
        std::regex(
            "<polyline id=\"contorno" + panel +
            R"re(" points="([-0-9.]+),([-0-9.]+) ([-0-9.]+),([-0-9.]+) ([-0-9.]+),([-0-9.]+)")re")));
    const double left = x_ticks.front().first;
    const double right = x_ticks.back().first;
    // The target must lie strictly between the outer ticks, or one of the two slopes would have no
    // length to be checked on.
    ASSERT_LT(left, 90.0);
    ASSERT_GT(right, 90.0);
    // For example, 10 units below the target the contour stands 30 above the optimum's fo, and 10
    // units above the target it stands 150 above it. These heights may lie past the last tick,
    // where on_axis extends the scale.
    const double expected[3][2] = {
        {left, fo + 3.0 * (90.0 - left)}, {90.0, fo}, {right, fo + 15.0 * (right - 90.0)}};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(std::stod(points[2 * k + 1]), on_axis(x_ticks, expected[k][0]), 0.05) << k;
      EXPECT_NEAR(std::stod(points[2 * k + 2]), on_axis(y_ticks, expected[k][1]), 0.05) << k;
    }
  }
}

TEST(SvgChart, IsWellFormedAndDrawsEachMarkWhereItsFiguresSay) {
  for (const bool with_given : {false, true}) {
    SCOPED_TRACE(with_given);
    const ExampleChart chart(with_given);
    const std::string svg = chart.svg();
    std::string error;
    EXPECT_TRUE(is_well_formed_xml(svg, &error)) << error;

    // The optimum, the exact search's to the bit, drawn at its production and NPV.
    std::smatch optimum;
    ASSERT_TRUE(std::regex_search(
        svg, optimum,
        std::regex(
            R"re(<path id="otimo" data-aritmetica="float" data-producao="([^"]+)" data-vpl="([^"]+)" data-fo="([^"]+)" d="M([-0-9.]+) ([-0-9.]+)l9 9)re")));
    const SelectionTotals totals = selection_totals(
        chart.optimum_plan, chart.tables.production.data(), chart.tables.npv.data(), 7);
    // The attributes come from the curve's best point and the expected figures from the exact
    // search's plan, so the two must agree in production, NPV and fo.
    EXPECT_EQ(optimum[1], printed(totals.production));
    EXPECT_EQ(optimum[2], printed(totals.npv));
    EXPECT_EQ(optimum[3], printed(chart.optimum.value));
    EXPECT_NEAR(std::stod(optimum[4]), position_on_axis(svg, "eixo-x", false, totals.production),
                0.01);
    // The path starts at the mark's top corner, 9 pixels above its centre, so y needs 9 added
    // while x is already the centre's.
    EXPECT_NEAR(std::stod(optimum[5]) + 9, position_on_axis(svg, "eixo-y", true, totals.npv), 0.01);
    EXPECT_NE(svg.find("\u00f3timo na aritm\u00e9tica float: fo =" + printed(chart.optimum.value)),
              std::string::npos);
    EXPECT_NE(svg.find("plano 10 8 12 10 13 8 12"), std::string::npos);

    std::smatch target;
    ASSERT_TRUE(std::regex_search(
        svg, target, std::regex(R"re(<line id="meta" data-producao="([^"]+)" x1="([-0-9.]+)")re")));
    EXPECT_EQ(target[1], printed(90.0));
    EXPECT_NEAR(std::stod(target[2]), position_on_axis(svg, "eixo-x", false, 90.0), 0.01);

    // The contour meets the target's line at the optimum's fo.
    std::smatch contour;
    // Skips the contour's first point and captures the second, the corner where its slope changes.
    ASSERT_TRUE(std::regex_search(
        svg, contour,
        std::regex(
            R"re(<polyline id="contorno" points="[-0-9.]+,[-0-9.]+ ([-0-9.]+),([-0-9.]+) )re")));
    EXPECT_NEAR(std::stod(contour[1]), position_on_axis(svg, "eixo-x", false, 90.0), 0.01);
    EXPECT_NEAR(std::stod(contour[2]), position_on_axis(svg, "eixo-y", true, chart.optimum.value),
                0.01);

    // The whole panel holds every point of the curve: faint, or a mark of the frontier.
    const PanelMarks whole = panel_marks(svg, "-inteira");
    // A mark may stand for several points, so the points it counts are added up rather than the
    // marks.
    int merged = 0;
    for (const FrontierMark& mark : whole.frontier) {
      merged += mark.points;
    }
    EXPECT_EQ(whole.faint + merged, chart.curve.count);

    std::smatch given;
    // Not an assertion: without a given plan the rectangle must be absent, which the next check
    // compares with the flag.
    const bool drawn = std::regex_search(
        svg, given,
        std::regex(
            R"re(<rect id="plano-dado" data-producao="([^"]+)" data-vpl="([^"]+)" data-fo="([^"]+)" x="([-0-9.]+)" y="([-0-9.]+)")re"));
    EXPECT_EQ(drawn, with_given);
    if (drawn) {
      EXPECT_EQ(given[1], printed(chart.input.given.production));
      EXPECT_EQ(given[3], printed(chart.input.given.value));
      // A rectangle is placed by its top left corner; 6.5 pixels, added on each axis, lead to its
      // centre.
      EXPECT_NEAR(std::stod(given[4]) + 6.5,
                  position_on_axis(svg, "eixo-x", false, chart.input.given.production), 0.01);
      EXPECT_NEAR(std::stod(given[5]) + 6.5,
                  position_on_axis(svg, "eixo-y", true, chart.input.given.npv), 0.01);
      EXPECT_NE(svg.find("diferen\u00e7a para o \u00f3timo " +
                         printed(static_cast<double>(chart.optimum.value) -
                                 static_cast<double>(chart.input.given.value))),
                std::string::npos);
    }
  }
}

}  // namespace

namespace {

// The page of the example with lavra's plan for seed 1, from results proven or not as each case
// says: the page says which are not, and of a stopped optimum that it is not proven.
TEST(HtmlReport, SaysWhichResultsAStoppedSearchLeftUnproven) {
  const ExampleChart chart(true);
  // The report takes this value, the target and the target's point by address, so they live
  // outside the loop that builds each page.
  const float best_value = chart.optimum.value;
  const float target = 90.0f;
  const int target_point = best_frontier_point(chart.curve, 90.0f, 3.0f, 15.0f);
  struct Case {
    const char* name;
    // Whether each result counts as proven: the optimum, the list of best plans and the count of
    // plans better than the given one.
    bool optimum;
    bool best;
    bool better;
    std::vector<std::string> present;
    // Phrases that must not appear, so that a page can't claim a proof and deny it at once, or
    // blame a result that was finished.
    std::vector<std::string> absent;
  };
  const std::string stopped = "A busca foi interrompida antes do fim";
  const Case cases[] = {
      {"all proven",
       true,
       true,
       true,
       {"<h1>Plano \u00f3timo comprovado</h1>", "Planos melhores que o dado: 5 de 268435456."},
       {stopped, "sem prova", "achados at\u00e9 a parada"}},
      {"the optimum stopped",
       false,
       false,
       false,
       {"<h1>Melhor plano encontrado: o \u00f3timo n\u00e3o foi comprovado</h1>",
        "o \u00f3timo n\u00e3o foi comprovado. O plano abaixo \u00e9 o melhor que a busca achou; o "
        "fo \u00f3timo \u00e9 no m\u00e1ximo 112.500000.",
        "fo do melhor plano encontrado =" + printed(best_value),
        "Planos com esse valor achados at\u00e9 a parada: 1 de 268435456 (pode haver mais).",
        "Diferen\u00e7a para o melhor plano encontrado"},
       {"Plano \u00f3timo comprovado"}},
      {"the best plans stopped",
       true,
       false,
       true,
       {"<h1>Plano \u00f3timo comprovado</h1>",
        "o \u00f3timo foi comprovado, mas n\u00e3o tudo o que segue. Os melhores planos abaixo "
        "s\u00e3o os achados at\u00e9 a parada, sem prova.</p>",
        "<h2>Os 1 melhores planos achados at\u00e9 a parada, sem prova</h2>"},
       {"A contagem de planos melhores", "Planos melhores que o dado achados"}},
      {"the count of better plans stopped",
       true,
       true,
       false,
       {"o \u00f3timo foi comprovado, mas n\u00e3o tudo o que segue. A contagem de planos "
        "melhores que o dado conta s\u00f3 os achados at\u00e9 a parada.</p>",
        "Planos melhores que o dado achados at\u00e9 a parada: 5 de 268435456 (pode haver "
        "mais)."},
       {"Os melhores planos abaixo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HtmlReportInput report{};
    report.production = chart.tables.production.data();
    report.npv = chart.tables.npv.data();
    report.n = 7;
    report.m = 16;
    // Sixteen options for each of seven mines: 16^7 = 268435456 plans, the total that the expected
    // sentences quote.
    report.plan_count = plan_count_of(268435456);
    // Filled by position, so the order must follow the struct's fields. Only the three flags
    // change from case to case; the bound 112.5 and the counts 1 and 5 are the figures looked for
    // in the page's sentences.
    report.results = {true,
                      {chart.optimum.value, plan_count_of(1)},
                      chart.optimum_plan,
                      c.optimum,
                      112.5,
                      true,
                      1,
                      chart.optimum_plan,
                      &best_value,
                      c.best,
                      true,
                      plan_count_of(5),
                      c.better,
                      0.0,
                      nullptr,
                      false,
                      {}};
    report.targets = &target;
    report.target_points = &target_point;
    report.target_count = 1;
    report.chart = chart.input;
    const std::string html = written(
        [](std::FILE* out, const void* input) {
          write_html_report(out, *static_cast<const HtmlReportInput*>(input));
        },
        &report);
    for (const std::string& text : c.present) {
      EXPECT_NE(html.find(text), std::string::npos) << text;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(html.find(text), std::string::npos) << text;
    }
  }
}

// The frontier's marks are the points best at some target, each the plan that target's optimum
// is (so a planner may ask for it with --meta), with the fo at the chart's target; every point
// the console's summary names as best at a target near the target is among them; the rest of
// the curve is drawn faint; one sentence says what the chart shows.
TEST(SvgChart, TheFrontierIsThePointsOptimalForSomeTargetAndTheRestIsFaint) {
  const ExampleChart chart(true);
  const std::string svg = chart.svg();
  const Frontier& curve = chart.curve;
  const std::vector<int> best = points_best_somewhere(curve, 3.0f, 15.0f);
  // The example must have both several points that are best somewhere and some that never are;
  // otherwise the test couldn't tell marks from faint points.
  ASSERT_GT(best.size(), 3u);
  ASSERT_LT(best.size(), static_cast<std::size_t>(curve.count));
  const PanelMarks whole = panel_marks(svg, "-inteira");
  EXPECT_EQ(whole.faint, curve.count - static_cast<int>(best.size()));
  std::vector<std::string> productions;
  int merged = 0;
  for (const FrontierMark& mark : whole.frontier) {
    SCOPED_TRACE(mark.production);
    // Asking again for the best point at the mark's own target must lead back to that mark: its
    // production, NPV and plan are compared with the point found here.
    const int k = best_frontier_point(curve, mark.target, 3.0f, 15.0f);
    EXPECT_EQ(mark.production, printed(curve.production[k]));
    EXPECT_EQ(mark.npv, printed(curve.npv[k]));
    EXPECT_EQ(mark.plan, spaced_plan(curve, k));
    // The fo is taken at the chart's target, 90, not at the mark's own target, so marks can be
    // compared with the optimum.
    EXPECT_EQ(mark.fo, printed(frontier_value(curve, k, 90.0f, 3.0f, 15.0f)));
    EXPECT_NE(mark.title.find("plano " + mark.plan), std::string::npos);
    EXPECT_NE(std::find(best.begin(), best.end(), k), best.end());
    productions.push_back(mark.production);
    merged += mark.points;
  }
  EXPECT_EQ(merged, static_cast<int>(best.size()));
  for (int target = 80; target <= 100; ++target) {
    // The point is looked up by its printed production, because a merged mark shows the figures of
    // only one of its points.
    const int k = best_frontier_point(curve, static_cast<float>(target), 3.0f, 15.0f);
    EXPECT_NE(std::find(productions.begin(), productions.end(), printed(curve.production[k])),
              productions.end())
        << target;
  }
  // The zoomed panel marks the frontier's points within its window.
  const PanelMarks zoom = panel_marks(svg, "");
  EXPECT_GE(zoom.frontier.size(), 2u);
  // The zoom has to leave some marks out, or its window would show no less than the whole panel.
  EXPECT_LT(zoom.frontier.size(), whole.frontier.size());

  std::smatch sentence;
  ASSERT_TRUE(std::regex_search(svg, sentence,
                                std::regex(R"re(<text id="frase-grafico"[^>]*>([^<]+)</text>)re")));
  const std::string words = sentence[1];
  EXPECT_NE(words.find("\u00f3timos para alguma meta"), std::string::npos) << words;
  // A single full stop shows that it is one sentence, so the text can't hold a number with a
  // decimal point either.
  EXPECT_EQ(std::count(words.begin(), words.end(), '.'), 1) << words;
  EXPECT_NE(svg.find("aria-labelledby=\"titulo-grafico frase-grafico\""), std::string::npos);
}

// Frontier points closer than half a pixel are one mark, which counts them and stands for the
// first; points a pixel or more apart keep their own marks. The curve spans 1000 units over 776
// pixels, so a unit is about three quarters of a pixel.
TEST(SvgChart, FrontierPointsWithinHalfAPixelAreOneMark) {
  struct Case {
    const char* name;
    float second_production;
    float second_npv;
    // The second and third of the four points are the close pair: 3 marks if they merge, 4 if they
    // stay apart.
    int marks;
  };
  // The first pair is one float step apart on each axis: 2^-15 near 500 and 2^-11 near 5000. Two
  // units are about one and a half pixels across, well past the merging distance.
  const Case cases[] = {
      {"a float rounding apart", 500.00003f, 5000.0005f, 3},
      {"a tenth of a unit apart", 500.1f, 5000.1f, 3},
      {"two units apart", 502.0f, 5002.0f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A line of slope 1, below the weights, so that every point is optimal at its production.
    std::vector<float> production = {0.0f, 500.0f, c.second_production, 1000.0f};
    // At the target 500, the last point has 500 more NPV than the second but pays 15 * 500 = 7500
    // for its excess, so the second stays best there.
    std::vector<float> npv = {4500.0f, 5000.0f, c.second_npv, 5500.0f};
    std::vector<std::int32_t> plans = {0, 1, 2, 3};
    // Four points of one mine each. The curve only borrows the vectors' storage, so it must not be
    // passed to free_frontier.
    Frontier curve{4, 1, production.data(), npv.data(), plans.data()};
    ChartInput input{"p.txt",
                     "v.txt",
                     &curve,
                     500.0f,
                     3.0f,
                     15.0f,
                     {plans.data() + 1, 500.0f, 5000.0f, 0.0f, 5000.0f},
                     false,
                     {},
                     false,
                     0.0,
                     0.0};
    const std::string svg = written(
        [](std::FILE* out, const void* chart) {
          write_svg_chart(out, *static_cast<const ChartInput*>(chart), true);
        },
        &input);
    std::string error;
    EXPECT_TRUE(is_well_formed_xml(svg, &error)) << error;
    const PanelMarks whole = panel_marks(svg, "-inteira");
    EXPECT_EQ(whole.faint, 0);
    ASSERT_EQ(static_cast<int>(whole.frontier.size()), c.marks);
    int points = 0;
    for (const FrontierMark& mark : whole.frontier) {
      points += mark.points;
    }
    // Merging loses no point: the counts still add up to the whole curve.
    EXPECT_EQ(points, 4);
    // The merged mark keeps the first point's own figure rather than an average, which for the
    // pair a tenth apart would print as about 500.05.
    EXPECT_EQ(whole.frontier[1].production, printed(500.0));
    EXPECT_EQ(whole.frontier[1].points, c.marks == 3 ? 2 : 1);
  }
}

}  // namespace
