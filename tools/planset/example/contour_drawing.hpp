// Contours, contour labels and spot elevations on a plan sheet.
#pragma once

#include <vector>

#include "canvas.hpp"
#include "contours.hpp"
#include "plan_view.hpp"

namespace planset::example {

// The grid over the part of the site a viewport shows in its drawing area.
ContourGrid drawingAreaGrid(const Viewport& view, double step);

// Proposed contours as continuous polylines, every fifth foot heavier.
void drawProposedContours(Canvas& canvas, const Viewport& view,
                          const std::vector<ContourLine>& lines);
// Existing contours in grey, each dash written as its own path (an exploded line type).
void drawExistingContours(Canvas& canvas, const Viewport& view,
                          const std::vector<ContourLine>& lines);

struct ContourLabel {
    double elevation = 0;
    Vec near; // site point near which the label goes; it lands on the nearest point of the contour
};
// Writes each label on its contour, along it, over a white mask; the text's middle is a vertex.
void labelContours(Canvas& canvas, const Viewport& view, const std::vector<ContourLine>& lines,
                   const std::vector<ContourLabel>& labels, double size);

// A cross at each point and its elevation (two decimals) beside it.
void spotElevations(Canvas& canvas, const Viewport& view, const std::vector<Vec>& points,
                    double (*ground)(Vec), double size);

} // namespace planset::example
