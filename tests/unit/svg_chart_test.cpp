#include "reports/svg_chart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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

std::string written(void (*write)(std::FILE*, const void*), const void* input) {
  std::FILE* file = std::tmpfile();
  write(file, input);
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, read);
  }
  std::fclose(file);
  return text;
}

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
  ChartInput input{};

  explicit ExampleChart(bool with_given) {
    const FrontierResult built = build_frontier(tables.production.data(), tables.npv.data(), 7, 16,
                                                nullptr, FRONTIER_PARTIAL_PLAN_LIMIT);
    curve = built.frontier;
    optimum = exact_optimum(tables.production.data(), tables.npv.data(), 7, 16, 90.0f, 3, 15,
                            ExactBounds{}, 1, optimum_plan);
    const int best = best_frontier_point(curve, 90.0f, 3.0f, 15.0f);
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
    const SelectionTotals totals =
        selection_totals(given, tables.production.data(), tables.npv.data(), 7);
    input.given = {given, totals.production, totals.npv, 0.0f,
                   objective(given, tables.production.data(), tables.npv.data(), 7, 90.0f, 3, 15)};
  }
  ~ExampleChart() { free_frontier(curve); }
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
  const std::size_t start = svg.find("<g id=\"" + axis + "\"");
  const std::string group = svg.substr(start, svg.find("</g>", start) - start);
  const std::regex tick(
      R"re(class="marca" data-valor="([-0-9.]+)" x1="([-0-9.]+)" y1="([-0-9.]+)")re");
  std::vector<std::pair<double, double>> ticks;
  for (auto it = std::sregex_iterator(group.begin(), group.end(), tick);
       it != std::sregex_iterator(); ++it) {
    ticks.emplace_back(std::stod((*it)[1]), std::stod((*it)[vertical ? 3 : 2]));
  }
  return ticks;
}

double on_axis(const std::vector<std::pair<double, double>>& ticks, double value) {
  const auto [v0, p0] = ticks.front();
  const auto [v1, p1] = ticks.back();
  return p0 + (value - v0) / (v1 - v0) * (p1 - p0);
}

// The position a value takes on an axis of the zoomed panel, from its first and last tick.
double position_on_axis(const std::string& svg, const char* axis, bool vertical, double value) {
  const auto ticks = axis_ticks(svg, axis, vertical);
  EXPECT_GE(ticks.size(), 3u) << axis;
  if (ticks.size() < 2) {
    return 0.0;
  }
  return on_axis(ticks, value);
}

// Each tick's short mark stands on the panel's edge where its grid line ends: below the panel on
// the production axis, left of it on the NPV axis, in each panel of the chart.
TEST(SvgChart, EachTickIsMarkedOnTheEdgeOfItsPanel) {
  const std::string svg = ExampleChart(false).svg();
  const std::regex tick(
      R"re(<line x1="([-0-9.]+)" y1="([-0-9.]+)" x2="([-0-9.]+)" y2="([-0-9.]+)" stroke="#e3e3e3"/><line class="marca" data-valor="[^"]*" x1="([-0-9.]+)" y1="([-0-9.]+)" x2="([-0-9.]+)" y2="([-0-9.]+)")re");
  int groups_seen = 0;
  for (const bool vertical : {false, true}) {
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
    ASSERT_LT(left, 90.0);
    ASSERT_GT(right, 90.0);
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
    EXPECT_EQ(optimum[1], printed(totals.production));
    EXPECT_EQ(optimum[2], printed(totals.npv));
    EXPECT_EQ(optimum[3], printed(chart.optimum.value));
    EXPECT_NEAR(std::stod(optimum[4]), position_on_axis(svg, "eixo-x", false, totals.production),
                0.01);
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
    ASSERT_TRUE(std::regex_search(
        svg, contour,
        std::regex(
            R"re(<polyline id="contorno" points="[-0-9.]+,[-0-9.]+ ([-0-9.]+),([-0-9.]+) )re")));
    EXPECT_NEAR(std::stod(contour[1]), position_on_axis(svg, "eixo-x", false, 90.0), 0.01);
    EXPECT_NEAR(std::stod(contour[2]), position_on_axis(svg, "eixo-y", true, chart.optimum.value),
                0.01);

    // The whole panel holds every point of the curve.
    const std::size_t whole = svg.find("<path id=\"curva-inteira\"");
    ASSERT_NE(whole, std::string::npos);
    const std::string path = svg.substr(whole, svg.find("/>", whole) - whole);
    std::size_t points = 0;
    for (std::size_t at = path.find("h0"); at != std::string::npos; at = path.find("h0", at + 2)) {
      ++points;
    }
    EXPECT_EQ(points, static_cast<std::size_t>(chart.curve.count));

    std::smatch given;
    const bool drawn = std::regex_search(
        svg, given,
        std::regex(
            R"re(<rect id="plano-dado" data-producao="([^"]+)" data-vpl="([^"]+)" data-fo="([^"]+)" x="([-0-9.]+)" y="([-0-9.]+)")re"));
    EXPECT_EQ(drawn, with_given);
    if (drawn) {
      EXPECT_EQ(given[1], printed(chart.input.given.production));
      EXPECT_EQ(given[3], printed(chart.input.given.value));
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
  const float best_value = chart.optimum.value;
  const float target = 90.0f;
  const int target_point = best_frontier_point(chart.curve, 90.0f, 3.0f, 15.0f);
  struct Case {
    const char* name;
    bool optimum;
    bool best;
    bool better;
    std::vector<std::string> present;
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
    report.plan_count = plan_count_of(268435456);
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
                      nullptr};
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

}  // namespace
