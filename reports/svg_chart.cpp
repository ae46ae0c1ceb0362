/*
 * Draws the curve of best NPV by production as SVG, twice: whole, and close to the target.
 * write_svg_chart works out the ranges, has the optimal points flagged once for both plots, and
 * builds two Panels, whose px and py turn production and NPV into pixels for the drawing
 * functions. SVG paints in the order written, so the order of the calls decides what covers what:
 * grid, then faint points, frontier and plan marks, and labels last. The curve needs at least one
 * point, in rising order of production.
 */
#include "reports/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/float_text.h"
#include "exact/gap.h"
#include "platform/quoted_text.h"
#include "reports/plan_text.h"
#include "tradeoff/optimal_points.h"

namespace {

// An axis: its range, rounded out to whole steps, and the step between its ticks.
struct Axis {
  double low;
  double high;
  double step;
};

// About `ticks` ticks at 1, 2 or 5 times a power of ten.
Axis axis_over(double low, double high, double ticks) {
  // Equal ends would make the range zero and its logarithm infinite, so 5 to 5 becomes 4 to 6.
  if (!(high > low)) {
    low -= 1.0;
    high += 1.0;
  }
  // From 1000 to 1230 with 10 ticks, raw is 23, magnitude 10 and ratio 2.3, so the step is 20 and
  // the axis runs from 1000 to 1240. Rounding both ends outward puts the ticks on multiples of the
  // step.
  const double raw = (high - low) / ticks;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double ratio = raw / magnitude;
  const double step = (ratio < 1.5   ? 1.0
                       : ratio < 3.0 ? 2.0
                       : ratio < 7.0 ? 5.0
                                     : 10.0) *
                      magnitude;
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// A plot: its rectangle in the chart's pixels and the ranges it shows.
struct Panel {
  double left;
  double top;
  double width;
  double height;
  Axis x;
  Axis y;
  const char* id;  // the suffix of the ids of its marks
  // A value outside the axis gives a pixel outside the panel; it is not clamped, and write_marks
  // relies on its clip path to cut what falls there.
  double px(double value) const { return left + (value - x.low) / (x.high - x.low) * width; }
  // SVG's y grows downward, so the high end of the axis is at the top: with top 124 and height
  // 190, y.high lands on 124 and y.low on 314.
  double py(double value) const {
    return top + height - (value - y.low) / (y.high - y.low) * height;
  }
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

// A tick's label: the step's decimals and no more, and no "-0".
std::string tick_label(double value, double step) {
  // A step of 0.5 gives one decimal and 0.02 gives two. The small subtraction keeps a logarithm
  // that rounds just above a whole number from adding a decimal, so 0.01 stays at two.
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  // Adding the step repeatedly can leave a tiny negative remainder where zero is meant; anything
  // within a billionth of a step counts as zero.
  return printed(("%." + std::to_string(decimals) + "f").c_str(),
                 std::fabs(value) < step * 1e-9 ? 0.0 : value);
}

// A label of one or more lines, with a white halo so that it reads over the points.
void write_label(std::FILE* out, double x, double y, const char* anchor, const std::string* lines,
                 int count, const char* id) {
  // paint-order puts the wide white stroke under the fill; in the default order it would cover the
  // letters.
  std::fprintf(out,
               "<text id=\"%s\" x=\"%.2f\" y=\"%.2f\" text-anchor=\"%s\" font-size=\"13\" "
               "stroke=\"#fff\" stroke-width=\"4\" stroke-linejoin=\"round\" "
               "paint-order=\"stroke\" fill=\"#000\">",
               id, x, y, anchor);
  for (int k = 0; k < count; ++k) {
    // Restating x brings each line back to the anchor, and dy is relative to the line before, so y
    // is the baseline of the first line. At font size 13 the lines are 16.25 pixels apart.
    std::fprintf(out, "<tspan x=\"%.2f\" dy=\"%s\">", x, k == 0 ? "0" : "1.25em");
    write_escaped(out, lines[k].c_str());
    std::fprintf(out, "</tspan>");
  }
  std::fprintf(out, "</text>\n");
}

// Its ends are in the chart's pixels, already through px and py.
struct Segment {
  double x1;
  double y1;
  double x2;
  double y2;
};

// One tick of an axis: its light grid line across the panel, its short mark (which the browser
// tests find by its value) and its label.
void write_tick(std::FILE* out, const std::string& label, Segment grid, Segment mark, double text_x,
                double text_y) {
  // The label sets no size or anchor of its own: it inherits them from the group that write_axes
  // opens around the ticks.
  std::fprintf(out,
               "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#e3e3e3\"/>"
               "<line class=\"marca\" data-valor=\"%s\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" "
               "y2=\"%.2f\" stroke=\"#000\"/><text x=\"%.2f\" y=\"%.2f\">%s</text>\n",
               grid.x1, grid.y1, grid.x2, grid.y2, label.c_str(), mark.x1, mark.y1, mark.x2,
               mark.y2, text_x, text_y, label.c_str());
}

void write_axes(std::FILE* out, const ChartInput& chart, const Panel& panel) {
  std::fprintf(out, "<g id=\"eixo-x%s\" font-size=\"12\" text-anchor=\"middle\">\n", panel.id);
  // The millionth of a step allows for rounding in the repeated sum, which could otherwise pass
  // the high end by a hair and lose the last tick.
  for (double tick = panel.x.low; tick <= panel.x.high + panel.x.step * 1e-6;
       tick += panel.x.step) {
    const double x = panel.px(tick);
    const std::string label = tick_label(tick, panel.x.step);
    write_tick(out, label, {x, panel.top, x, panel.bottom()},
               {x, panel.bottom(), x, panel.bottom() + 6}, x, panel.bottom() + 20);
  }
  std::fprintf(out, "</g>\n<g id=\"eixo-y%s\" font-size=\"12\" text-anchor=\"end\">\n", panel.id);
  for (double tick = panel.y.low; tick <= panel.y.high + panel.y.step * 1e-6;
       tick += panel.y.step) {
    const double y = panel.py(tick);
    const std::string label = tick_label(tick, panel.y.step);
    // Text is placed by its baseline, so the 4 pixels lower it until the digits sit about level
    // with the tick.
    write_tick(out, label, {panel.left, y, panel.right(), y}, {panel.left - 6, y, panel.left, y},
               panel.left - 9, y + 4);
  }
  std::fprintf(out, "</g>\n");
  std::fprintf(out,
               "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"none\" "
               "stroke=\"#000\"/>\n",
               panel.left, panel.top, panel.width, panel.height);
  // The axis titles are written in pieces because the file names between them must go through
  // write_file_name, which escapes them.
  std::fprintf(out,
               "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" text-anchor=\"middle\">"
               "Produ\u00e7\u00e3o total (unidade de ",
               panel.left + panel.width / 2, panel.bottom() + 40);
  write_file_name(out, chart.production_source);
  std::fprintf(out,
               ")</text>\n<text transform=\"translate(%.2f %.2f) rotate(-90)\" font-size=\"13\" "
               "text-anchor=\"middle\">VPL total (unidade de ",
               panel.left - 58, panel.top + panel.height / 2);
  write_file_name(out, chart.npv_source);
  std::fprintf(out, ")</text>\n");
}

// The curve's points that are the optimum at no target, drawn faint behind the frontier.
constexpr const char* CLOUD_COLOUR = "#c3cfdb";
constexpr const char* FRONTIER_COLOUR = "#1f4e79";

// Frontier points whose marks would lie closer than this, in CSS pixels, in both directions are
// one mark. Points that differ by float rounding alone, a few units in the last place of their
// sums (each 2^-23 of the magnitude at most), are so on any panel of some 800 pixels whose ranges
// pass a thousandth of their magnitude, as the whole curve's do; where a panel's range is
// narrower, they lie apart on it and keep their marks.
constexpr double MERGE_PIXELS = 0.5;

// The edges count as inside, so a point exactly on the end of an axis keeps its mark.
bool inside(const Panel& panel, double x, double y) {
  return x >= panel.x.low && x <= panel.x.high && y >= panel.y.low && y <= panel.y.high;
}

// The frontier: a line through its points in the panel (and the first beyond either side, so
// that the line reaches the edge) and a mark for each, carrying its figures, the target it is
// the optimum at (its own production) and its plan. A mark stands for the first point (of least
// production) of the points merged into it.
void write_frontier(std::FILE* out, const ChartInput& chart, const Panel& panel,
                    const unsigned char* optimal) {
  const Frontier& curve = *chart.frontier;
  std::fprintf(out,
               "<polyline id=\"fronteira%s\" fill=\"none\" stroke=\"%s\" "
               "stroke-width=\"2\" points=\"",
               panel.id, FRONTIER_COLOUR);
  // before holds the last optimal point left of the panel and is written once, just ahead of the
  // next point. With a panel from 90 to 110 and optimal points at 70, 85, 95, 105, 120 and 130,
  // the line takes 85, 95, 105 and 120, then the loop ends. This relies on production rising along
  // the curve.
  int before = -1;
  bool after_written = false;
  for (int k = 0; k < curve.count && !after_written; ++k) {
    if (optimal[k] == 0) {
      continue;
    }
    if (curve.production[k] < panel.x.low) {
      before = k;
      continue;
    }
    if (before >= 0) {
      std::fprintf(out, "%.2f,%.2f ", panel.px(curve.production[before]),
                   panel.py(curve.npv[before]));
      before = -1;
    }
    after_written = curve.production[k] > panel.x.high;
    std::fprintf(out, "%.2f,%.2f ", panel.px(curve.production[k]), panel.py(curve.npv[k]));
  }
  std::fprintf(out, "\"/>\n");
  // The loop header has no increment: a point that gets no mark moves k on by one, while a drawn
  // mark moves it to next, past the points merged into it, so they are not drawn again.
  for (int k = 0; k < curve.count;) {
    if (optimal[k] == 0 || !inside(panel, curve.production[k], curve.npv[k])) {
      ++k;
      continue;
    }
    const double x = panel.px(curve.production[k]);
    const double y = panel.py(curve.npv[k]);
    int merged = 1;
    int next = k + 1;
    // Distance is measured from the mark's own point, not from the last one merged, so a chain of
    // close points cannot drift: at 0, 0.3 and 0.6 pixels the second merges and the third starts a
    // new mark. Points that are not optimal are passed over without ending the run.
    for (; next < curve.count; ++next) {
      if (optimal[next] == 0) {
        continue;
      }
      if (std::fabs(panel.px(curve.production[next]) - x) >= MERGE_PIXELS ||
          std::fabs(panel.py(curve.npv[next]) - y) >= MERGE_PIXELS) {
        break;
      }
      ++merged;
    }
    const std::string plan = plan_text(frontier_plan(curve, k), curve.n, ' ');
    // This is the point's value at the chart's target, not at the target the point is optimal for,
    // so it can be compared with the optimum's fo.
    const double fo =
        frontier_value(curve, k, chart.target, chart.shortfall_weight, chart.excess_weight);
    const FloatText target_text = fixed_float_text(curve.production[k]);
    const char* meta = target_text.text;
    std::fprintf(out,
                 "<circle class=\"ponto-fronteira\" data-producao=\"%f\" data-vpl=\"%f\" "
                 "data-fo=\"%f\" data-meta=\"%s\" data-plano=\"%s\" data-pontos=\"%d\" "
                 "cx=\"%.2f\" cy=\"%.2f\" r=\"4.5\" fill=\"%s\" stroke=\"#fff\" "
                 "stroke-width=\"1\"><title>",
                 static_cast<double>(curve.production[k]), static_cast<double>(curve.npv[k]), fo,
                 meta, plan.c_str(), merged, x, y, FRONTIER_COLOUR);
    std::string title = "\u00f3timo para a meta " + std::string(meta) + ": produ\u00e7\u00e3o " +
                        printed("%f", curve.production[k]) + ", VPL " +
                        printed("%f", curve.npv[k]) + ", fo na meta de " +
                        float_text(chart.target).text + " " + printed("%f", fo) + "; plano " + plan;
    // merged counts the drawn point too, so a mark standing for 3 points speaks of 2 more.
    if (merged > 1) {
      title += "; com mais " + std::to_string(merged - 1) +
               " ponto(s) da fronteira a menos de meio pixel deste";
    }
    write_escaped(out, title.c_str());
    std::fprintf(out, "</title></circle>\n");
    k = next;
  }
}

// The target, the contour of fo*, the curve's points, and the optimum's and given plan's marks,
// clipped to the panel.
void write_marks(std::FILE* out, const ChartInput& chart, const Panel& panel,
                 const unsigned char* optimal) {
  const Frontier& curve = *chart.frontier;
  // The contour and the frontier's line can run beyond the axes, and without the clip they would
  // cross the other plot and the titles. The group opened here is closed together with the
  // optimum's mark, so everything written between them is cut to the panel.
  std::fprintf(out,
               "<clipPath id=\"area%s\"><rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" "
               "height=\"%.2f\"/></clipPath>\n<g clip-path=\"url(#area%s)\">\n",
               panel.id, panel.left, panel.top, panel.width, panel.height, panel.id);
  const double target_x = panel.px(chart.target);
  std::fprintf(out,
               "<line id=\"meta%s\" data-producao=\"%s\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" "
               "y2=\"%.2f\" stroke=\"#000\" stroke-width=\"1.5\" stroke-dasharray=\"7 5\"/>\n",
               panel.id, fixed_float_text(chart.target).text, target_x, panel.top, target_x,
               panel.bottom());
  // The contour joins the points whose NPV less penalty equals the optimum's fo, so a point above
  // it would have a higher one. It is a V with its tip at the target, and three points draw it
  // because each side is straight. With fo 500, target 100 and weights 20 below and 3 above, it
  // stands at 700 for production 90 and at 530 for 110.
  const double optimum_fo = chart.optimum.value;
  const double target = chart.target;
  std::fprintf(out,
               "<polyline id=\"contorno%s\" points=\"%.2f,%.2f %.2f,%.2f %.2f,%.2f\" "
               "fill=\"none\" stroke=\"#d95f02\" stroke-width=\"2.5\"/>\n",
               panel.id, panel.px(panel.x.low),
               panel.py(optimum_fo + chart.shortfall_weight * (target - panel.x.low)), target_x,
               panel.py(optimum_fo), panel.px(panel.x.high),
               panel.py(optimum_fo + chart.excess_weight * (panel.x.high - target)));
  // Each point is a subpath of no length, which the round caps turn into a dot as wide as the
  // stroke; with the default caps nothing would show. One path holds them all, so these points
  // carry no figures of their own.
  std::fprintf(out,
               "<path id=\"curva%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"3.2\" "
               "stroke-linecap=\"round\" d=\"",
               panel.id, CLOUD_COLOUR);
  for (int k = 0; k < curve.count; ++k) {
    if (optimal[k] == 0 && inside(panel, curve.production[k], curve.npv[k])) {
      std::fprintf(out, "M%.2f %.2fh0", panel.px(curve.production[k]), panel.py(curve.npv[k]));
    }
  }
  std::fprintf(out, "\"/>\n");
  // Written after the faint points so that the line and its marks lie over them.
  write_frontier(out, chart, panel, optimal);
  // The square comes before the optimum's diamond: when both plans fall on the same spot, the
  // diamond lies on top and the square's corners still show around it.
  if (chart.has_given) {
    std::fprintf(out,
                 "<rect id=\"plano-dado%s\" data-producao=\"%f\" data-vpl=\"%f\" data-fo=\"%f\" "
                 "x=\"%.2f\" y=\"%.2f\" width=\"13\" height=\"13\" fill=\"#fff\" stroke=\"#000\" "
                 "stroke-width=\"2.5\"/>\n",
                 panel.id, static_cast<double>(chart.given.production),
                 static_cast<double>(chart.given.npv), static_cast<double>(chart.given.value),
                 panel.px(chart.given.production) - 6.5, panel.py(chart.given.npv) - 6.5);
  }
  // The path starts at the top tip, 9 pixels above the plan's position, and goes round by the
  // right, bottom and left tips. data-fo is the float value in both arithmetics; data-aritmetica
  // tells which one the optimum belongs to.
  std::fprintf(out,
               "<path id=\"otimo%s\" data-aritmetica=\"%s\" data-producao=\"%f\" "
               "data-vpl=\"%f\" data-fo=\"%f\" d=\"M%.2f %.2fl9 9l-9 9l-9 -9z\" fill=\"#c0392b\" "
               "stroke=\"#000\" "
               "stroke-width=\"1.5\"/>\n</g>\n",
               panel.id, chart.optimum_exact ? "exata" : "float",
               static_cast<double>(chart.optimum.production),
               static_cast<double>(chart.optimum.npv), optimum_fo,
               panel.px(chart.optimum.production), panel.py(chart.optimum.npv) - 9);
}

// Text is not measured here: x moves on by a fixed width after each entry, so a longer wording
// needs a larger advance or it runs into the next entry.
void write_legend(std::FILE* out, const ChartInput& chart, double left, double y) {
  std::fprintf(out, "<g id=\"legenda\" font-size=\"12\">\n");
  double x = left;
  std::fprintf(out,
               "<path d=\"M%.2f %.2fh0M%.2f %.2fh0M%.2f %.2fh0\" stroke=\"%s\" "
               "stroke-width=\"3.2\" stroke-linecap=\"round\"/><text x=\"%.2f\" "
               "y=\"%.2f\">demais pontos</text>\n",
               x + 2, y + 1, x + 9, y - 2, x + 16, y + 2, CLOUD_COLOUR, x + 26, y + 4);
  x += 125;
  std::fprintf(out,
               "<polyline points=\"%.2f,%.2f %.2f,%.2f\" stroke=\"%s\" stroke-width=\"2\"/>"
               "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"4.5\" fill=\"%s\"/><text x=\"%.2f\" "
               "y=\"%.2f\">fronteira</text>\n",
               x, y + 3, x + 20, y - 3, FRONTIER_COLOUR, x + 10, y, FRONTIER_COLOUR, x + 28, y + 4);
  x += 100;
  std::fprintf(out,
               "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#d95f02\" "
               "stroke-width=\"2.5\"/><text x=\"%.2f\" y=\"%.2f\">%s</text>\n",
               x, y, x + 22, y, x + 28, y + 4,
               chart.optimum_exact ? "fo float do \u00f3timo exato" : "fo igual ao do \u00f3timo");
  // The exact wording is longer and takes 20 pixels more, which shifts the entries after it.
  x += chart.optimum_exact ? 190 : 170;
  std::fprintf(out,
               "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#000\" "
               "stroke-width=\"1.5\" stroke-dasharray=\"7 5\"/><text x=\"%.2f\" "
               "y=\"%.2f\">meta</text>\n",
               x, y, x + 22, y, x + 28, y + 4);
  x += 80;
  std::fprintf(out,
               "<path d=\"M%.2f %.2fl7 7l-7 7l-7 -7z\" fill=\"#c0392b\" stroke=\"#000\"/><text "
               "x=\"%.2f\" y=\"%.2f\">plano \u00f3timo</text>\n",
               x + 7, y - 7, x + 20, y + 4);
  x += 120;
  // This entry comes last, so leaving it out opens no gap in the row.
  if (chart.has_given) {
    std::fprintf(out,
                 "<rect x=\"%.2f\" y=\"%.2f\" width=\"11\" height=\"11\" fill=\"#fff\" "
                 "stroke=\"#000\" stroke-width=\"2\"/><text x=\"%.2f\" y=\"%.2f\">plano "
                 "dado</text>\n",
                 x + 1.5, y - 5.5, x + 20, y + 4);
  }
  std::fprintf(out, "</g>\n");
}

// The zoomed panel's window: ten units of production either side of the target (wider to show
// the given plan), and NPV from a little below the lower of the two marked plans to the highest
// point inside the window.
Panel zoomed_panel(const ChartInput& chart, double left, double top, double width, double height) {
  const Frontier& curve = *chart.frontier;
  double low_x = chart.target - 10.0;
  double high_x = chart.target + 10.0;
  // The lower end looks at the marked plans alone; curve points further down may fall outside the
  // panel and then get no mark.
  double low_y = chart.optimum.npv;
  if (chart.has_given) {
    // One unit is left beyond the given plan so that it does not sit on the edge: with target 100
    // and a given production of 75, the window is 74 to 110 before rounding.
    low_x = std::min(low_x, static_cast<double>(chart.given.production) - 1.0);
    high_x = std::max(high_x, static_cast<double>(chart.given.production) + 1.0);
    low_y = std::min(low_y, static_cast<double>(chart.given.npv));
  }
  // Starting from the optimum's NPV keeps the top defined even when no curve point lies in the
  // window.
  double high_y = chart.optimum.npv;
  for (int k = 0; k < curve.count; ++k) {
    if (curve.production[k] >= low_x && curve.production[k] <= high_x) {
      high_y = std::max(high_y, static_cast<double>(curve.npv[k]));
    }
  }
  // At least 1, so that a window whose points share one NPV still gets margins above and below.
  const double span = std::max(high_y - low_y, 1.0);
  // For NPV from 1000 to 1100 the span is 100 and the margins give 940 to 1125, which axis_over
  // rounds out to 940 to 1140 in steps of 20.
  return {left,
          top,
          width,
          height,
          axis_over(low_x, high_x, 10.0),
          axis_over(low_y - 0.6 * span, high_y + 0.25 * span, 7.0),
          ""};
}

}  // namespace

// The format must take exactly one double. A float in %f needs at most 47 characters, well within
// the buffer; longer output is cut at 127, not written past the end.
std::string printed(const char* format, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Both kinds of quote are replaced, so the result fits in attributes as well as in text. Other
// bytes pass unchanged, which keeps UTF-8 sequences whole. The text must not be escaped
// beforehand, or its ampersands would be escaped twice.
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

void write_file_name(std::FILE* out, const char* name) {
  // Escaping comes last, so that it also covers whatever readable_text puts in the name.
  write_escaped(out, readable_text(name, static_cast<int>(std::strlen(name)), true).c_str());
}

void write_svg_chart(std::FILE* out, const ChartInput& chart, bool standalone) {
  const Frontier& curve = *chart.frontier;
  // The first and last points are taken as the least and greatest production, while NPV, which has
  // no such order, is scanned. Including the target keeps its line within the plot even when the
  // curve does not reach it.
  double low_x = std::min(static_cast<double>(curve.production[0]), double{chart.target});
  double high_x =
      std::max(static_cast<double>(curve.production[curve.count - 1]), double{chart.target});
  double low_y = curve.npv[0];
  double high_y = curve.npv[0];
  for (int k = 0; k < curve.count; ++k) {
    low_y = std::min(low_y, static_cast<double>(curve.npv[k]));
    high_y = std::max(high_y, static_cast<double>(curve.npv[k]));
  }
  const double left = 96.0;
  // The left margin holds the tick labels and the rotated title, which stands 58 pixels left of
  // the panel.
  const double width = CHART_WIDTH - left - 28.0;
  const Panel whole{
      left,      124.0, width, 190.0, axis_over(low_x, high_x, 10.0), axis_over(low_y, high_y, 4.0),
      "-inteira"};
  std::vector<unsigned char> optimal(static_cast<std::size_t>(curve.count));
  // The flags depend on the weights and not on the chart's target, and the same array serves both
  // panels.
  mark_optimal_points(curve, chart.shortfall_weight, chart.excess_weight, optimal.data());
  // The upper plot ends at 314 and its axis title is at 354, which leaves room for this plot's
  // heading at 398. The 62 pixels below hold the tick labels and the axis title.
  const Panel zoom = zoomed_panel(chart, left, 410.0, width, CHART_HEIGHT - 410.0 - 62.0);

  // An XML declaration may stand only at the very start of a document, so it is left out when the
  // chart goes inside a page.
  if (standalone) {
    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  }
  // The drawing scales to the width it is given, and the pixel constants are units of the viewBox.
  // aria-labelledby refers to the ids of the title and the sentence written below, so they must
  // change together.
  std::fprintf(out,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%%\" "
               "viewBox=\"0 0 %d %d\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" "
               "role=\"img\" aria-labelledby=\"titulo-grafico frase-grafico\">\n",
               CHART_WIDTH, CHART_HEIGHT);
  std::fprintf(out,
               "<title id=\"titulo-grafico\">Maior VPL para cada produ\u00e7\u00e3o "
               "total</title>\n<rect width=\"%d\" height=\"%d\" fill=\"#fff\"/>\n",
               CHART_WIDTH, CHART_HEIGHT);
  std::fprintf(out,
               "<text x=\"20\" y=\"30\" font-size=\"20\" font-weight=\"bold\">Maior VPL para "
               "cada produ\u00e7\u00e3o total</text>\n<text x=\"20\" y=\"52\" font-size=\"13\" "
               "fill=\"#333\">%d pontos; meta %s; penalidade de %s por unidade abaixo da meta e "
               "de %s por unidade acima</text>\n",
               curve.count, float_text(chart.target).text, float_text(chart.shortfall_weight).text,
               float_text(chart.excess_weight).text);
  std::fprintf(out,
               "<text id=\"frase-grafico\" x=\"20\" y=\"72\" font-size=\"13\">Cada ponto \u00e9 "
               "o maior VPL de uma produ\u00e7\u00e3o; os fortes, ligados, s\u00e3o os \u00f3timos "
               "para alguma meta, e os claros nunca o s\u00e3o.</text>\n");
  write_legend(out, chart, 24.0, 96.0);

  // The whole curve, with the zoomed window outlined.
  write_axes(out, chart, whole);
  write_marks(out, chart, whole, optimal.data());
  // The zoomed window can reach past the whole curve's axes, for example ten units beyond a target
  // at the curve's end, so the outline is cut to the panel. The top comes from the high NPV
  // because py runs downward.
  const double box_left = std::max(whole.px(zoom.x.low), whole.left);
  const double box_right = std::min(whole.px(zoom.x.high), whole.right());
  const double box_top = std::max(whole.py(zoom.y.high), whole.top);
  const double box_bottom = std::min(whole.py(zoom.y.low), whole.bottom());
  std::fprintf(out,
               "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"none\" "
               "stroke=\"#222\" stroke-width=\"1.5\" stroke-dasharray=\"3 2\"/>\n",
               box_left, box_top, box_right - box_left, box_bottom - box_top);

  std::fprintf(out,
               "<text x=\"%.2f\" y=\"%.2f\" font-size=\"15\" font-weight=\"bold\">Perto da "
               "meta</text>\n",
               zoom.left, zoom.top - 12);
  write_axes(out, chart, zoom);
  write_marks(out, chart, zoom, optimal.data());

  const int n = curve.n;
  // The labels are written after both panels and outside their clip groups, so no mark covers them
  // and the panel's edge does not cut them.
  const double ox = zoom.px(chart.optimum.production);
  const double oy = zoom.py(chart.optimum.npv);
  // The label names the arithmetic its optimum is proven or met in; the exact one's adds the
  // plan's float fo, at which the contour is drawn, and the float room above it.
  const std::string plan_line = "plano " + plan_text(chart.optimum.plan, n, ' ');
  const std::string totals_line = "produ\u00e7\u00e3o " + printed("%f", chart.optimum.production) +
                                  ", VPL " + printed("%f", chart.optimum.npv);
  if (chart.optimum_exact) {
    const std::string optimum_lines[] = {
        "\u00f3timo na aritm\u00e9tica exata: fo =" + printed("%f", chart.exact_value),
        "fo float =" + printed("%f", chart.optimum.value) + "; folga " +
            printed("%g", chart.float_room),
        plan_line, totals_line};
    // The text ends 16 pixels left of the mark, and its four lines finish just above the mark's
    // centre. Near the top edge the label is pushed down instead: with the panel's top at 410 and
    // the mark at 440, it starts at 426 rather than 388.
    write_label(out, ox - 16, std::max(oy - 52, zoom.top + 16), "end", optimum_lines, 4,
                "rotulo-otimo");
  } else {
    const std::string optimum_lines[] = {
        "\u00f3timo na aritm\u00e9tica float: fo =" + printed("%f", chart.optimum.value), plan_line,
        totals_line};
    // With one line fewer, the label starts 12 pixels lower than the exact one.
    write_label(out, ox - 16, std::max(oy - 40, zoom.top + 16), "end", optimum_lines, 3,
                "rotulo-otimo");
  }
  if (chart.has_given) {
    // Both values are the float fo, even when the optimum is the exact one, so the difference does
    // not mix arithmetics.
    const Gap gap = gap_to_optimum(chart.given.value, chart.optimum.value);
    const std::string given_lines[] = {
        "plano dado: fo =" + printed("%f", chart.given.value),
        "plano " + plan_text(chart.given.plan, n, ' '),
        "diferen\u00e7a para o \u00f3timo " + printed("%f", gap.value) +
            (gap.has_per_cent ? " (" + printed("%.2f", gap.per_cent) + " %)" : "")};
    // This label goes right of and below its mark, away from the optimum's. Its last line is 32.5
    // pixels under the first, so the limit of 40 keeps all three above the panel's bottom.
    write_label(out, zoom.px(chart.given.production) + 16,
                std::min(zoom.py(chart.given.npv) + 24, zoom.bottom() - 40), "start", given_lines,
                3, "rotulo-plano-dado");
  }
  std::fprintf(out, "</svg>\n");
}
