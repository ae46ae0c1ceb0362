/*
 * Writes one SVG chart of the frontier's points, the target, the contour of plans worth as much as
 * the optimum, the optimum itself and, if there is one, a given plan. The data's extremes and the
 * target fix two axes rounded to whole steps, and a Scale turns every value into pixels through
 * them. Elements are written straight to the stream in painting order, so what comes later covers
 * what came before: grid, frame, clipped curves, marks with their labels, then the legend. Text
 * that goes through write_label is escaped on the way out.
 */
#include "exact/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "exact/gap.h"

namespace {

// The plot area inside the chart, in pixels.
constexpr double LEFT = 92.0;
constexpr double RIGHT = 28.0;
// Leaves room for the title and the line of parameters, whose baselines are at 28 and 50.
constexpr double TOP = 78.0;
// Holds the tick labels, 21 below the plot, and the axis title, 48 below it.
constexpr double BOTTOM = 70.0;

// An axis: its range, rounded out to whole steps, and the step between its ticks.
struct Axis {
  double low;
  double high;
  double step;
};

// About seven ticks at 1, 2 or 5 times a power of ten.
Axis axis_over(double low, double high) {
  // A single value would give a span of 0, whose logarithm is infinite and by which Scale would
  // divide, so it is widened by 1 on each side.
  if (!(high > low)) {
    low -= 1.0;
    high += 1.0;
  }
  const double raw = (high - low) / 7.0;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  // Between 1 and 10, so one of the four cases gives a round step. For 130 to 870, raw is about
  // 105.7, magnitude 100 and the ratio 1.06, which makes the step 100 and the axis 100 to 900.
  const double ratio = raw / magnitude;
  const double step = (ratio < 1.5   ? 1.0
                       : ratio < 3.0 ? 2.0
                       : ratio < 7.0 ? 5.0
                                     : 10.0) *
                      magnitude;
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// Maps values to pixels. Both axes must have high above low, which axis_over provides. SVG's y
// grows downwards, so py subtracts from the plot's bottom edge.
struct Scale {
  Axis x;
  Axis y;
  double px(double value) const {
    return LEFT + (value - x.low) / (x.high - x.low) * (CHART_WIDTH - LEFT - RIGHT);
  }
  double py(double value) const {
    return CHART_HEIGHT - BOTTOM -
           (value - y.low) / (y.high - y.low) * (CHART_HEIGHT - TOP - BOTTOM);
  }
};

std::string plan_text(const std::int32_t* plan, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    text += (i == 0 ? "" : " ") + std::to_string(plan[i]);
  }
  return text;
}

// A tick's label: the step's decimals and no more, and no "-0".
std::string tick_label(double value, double step) {
  // A step of 0.05 has -log10 of about 1.3 and gets 2 decimals. The 1e-9 keeps a step such as 0.1,
  // whose logarithm may come out a hair above 1, from getting one decimal too many.
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  char text[64];
  // Ticks are reached by repeated addition, so the one at zero may be a tiny number of either
  // sign; anything far below a step is printed as 0.
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value) < step * 1e-9 ? 0.0 : value);
  return text;
}

// A label of one or more lines, with a white halo so that it reads over the points.
void write_label(std::FILE* out, double x, double y, const char* anchor, const std::string* lines,
                 int count, const char* id) {
  std::fprintf(out,
               "<text id=\"%s\" x=\"%.2f\" y=\"%.2f\" text-anchor=\"%s\" font-size=\"13\" "
               "stroke=\"#fff\" stroke-width=\"4\" stroke-linejoin=\"round\" "
               "paint-order=\"stroke\" fill=\"#000\">",
               id, x, y, anchor);
  for (int k = 0; k < count; ++k) {
    // Each tspan sets x again, so that every line is anchored at the same place, and dy moves it
    // down from the line before.
    std::fprintf(out, "<tspan x=\"%.2f\" dy=\"%s\">", x, k == 0 ? "0" : "1.25em");
    write_escaped(out, lines[k].c_str());
    std::fprintf(out, "</tspan>");
  }
  std::fprintf(out, "</text>\n");
}

// `format` must take exactly one double; a result longer than 127 characters is cut.
std::string printed(const char* format, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// Escapes both kinds of quote as well, so the result fits in an attribute as in an element's text.
// Other bytes pass unchanged, which keeps UTF-8 sequences whole.
void write_escaped(std::FILE* out, const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    switch (*c) {
      case '<':
        std::fputs("&lt;", out);
        break;
      case '>':
        std::fputs("&gt;", out);
        break;
      case '&':
        std::fputs("&amp;", out);
        break;
      case '"':
        std::fputs("&quot;", out);
        break;
      case '\'':
        std::fputs("&#39;", out);
        break;
      default:
        std::fputc(*c, out);
    }
  }
}

void write_svg_chart(std::FILE* out, const ChartInput& chart, bool standalone) {
  const Frontier& curve = *chart.frontier;
  // Reads the first and last points as the ends of the production range, so the frontier needs at
  // least one point and increasing production. The NPV's extremes may lie anywhere, hence the
  // scan.
  double low_x = curve.production[0];
  double high_x = curve.production[curve.count - 1];
  double low_y = curve.npv[0];
  double high_y = curve.npv[0];
  for (int k = 0; k < curve.count; ++k) {
    low_y = std::min(low_y, static_cast<double>(curve.npv[k]));
    high_y = std::max(high_y, static_cast<double>(curve.npv[k]));
  }
  // The target joins the range so that its line falls inside the plot even when no plan reaches
  // it.
  low_x = std::min(low_x, static_cast<double>(chart.target));
  high_x = std::max(high_x, static_cast<double>(chart.target));
  const Scale scale{axis_over(low_x, high_x), axis_over(low_y, high_y)};
  const double plot_right = CHART_WIDTH - RIGHT;
  const double plot_bottom = CHART_HEIGHT - BOTTOM;

  // The XML declaration may stand only at the very start of a document, so a chart placed inside
  // another one goes without it.
  if (standalone) {
    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  }
  std::fprintf(out,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
               "viewBox=\"0 0 %d %d\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" "
               "role=\"img\" aria-labelledby=\"titulo-grafico\">\n",
               CHART_WIDTH, CHART_HEIGHT, CHART_WIDTH, CHART_HEIGHT);
  std::fprintf(
      out, "<title id=\"titulo-grafico\">Maior VPL para cada produ\u00e7\u00e3o total</title>\n");
  std::fprintf(out, "<rect width=\"%d\" height=\"%d\" fill=\"#fff\"/>\n", CHART_WIDTH,
               CHART_HEIGHT);
  std::fprintf(out,
               "<text x=\"%.2f\" y=\"28\" font-size=\"19\" font-weight=\"bold\">Maior VPL para "
               "cada produ\u00e7\u00e3o total</text>\n",
               LEFT);
  std::fprintf(out,
               "<text x=\"%.2f\" y=\"50\" font-size=\"13\" fill=\"#333\">meta %g; penalidade de "
               "%g por unidade abaixo da meta e de %g por unidade acima; %d pontos</text>\n",
               LEFT, static_cast<double>(chart.target), static_cast<double>(chart.shortfall_weight),
               static_cast<double>(chart.excess_weight), curve.count);

  // Grid and ticks.
  std::fprintf(out, "<g id=\"eixo-x\" font-size=\"12\" text-anchor=\"middle\">\n");
  // The tolerance of a millionth of a step keeps the last tick when the additions have drifted
  // slightly above the axis's end.
  for (double tick = scale.x.low; tick <= scale.x.high + scale.x.step * 1e-6;
       tick += scale.x.step) {
    const double x = scale.px(tick);
    // Three elements for each tick: the grid line over the plot's height, a 6 pixel mark below the
    // plot, and the label. data-valor repeats the label's text.
    std::fprintf(out,
                 "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#e0e0e0\"/>"
                 "<line class=\"marca\" data-valor=\"%s\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" "
                 "y2=\"%.2f\" stroke=\"#000\"/>"
                 "<text x=\"%.2f\" y=\"%.2f\">%s</text>\n",
                 x, TOP, x, plot_bottom, tick_label(tick, scale.x.step).c_str(), x, plot_bottom, x,
                 plot_bottom + 6, x, plot_bottom + 21, tick_label(tick, scale.x.step).c_str());
  }
  std::fprintf(out, "</g>\n<g id=\"eixo-y\" font-size=\"12\" text-anchor=\"end\">\n");
  for (double tick = scale.y.low; tick <= scale.y.high + scale.y.step * 1e-6;
       tick += scale.y.step) {
    const double y = scale.py(tick);
    // The label's baseline is 4 pixels below the tick, which centres the digits on it by eye.
    std::fprintf(out,
                 "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#e0e0e0\"/>"
                 "<line class=\"marca\" data-valor=\"%s\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" "
                 "y2=\"%.2f\" stroke=\"#000\"/>"
                 "<text x=\"%.2f\" y=\"%.2f\">%s</text>\n",
                 LEFT, y, plot_right, y, tick_label(tick, scale.y.step).c_str(), LEFT - 6, y, LEFT,
                 y, LEFT - 9, y + 4, tick_label(tick, scale.y.step).c_str());
  }
  std::fprintf(out, "</g>\n");
  // Drawn after the grid, so the frame covers the ends of the grid lines.
  std::fprintf(out,
               "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"none\" "
               "stroke=\"#000\"/>\n",
               LEFT, TOP, plot_right - LEFT, plot_bottom - TOP);
  std::fprintf(
      out,
      "<text x=\"%.2f\" y=\"%.2f\" font-size=\"14\" text-anchor=\"middle\">Produ\u00e7\u00e3o "
      "total (unidade de producao.txt)</text>\n",
      (LEFT + plot_right) / 2, CHART_HEIGHT - 22.0);
  std::fprintf(out,
               "<text transform=\"translate(22 %.2f) rotate(-90)\" font-size=\"14\" "
               "text-anchor=\"middle\">VPL total (unidade de vpl.txt)</text>\n",
               (TOP + plot_bottom) / 2);

  // The y axis is fitted to the curve alone, so the contour can rise far beyond it; the clip cuts
  // it at the frame. The group stays open until the curve is written, and the marks that follow
  // are not clipped.
  std::fprintf(out,
               "<clipPath id=\"area\"><rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" "
               "height=\"%.2f\"/></clipPath>\n<g clip-path=\"url(#area)\">\n",
               LEFT, TOP, plot_right - LEFT, plot_bottom - TOP);
  // The target, then the contour of fo*, then the curve's points above both.
  const double target_x = scale.px(chart.target);
  std::fprintf(out,
               "<line id=\"meta\" data-producao=\"%f\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" "
               "y2=\"%.2f\" stroke=\"#000\" stroke-width=\"1.5\" stroke-dasharray=\"7 5\"/>\n",
               static_cast<double>(chart.target), target_x, TOP, target_x, plot_bottom);
  const double best = chart.optimum.value;
  // On the contour NPV minus penalty equals the optimum's fo, so its NPV is fo plus the penalty at
  // that production. With fo 500, target 100, a shortfall weight of 2 and an axis from 80, the
  // left end is at 500 + 2 * 20 = 540.
  const double contour_left = best + static_cast<double>(chart.shortfall_weight) *
                                         (static_cast<double>(chart.target) - scale.x.low);
  const double contour_right = best + static_cast<double>(chart.excess_weight) *
                                          (scale.x.high - static_cast<double>(chart.target));
  // The penalty is linear on each side of the target and 0 at it, so three points draw the contour
  // exactly, with its corner at the target.
  std::fprintf(out,
               "<polyline id=\"contorno\" points=\"%.2f,%.2f %.2f,%.2f %.2f,%.2f\" fill=\"none\" "
               "stroke=\"#d95f02\" stroke-width=\"2.5\"/>\n",
               scale.px(scale.x.low), scale.py(contour_left), target_x, scale.py(best),
               scale.px(scale.x.high), scale.py(contour_right));
  std::fprintf(out,
               "<path id=\"curva\" fill=\"none\" stroke=\"#1f4e79\" stroke-width=\"3.2\" "
               "stroke-linecap=\"round\" d=\"");
  // Each point is a segment of zero length, which the round cap turns into a dot as wide as the
  // stroke. One path holds them all, so a long frontier does not need an element for every point.
  for (int k = 0; k < curve.count; ++k) {
    std::fprintf(out, "M%.2f %.2fh0", scale.px(curve.production[k]), scale.py(curve.npv[k]));
  }
  std::fprintf(out, "\"/>\n</g>\n");

  // The optimum: a diamond, and its label to the left, above the curve.
  const int n = curve.n;
  const double ox = scale.px(chart.optimum.production);
  const double oy = scale.py(chart.optimum.npv);
  // The path starts at the top corner, 8 above the centre, and goes round by 8 pixel diagonals, so
  // the diamond is centred on the optimum.
  std::fprintf(out,
               "<g id=\"otimo\" data-producao=\"%f\" data-vpl=\"%f\" data-fo=\"%f\">"
               "<path d=\"M%.2f %.2fl8 8l-8 8l-8 -8z\" fill=\"#c0392b\" stroke=\"#000\" "
               "stroke-width=\"1.5\"/></g>\n",
               static_cast<double>(chart.optimum.production),
               static_cast<double>(chart.optimum.npv), best, ox, oy - 8);
  const std::string optimum_lines[] = {
      "\u00f3timo: fo =" + printed("%f", best), "plano " + plan_text(chart.optimum.plan, n),
      "produ\u00e7\u00e3o " + printed("%f", chart.optimum.production) + ", VPL " +
          printed("%f", chart.optimum.npv)};
  // Anchored at its end, the text runs to the left of the diamond. The first baseline is held at
  // least 14 below the plot's top, so a high optimum does not push the label into the headings.
  write_label(out, ox - 14, std::max(oy - 44, TOP + 14), "end", optimum_lines, 3, "rotulo-otimo");

  // chart.given is read only under this flag; the legend tests it again for its fifth row.
  if (chart.has_given) {
    const double gx = scale.px(chart.given.production);
    const double gy = scale.py(chart.given.npv);
    const Gap gap = gap_to_optimum(chart.given.value, chart.optimum.value);
    // A square of side 13 moved back by 6.5, so its centre is the plan's point.
    std::fprintf(out,
                 "<g id=\"plano-dado\" data-producao=\"%f\" data-vpl=\"%f\" data-fo=\"%f\">"
                 "<rect x=\"%.2f\" y=\"%.2f\" width=\"13\" height=\"13\" fill=\"#fff\" "
                 "stroke=\"#000\" stroke-width=\"2.5\"/></g>\n",
                 static_cast<double>(chart.given.production), static_cast<double>(chart.given.npv),
                 static_cast<double>(chart.given.value), gx - 6.5, gy - 6.5);
    // The percentage is added only when the gap has one; otherwise the line ends with the
    // difference.
    const std::string given_lines[] = {
        "plano dado: fo =" + printed("%f", chart.given.value),
        "plano " + plan_text(chart.given.plan, n),
        "diferen\u00e7a para o \u00f3timo " + printed("%f", gap.value) +
            (gap.has_per_cent ? " (" + printed("%.2f", gap.per_cent) + " %)" : "")};
    // The two lines after the first take 2 * 1.25 * 13 = 32.5 pixels, so a first baseline at least
    // 40 above the plot's bottom keeps all three inside.
    write_label(out, gx + 14, std::min(gy + 24, plot_bottom - 40), "start", given_lines, 3,
                "rotulo-plano-dado");
  }

  // The legend, in the lower right corner, which the curve (the highest NPV of each production)
  // leaves empty: one row a mark, its sample left of its words.
  const int rows = chart.has_given ? 5 : 4;
  // The box is 250 wide and stands 12 from the right edge, which makes 262.
  const double lx = plot_right - 262;
  // Its height is 14 + 20 * rows, 114 for five rows, and the box ends 12 above the plot's bottom.
  // That formula is repeated in the rect below and both must change together.
  const double ly = plot_bottom - 12 - (14 + 20 * rows);
  std::fprintf(out,
               "<g id=\"legenda\" font-size=\"12\"><rect x=\"%.2f\" y=\"%.2f\" width=\"250\" "
               "height=\"%d\" fill=\"#fff\" stroke=\"#999\"/>\n",
               lx, ly, 14 + 20 * rows);
  // The middle line of a row: the first is 17 below the box's top and, with five rows, the last is
  // at 97, again 17 from the edge.
  const auto row_y = [&](int row) { return ly + 17 + 20 * row; };
  std::fprintf(out,
               "<path d=\"M%.2f %.2fh0M%.2f %.2fh0M%.2f %.2fh0\" stroke=\"#1f4e79\" "
               "stroke-width=\"3.2\" stroke-linecap=\"round\"/>",
               lx + 12, row_y(0) + 1, lx + 20, row_y(0) - 2, lx + 28, row_y(0) + 2);
  std::fprintf(out,
               "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#d95f02\" "
               "stroke-width=\"2.5\"/>",
               lx + 8, row_y(1), lx + 34, row_y(1));
  std::fprintf(out,
               "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#000\" "
               "stroke-width=\"1.5\" stroke-dasharray=\"7 5\"/>",
               lx + 8, row_y(2), lx + 34, row_y(2));
  // Like the square of the next row, it is centred at lx + 21, the middle of the line samples that
  // run from 8 to 34.
  std::fprintf(out, "<path d=\"M%.2f %.2fl6 6l-6 6l-6 -6z\" fill=\"#c0392b\" stroke=\"#000\"/>",
               lx + 21, row_y(3) - 6);
  if (chart.has_given) {
    std::fprintf(out,
                 "<rect x=\"%.2f\" y=\"%.2f\" width=\"11\" height=\"11\" fill=\"#fff\" "
                 "stroke=\"#000\" stroke-width=\"2\"/>",
                 lx + 15.5, row_y(4) - 5.5);
  }
  // In the order of the samples drawn above, which take rows 0 to 4. The given plan must stay
  // last, since without one the loop stops after four.
  const char* const words[] = {"maior VPL de cada produ\u00e7\u00e3o",
                               "fo igual ao \u00f3timo (VPL \u2212 penalidade)",
                               "meta de produ\u00e7\u00e3o", "plano \u00f3timo", "plano dado"};
  for (int row = 0; row < rows; ++row) {
    std::fprintf(out, "<text x=\"%.2f\" y=\"%.2f\">%s</text>", lx + 44, row_y(row) + 4, words[row]);
  }
  std::fprintf(out, "\n</g>\n");
  std::fprintf(out, "</svg>\n");
}
