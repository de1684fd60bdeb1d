/*
 * Builds each chart as one string of SVG markup. LinePlot and BarPlot first settle the data range
 * in a Frame, which then maps data values to pixels inside the fixed margins. Open writes the svg
 * tag, background and title, AxesAndGrid adds grid, ticks and labels, and the plot function
 * appends its shapes and legend rows before closing the tag. Later markup paints over earlier, so
 * the grid must come before the data. The range must be final, with a nonzero height, before
 * anything is drawn.
 */
#include "tools/balance/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace swell::balance {

namespace {

constexpr double kWidth = 640, kHeight = 360;
constexpr double kLeft = 64, kRight = 150, kTop = 36, kBottom = 48;   // margins; legend on the right
// Users index this modulo a literal 8, so that number must change along with the palette's length.
const char* const kColors[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b", "#e377c2", "#17becf"};

// Works character by character, so the ampersands it inserts are not escaped again.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

// Whole numbers and values from 100 up print without decimals, others with two significant digits:
// 20 gives "20", 0.25 gives "0.25".
std::string Tick(double v) {
    char b[32];
    if (std::fabs(v) >= 100 || v == std::floor(v)) std::snprintf(b, sizeof b, "%.0f", v);
    else std::snprintf(b, sizeof b, "%.2g", v);
    return b;
}

// A step of 1, 2 or 5 times a power of ten giving about `count` ticks over the span.
double NiceStep(double span, int count) {
    // The negated test also catches NaN. A step of 1 avoids the logarithm of zero and keeps the
    // tick loops advancing.
    if (!(span > 0)) return 1;
    const double raw = span / count;
    // For a span of 37 and a count of 5, raw is 7.4 and p is 1, so 1, 2 and 5 are too small and
    // the step is 10.
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * p) return m * p;
    // Mathematically raw is below 10 * p, so only rounding in the logarithm or power can lead
    // here.
    return 10 * p;
}

// Maps data ranges to the 426 by 276 pixel plot area. An empty range puts its values in the middle
// instead of dividing by zero. SVG's y grows downwards, so Y subtracts: y0 lands at 312 and y1 at
// 36.
struct Frame {
    double x0, x1, y0, y1;
    double X(double x) const { return kLeft + (x1 > x0 ? (x - x0) / (x1 - x0) : 0.5) * (kWidth - kLeft - kRight); }
    double Y(double y) const { return kHeight - kBottom - (y1 > y0 ? (y - y0) / (y1 - y0) : 0.5) * (kHeight - kTop - kBottom); }
};

std::string Open(const PlotAxes& axes) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" + Num(kHeight) +
           "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) +
           "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
           "<text x=\"" + Num(kWidth / 2) + "\" y=\"20\" text-anchor=\"middle\" font-size=\"15\">" + Escape(axes.title) + "</text>\n";
}

std::string AxesAndGrid(const PlotAxes& axes, const Frame& f, bool xTicks) {
    std::string s;
    const double ys = NiceStep(f.y1 - f.y0, 5);
    // Starts at the first multiple of the step not below y0. The small tolerance keeps the top
    // tick when repeated addition overshoots y1 slightly.
    for (double y = std::ceil(f.y0 / ys) * ys; y <= f.y1 + ys * 1e-6; y += ys) {
        s += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(f.Y(y)) + "\" y2=\"" +
             Num(f.Y(y)) + "\" stroke=\"#ddd\"/>\n";
        s += "<text x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(f.Y(y) + 4) + "\" text-anchor=\"end\">" + Tick(y) + "</text>\n";
    }
    if (xTicks) {
        const double xs = NiceStep(f.x1 - f.x0, 8);
        for (double x = std::ceil(f.x0 / xs) * xs; x <= f.x1 + xs * 1e-6; x += xs)
            s += "<text x=\"" + Num(f.X(x)) + "\" y=\"" + Num(kHeight - kBottom + 16) + "\" text-anchor=\"middle\">" +
                 Tick(x) + "</text>\n";
    }
    s += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(kTop) + "\" width=\"" + Num(kWidth - kLeft - kRight) +
         "\" height=\"" + Num(kHeight - kTop - kBottom) + "\" fill=\"none\" stroke=\"#444\"/>\n";
    s += "<text x=\"" + Num((kLeft + kWidth - kRight) / 2) + "\" y=\"" + Num(kHeight - 10) + "\" text-anchor=\"middle\">" +
         Escape(axes.xLabel) + "</text>\n";
    s += "<text transform=\"translate(16," + Num((kTop + kHeight - kBottom) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + Escape(axes.yLabel) + "</text>\n";
    return s;
}

std::string Legend(size_t i, const std::string& label, bool dashed, size_t color) {
    // Rows are 18 pixels apart: entry 0 sits at y 46, entry 1 at 64.
    const double y = kTop + 10 + 18 * double(i);
    const double x = kWidth - kRight + 12;
    return "<line x1=\"" + Num(x) + "\" x2=\"" + Num(x + 22) + "\" y1=\"" + Num(y) + "\" y2=\"" + Num(y) + "\" stroke=\"" +
           kColors[color % 8] + "\" stroke-width=\"3\"" + (dashed ? " stroke-dasharray=\"6,3\"" : "") + "/>\n<text x=\"" +
           Num(x + 28) + "\" y=\"" + Num(y + 4) + "\">" + Escape(label) + "</text>\n";
}

}  // namespace

std::string LinePlot(const PlotAxes& axes, const std::vector<PlotSeries>& series) {
    // Inverted bounds let the first point replace them; if they are still inverted after the loop,
    // there were no points.
    Frame f{1e300, -1e300, 1e300, -1e300};
    for (const PlotSeries& s : series) {
        for (size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            f.x0 = std::min(f.x0, s.x[i]);
            f.x1 = std::max(f.x1, s.x[i]);
            f.y0 = std::min({f.y0, s.y[i], i < s.lo.size() ? s.lo[i] : s.y[i]});
            f.y1 = std::max({f.y1, s.y[i], i < s.hi.size() ? s.hi[i] : s.y[i]});
        }
    }
    if (f.x0 > f.x1) f = {0, 1, 0, 1};
    if (axes.yMin != axes.yMax) {
        f.y0 = axes.yMin;
        f.y1 = axes.yMax;
    } else {
        // Zero is kept in the automatic range, so data from 5 to 9 is drawn on 0 to 9; all-zero
        // data gets 0 to 1.
        f.y0 = std::min(f.y0, 0.0);
        if (f.y1 <= f.y0) f.y1 = f.y0 + 1;
    }
    std::string svg = Open(axes) + AxesAndGrid(axes, f, true);
    for (size_t k = 0; k < series.size(); ++k) {
        const PlotSeries& s = series[k];
        const size_t n = std::min(s.x.size(), s.y.size());
        if (n == 0) continue;
        // The position k also counts skipped empty series, so the other series keep their default
        // colors and legend rows.
        const size_t colorIndex = s.color >= 0 ? size_t(s.color) : k;
        const char* color = kColors[colorIndex % 8];
        // A band needs both edges at exactly n values; otherwise just the line is drawn.
        if (s.lo.size() == n && s.hi.size() == n) {
            std::string band;
            for (size_t i = 0; i < n; ++i) band += Num(f.X(s.x[i])) + "," + Num(f.Y(s.hi[i])) + " ";
            // Returning along the lower edge from right to left closes the outline without
            // crossing it. The test decrements after comparing, so the unsigned index stops at 0.
            for (size_t i = n; i-- > 0;) band += Num(f.X(s.x[i])) + "," + Num(f.Y(s.lo[i])) + " ";
            svg += "<polygon points=\"" + band + "\" fill=\"" + color + "\" fill-opacity=\"0.15\" stroke=\"none\"/>\n";
        }
        std::string line;
        for (size_t i = 0; i < n; ++i) line += Num(f.X(s.x[i])) + "," + Num(f.Y(s.y[i])) + " ";
        svg += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"2\"" +
               (s.dashed ? " stroke-dasharray=\"6,3\"" : "") + "/>\n";
        svg += Legend(k, s.label, s.dashed, colorIndex);
    }
    return svg + "</svg>\n";
}

std::string BarPlot(const PlotAxes& axes, const std::vector<std::string>& names, const std::vector<BarGroup>& groups) {
    // Each group takes one unit of x. Counting at least one keeps the slot width below from
    // dividing by zero.
    Frame f{0, double(std::max<size_t>(groups.size(), 1)), 0, 0};
    for (const BarGroup& g : groups)
        for (double v : g.values) f.y1 = std::max(f.y1, v);
    if (axes.yMin != axes.yMax) {
        f.y0 = axes.yMin;
        f.y1 = axes.yMax;
    }
    // Gives an empty or all-zero chart a height, and makes sure the bounds are in the order
    // std::clamp requires.
    if (f.y1 <= f.y0) f.y1 = f.y0 + 1;
    std::string svg = Open(axes) + AxesAndGrid(axes, f, false);
    const double slot = (kWidth - kLeft - kRight) / f.x1;
    // Bars share 80% of a slot. With 3 groups and 2 names, a slot is 142 pixels and each bar's
    // share 56.8, of which 92% is painted to leave a gap.
    const double bar = slot * 0.8 / double(std::max<size_t>(names.size(), 1));
    for (size_t g = 0; g < groups.size(); ++g) {
        const double x0 = kLeft + slot * double(g) + slot * 0.1;
        for (size_t k = 0; k < groups[g].values.size() && k < names.size(); ++k) {
            // Clamping keeps bars inside the frame and their height from going negative; a value
            // below y0 becomes a bar of zero height.
            const double v = std::clamp(groups[g].values[k], f.y0, f.y1);
            svg += "<rect x=\"" + Num(x0 + bar * double(k)) + "\" y=\"" + Num(f.Y(v)) + "\" width=\"" + Num(bar * 0.92) +
                   "\" height=\"" + Num(f.Y(f.y0) - f.Y(v)) + "\" fill=\"" + kColors[k % 8] + "\"/>\n";
        }
        // x0 is already 10% into the slot, so another 40% centers the label.
        svg += "<text x=\"" + Num(x0 + slot * 0.4) + "\" y=\"" + Num(kHeight - kBottom + 16) +
               "\" text-anchor=\"middle\">" + Escape(groups[g].label) + "</text>\n";
    }
    for (size_t k = 0; k < names.size(); ++k) svg += Legend(k, names[k], false, k);
    return svg + "</svg>\n";
}

}  // namespace swell::balance
