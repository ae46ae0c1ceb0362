// Opens lavra-exato's chart and HTML report in headless Chromium, as a person would see them:
// screenshots of the sizes asked, the marks where the browser draws them against its own axes,
// the report's text, its width on a phone and its pages on A4. Without a browser the tests are
// skipped, unless LAVRA_REQUIRE_BROWSER is set (as CI sets it), when they fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/table_folders.h"

namespace {

#ifndef _WIN32

std::string find_browser() {
  if (const char* given = std::getenv("LAVRA_CHROMIUM")) {
    return given;
  }
  const char* path = std::getenv("PATH");
  std::stringstream folders(path == nullptr ? "" : path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::string candidate = folder + "/" + name;
      if (std::FILE* file = std::fopen(candidate.c_str(), "rb")) {
        std::fclose(file);
        return candidate;
      }
    }
  }
  return "";
}

// The example's chart and report, with lavra's plan for seed 1 marked, and the optimum's fo as
// lavra-exato prints it.
struct Views {
  std::string directory;
  std::string fo;
  std::string browser;
};

Views make_views() {
  Views views{example_directory(), "", find_browser()};
  const ProgramResult lavra = run_program(LAVRA_AT_SEED_EXECUTABLE, {"1"}, views.directory);
  write_file(views.directory + "/lavra.txt", lavra.output);
  const ProgramResult exact = run_program(LAVRA_EXATO_EXECUTABLE,
                                          {"--plano-de", "lavra.txt", "--grafico", "grafico.svg",
                                           "--relatorio", "relatorio.html", "--csv"},
                                          views.directory);
  EXPECT_EQ(exact.exit_status, 0) << exact.errors;
  const auto lines = split_lines(exact.output);
  if (lines.size() == 3 && lines[2].rfind("otimo,", 0) == 0) {
    views.fo = lines[2].substr(6, lines[2].find(',', 6) - 6);
  }
  EXPECT_FALSE(views.fo.empty()) << exact.output;
  return views;
}

ProgramResult run_browser(const Views& views, std::vector<std::string> arguments) {
  std::vector<std::string> all = {"--headless",
                                  "--no-sandbox",
                                  "--disable-gpu",
                                  "--hide-scrollbars",
                                  "--no-first-run",
                                  "--mute-audio",
                                  "--user-data-dir=" + views.directory + "/perfil"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return run_program(views.browser, all, views.directory, {}, 120);
}

#define REQUIRE_BROWSER(views)                                                   \
  if ((views).browser.empty()) {                                                 \
    if (std::getenv("LAVRA_REQUIRE_BROWSER") != nullptr) {                       \
      FAIL() << "no chromium on PATH, and LAVRA_REQUIRE_BROWSER is set";         \
    }                                                                            \
    GTEST_SKIP() << "no chromium on PATH (install the Debian package chromium)"; \
  }

// Width and height from a PNG's header.
std::pair<int, int> png_size(const std::string& png) {
  const std::string signature = "\x89PNG\r\n\x1a\n";
  if (png.size() < 24 || png.compare(0, 8, signature) != 0 || png.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  const auto at = [&](std::size_t k) {
    return (static_cast<unsigned>(static_cast<unsigned char>(png[k])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[k + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[k + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(png[k + 3]));
  };
  return {static_cast<int>(at(16)), static_cast<int>(at(20))};
}

TEST(BrowserView, ScreenshotsOfTheChartAndReportHaveTheirSizesAndAreNotBlank) {
  const Views views = make_views();
  REQUIRE_BROWSER(views);
  struct Case {
    const char* page;
    int width;
    int height;
    std::size_t least_bytes;  // a blank page of that size compresses to a few kilobytes
  };
  const Case cases[] = {
      {"grafico.svg", 900, 900, 40000},
      {"relatorio.html", 1000, 2400, 80000},
      {"relatorio.html", 390, 2400, 60000},  // a phone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.width));
    const std::string shot = views.directory + "/tela.png";
    std::remove(shot.c_str());
    const ProgramResult run = run_browser(
        views, {"--window-size=" + std::to_string(c.width) + "," + std::to_string(c.height),
                "--screenshot=" + shot, "file://" + views.directory + "/" + c.page});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::string png = read_file(shot);
    EXPECT_EQ(png_size(png), std::make_pair(c.width, c.height));
    EXPECT_GT(png.size(), c.least_bytes);
  }
}

// What the browser lays out, measured by a script in a copy of the page: each mark's centre and
// each tick's place, in CSS pixels, and the page's width.
const char MEASURE[] =
    "<script>"
    "var out=[];function c(e){var r=e.getBoundingClientRect();"
    "return ((r.left+r.right)/2)+' '+((r.top+r.bottom)/2);}"
    "['otimo','plano-dado','meta'].forEach(function(id){var e=document.getElementById(id);"
    "if(e)out.push('marca '+id+' '+e.getAttribute('data-producao')+' '+"
    "(e.getAttribute('data-vpl')||'0')+' '+c(e));});"
    // Every fifth of the frontier's marks in the panel near the target, which follows its axes.
    "var z=document.getElementById('eixo-x'),f=0;"
    "document.querySelectorAll('.ponto-fronteira').forEach(function(e){"
    "if((z.compareDocumentPosition(e)&4)&&f++%5==0)out.push('marca fronteira-'+f+' '+"
    "e.getAttribute('data-producao')+' '+e.getAttribute('data-vpl')+' '+c(e));});"
    "document.querySelectorAll('#eixo-x .marca').forEach(function(e){"
    "out.push('x '+e.getAttribute('data-valor')+' '+c(e));});"
    "document.querySelectorAll('#eixo-y .marca').forEach(function(e){"
    "out.push('y '+e.getAttribute('data-valor')+' '+c(e));});"
    "out.push('largura '+document.documentElement.scrollWidth+' '+window.innerWidth);"
    "var p=document.createElement('pre');p.id='medidas';p.textContent=out.join('\\n');"
    "document.body.appendChild(p);</script>";

struct Measures {
  std::map<std::string, std::vector<double>> marks;  // production, NPV, x, y
  std::vector<std::vector<double>> x_ticks;          // value, x, y
  std::vector<std::vector<double>> y_ticks;
  double width = 0;
  double window = 0;
};

Measures measured(const Views& views, const std::string& page, int window_width) {
  const ProgramResult run =
      run_browser(views, {"--window-size=" + std::to_string(window_width) + ",1200", "--dump-dom",
                          "file://" + views.directory + "/" + page});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  Measures result;
  const std::size_t start = run.output.find("<pre id=\"medidas\">");
  EXPECT_NE(start, std::string::npos) << run.output.substr(0, 500);
  std::stringstream lines(
      run.output.substr(start + 18, run.output.find("</pre>", start) - start - 18));
  std::string line;
  while (std::getline(lines, line)) {
    std::stringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "marca") {
      std::string id;
      words >> id;
      std::vector<double> values(4);
      words >> values[0] >> values[1] >> values[2] >> values[3];
      result.marks[id] = values;
    } else if (kind == "x" || kind == "y") {
      std::vector<double> values(3);
      words >> values[0] >> values[1] >> values[2];
      (kind == "x" ? result.x_ticks : result.y_ticks).push_back(values);
    } else if (kind == "largura") {
      words >> result.width >> result.window;
    }
  }
  return result;
}

// Where the browser's own ticks put a value: between the first and last, linearly.
double on_axis(const std::vector<std::vector<double>>& ticks, int coordinate, double value) {
  const auto& first = ticks.front();
  const auto& last = ticks.back();
  return first[coordinate] +
         (value - first[0]) / (last[0] - first[0]) * (last[coordinate] - first[coordinate]);
}

TEST(BrowserView, TheMarksAreDrawnWhereTheirFiguresSay) {
  const Views views = make_views();
  REQUIRE_BROWSER(views);
  std::string svg = read_file(views.directory + "/grafico.svg");
  svg = svg.substr(svg.find("<svg"));
  write_file(views.directory + "/medir-grafico.html",
             "<!DOCTYPE html><html><body style=\"margin:0\">" + svg + MEASURE + "</body></html>");
  std::string report = read_file(views.directory + "/relatorio.html");
  report.insert(report.rfind("</body>"), MEASURE);
  write_file(views.directory + "/medir-relatorio.html", report);

  for (const char* page : {"medir-grafico.html", "medir-relatorio.html"}) {
    SCOPED_TRACE(page);
    const Measures m = measured(views, page, 1000);
    ASSERT_GE(m.x_ticks.size(), 3u);
    ASSERT_GE(m.y_ticks.size(), 3u);
    ASSERT_GE(m.marks.size(), 6u);  // the optimum, the given plan, the target and the frontier's
    for (const auto& [id, mark] : m.marks) {
      SCOPED_TRACE(id);
      EXPECT_NEAR(mark[2], on_axis(m.x_ticks, 1, mark[0]), 1.0);
      if (id != "meta") {  // the target's line spans the panel's height
        EXPECT_NEAR(mark[3], on_axis(m.y_ticks, 2, mark[1]), 1.0);
      }
    }
    EXPECT_NEAR(m.marks.at("meta")[0], 90.0, 0.0);
  }
  // On a phone the page and the chart are as wide as the screen: wide tables scroll inside their
  // own box, and the chart shrinks to show itself whole.
  for (const char* page : {"medir-grafico.html", "medir-relatorio.html"}) {
    SCOPED_TRACE(page);
    const Measures phone = measured(views, page, 390);
    EXPECT_GT(phone.window, 0);
    EXPECT_LE(phone.width, phone.window);
    ASSERT_GE(phone.x_ticks.size(), 3u);
    EXPECT_LE(phone.x_ticks.back()[1], phone.window);
  }
}

// The page and the chart name the arithmetic of the optimum they show, in the browser's own
// reading of them, and the exact optimum's mark is drawn where its float figures say.
TEST(BrowserView, ThePageAndChartNameTheArithmeticOfTheirOptimum) {
  struct Case {
    std::vector<std::string> arguments;
    std::string arithmetic;
    std::vector<std::string> page_says;
  };
  const Case cases[] = {
      {{},
       "float",
       {"\u00f3timo na aritm\u00e9tica float: fo =111.499985",
        "\u00d3timo comprovado na aritm\u00e9tica float do lavra",
        "o \u00f3timo \u00e9 o mesmo plano, de fo exato 111.499993."}},
      {{"--aritmetica", "exata"},
       "exata",
       {"\u00f3timo na aritm\u00e9tica exata: fo =111.499993",
        "fo float =111.499985; folga 0.00106034",
        "fo \u00f3timo na aritm\u00e9tica exata =111.499993</p>",
        "n\u00e3o foi pedido (--aritmetica exata)", "id=\"melhores-ausentes\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arithmetic);
    Views views{example_directory(), "", find_browser()};
    REQUIRE_BROWSER(views);
    std::vector<std::string> arguments = {"--grafico", "grafico.svg", "--relatorio",
                                          "relatorio.html"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult exact = run_program(LAVRA_EXATO_EXECUTABLE, arguments, views.directory);
    ASSERT_EQ(exact.exit_status, 0) << exact.errors;
    const ProgramResult dom =
        run_browser(views, {"--dump-dom", "file://" + views.directory + "/relatorio.html"});
    ASSERT_EQ(dom.exit_status, 0) << dom.errors;
    EXPECT_NE(dom.output.find("id=\"aritmetica\" data-aritmetica=\"" + c.arithmetic + "\""),
              std::string::npos);
    EXPECT_NE(dom.output.find("id=\"otimo\" data-aritmetica=\"" + c.arithmetic + "\""),
              std::string::npos);
    for (const std::string& text : c.page_says) {
      EXPECT_NE(dom.output.find(text), std::string::npos) << text;
    }
    std::string report = read_file(views.directory + "/relatorio.html");
    report.insert(report.rfind("</body>"), MEASURE);
    write_file(views.directory + "/medir-relatorio.html", report);
    const Measures m = measured(views, "medir-relatorio.html", 1000);
    ASSERT_GE(m.x_ticks.size(), 3u);
    ASSERT_GE(m.y_ticks.size(), 3u);
    ASSERT_EQ(m.marks.count("otimo"), 1u);
    const auto& mark = m.marks.at("otimo");
    EXPECT_NEAR(mark[2], on_axis(m.x_ticks, 1, mark[0]), 1.0);
    EXPECT_NEAR(mark[3], on_axis(m.y_ticks, 2, mark[1]), 1.0);
  }
}

TEST(BrowserView, TheReportsTextHoldsTheOptimumAndPrintsOnA4) {
  const Views views = make_views();
  REQUIRE_BROWSER(views);
  const ProgramResult dom =
      run_browser(views, {"--dump-dom", "file://" + views.directory + "/relatorio.html"});
  ASSERT_EQ(dom.exit_status, 0) << dom.errors;
  EXPECT_NE(dom.output.find("fo \u00f3timo =" + views.fo + "</p>"), std::string::npos);
  EXPECT_NE(dom.output.find("\u00f3timo na aritm\u00e9tica float: fo =" + views.fo),
            std::string::npos);  // the chart

  const std::string pdf_path = views.directory + "/relatorio.pdf";
  const ProgramResult print =
      run_browser(views, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf_path,
                          "file://" + views.directory + "/relatorio.html"});
  ASSERT_EQ(print.exit_status, 0) << print.errors;
  const std::string pdf = read_file(pdf_path);
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  // Every page A4: 210 x 297 mm, 595.28 x 841.89 points, as the browser rounds them.
  std::size_t pages = 0;
  for (std::size_t at = pdf.find("/MediaBox ["); at != std::string::npos;
       at = pdf.find("/MediaBox [", at + 1)) {
    std::stringstream box(pdf.substr(at + 11, 60));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    box >> x0 >> y0 >> x1 >> y1;
    EXPECT_NEAR(x1 - x0, 595.28, 1.5);
    EXPECT_NEAR(y1 - y0, 841.89, 1.5);
    ++pages;
  }
  EXPECT_GE(pages, 1u);
  EXPECT_LE(pages, 4u);
}

#else

TEST(BrowserView, OpenedOnLinuxOnly) {
  GTEST_SKIP() << "headless Chromium runs beside the Linux build";
}

#endif

}  // namespace
