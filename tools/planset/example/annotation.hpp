// Annotation panels of the plan sheets: notes, data tables and legends on a white ground over
// the drawing, and the north arrow and scale in the band along the top of each plan.
#pragma once

#include <string>
#include <vector>

#include "canvas.hpp"

namespace planset::example {

// A white box (masking the linework under it) with a bold heading; returns the baseline of the
// first line under the heading.
double panel(Canvas& canvas, double x, double top, double width, double height,
             const std::string& heading);

// Rows written one line each ("LABEL: VALUE"), spaced so that each stands alone.
void dataRows(Canvas& canvas, Vec topLeft, const std::vector<std::string>& rows, double size = 8);

struct LegendEntry {
    enum class Symbol { Line, DashedLine, Fill, Circle, Cross, Tree } symbol;
    Rgb colour;
    std::string text;
};
// A legend: the heading (which ends in LEGEND) and one symbol and text per row.
void legend(Canvas& canvas, Vec topLeft, const std::string& heading,
            const std::vector<LegendEntry>& entries);

// North arrow and graphic scale in the top band, at the same spot on every plan sheet.
void orientation(Canvas& canvas, double feetPerInch);

// The band along the top of a plan sheet: the drawing title, its notes, the legend (when there
// is one) and the north arrow with the graphic scale, each on a white ground.
struct PlanHeader {
    std::string title;
    std::string subtitle;
    std::string notesHeading;
    std::vector<std::string> notes;
    std::string legendHeading;
    std::vector<LegendEntry> legend;
    double scaleBarFeetPerInch = 30; // what the scale bar is drawn for
};
void drawPlanHeader(Canvas& canvas, const PlanHeader& header);

} // namespace planset::example
