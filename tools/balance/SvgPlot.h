// Small SVG charts for the lab's reports: lines with optional bands, and grouped bars. Written
// by us so a report needs nothing but a browser; the output depends only on the data.
#pragma once
#include <string>
#include <vector>

namespace swell::balance {

struct PlotSeries {
    std::string label;
    std::vector<double> x, y;
    std::vector<double> lo, hi;   // a band around y (same length as y), or empty
    bool dashed = false;
    int color = -1;               // palette index; -1: the series' position
};

struct PlotAxes {
    std::string title;
    std::string xLabel, yLabel;
    double yMin = 0, yMax = 0;    // yMin == yMax: from the data
};

std::string LinePlot(const PlotAxes& axes, const std::vector<PlotSeries>& series);

struct BarGroup {
    std::string label;             // one group of bars on the x axis
    std::vector<double> values;    // one bar per series name
};
std::string BarPlot(const PlotAxes& axes, const std::vector<std::string>& seriesNames, const std::vector<BarGroup>& groups);

}  // namespace swell::balance
