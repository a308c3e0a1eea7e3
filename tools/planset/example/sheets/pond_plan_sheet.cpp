// C2.1 Stormwater pond grading plan at 1" = 20': the pond's contours, its outfall structures and
// the pond data table. Its normal water level disagrees with the grading plan.
#include <string>
#include <vector>

#include "annotation.hpp"
#include "contour_drawing.hpp"
#include "plan_features.hpp"
#include "plan_view.hpp"
#include "sheets.hpp"
#include "site.hpp"
#include "storm_labels.hpp"
#include "terrain.hpp"

namespace planset::example {

namespace {

// Every pond contour from the bottom to the top of bank, down the south-west slope.
std::vector<ContourLabel> pondLabels() {
    std::vector<ContourLabel> labels;
    for (int z = 104; z <= 114; ++z) {
        const double d = site::kPondToeRadius + (z - 104) * 4;
        labels.push_back({static_cast<double>(z), site::kPondAxisA + Vec{-0.7071, 0.7071} * d});
    }
    labels.push_back({115, {412, 322}});
    labels.push_back({116, {440, 300}});
    return labels;
}

const std::vector<Vec> kSpots = {{400, 461}, {300, 432}, {446, 444}, {330, 470}};

// Written one row a line; the rows carry no subject of their own.
const std::vector<std::string> kPondData = {
    "TOP OF BANK: 114.00", "DHW 100: 113.20",  "NWL: 110.00",
    "BOTTOM: 104.00",      "SIDE SLOPES: 4:1", "TREATMENT VOLUME: 18,300 CF",
};

const std::vector<std::string> kPondNotes = {
    "THE POND SHALL BE EXCAVATED TO THE BOTTOM ELEVATION SHOWN AND THE SIDE SLOPES GRADED SMOOTH "
    "BEFORE SOD IS PLACED.",
    "THE CONTROL STRUCTURE SHALL BE SET WITH ITS WEIR CREST AT THE NORMAL WATER LEVEL. THE "
    "ENGINEER SHALL CHECK THE CREST BEFORE BACKFILL.",
};

} // namespace

void drawPondPlan(Canvas& canvas) {
    const Viewport view = pondView();
    const ContourGrid grid = drawingAreaGrid(view, 2);
    const std::vector<ContourLine> existing = traceContours(existingGround, grid, 105, 125, 1);
    const std::vector<ContourLine> proposed = traceContours(proposedGround, grid, 104, 125, 1);

    clipToDrawingArea(canvas);
    drawRoads(canvas, view, Tone::Background);
    drawParking(canvas, view, Tone::Background, false);
    drawBuilding(canvas, view, Tone::Background);
    drawWetland(canvas, view, false);
    drawExistingContours(canvas, view, existing);
    drawProposedContours(canvas, view, proposed);
    drawLot(canvas, view);
    drawStormPipes(canvas, view, Tone::Primary, true);
    drawStormStructures(canvas, view, Tone::Primary, true);
    canvas.endClip();

    labelContours(canvas, view, proposed, pondLabels(), 7);
    spotElevations(canvas, view, kSpots, proposedGround, 7);
    labelStormStructures(canvas, view, true);
    labelStormPipes(canvas, view, true);
    canvas.textCentred(view.toSheet({402, 396}), 11, "POND 1", 0, Font::HelveticaBold);

    PlanHeader header;
    header.title = "STORMWATER POND GRADING PLAN";
    header.notesHeading = "POND NOTES";
    header.notes = kPondNotes;
    header.scaleBarFeetPerInch = 20;
    drawPlanHeader(canvas, header);
    const double first = panel(canvas, 1720, 1520, 440, 150, "POND 1 DATA");
    dataRows(canvas, {1732, first}, kPondData);
}

} // namespace planset::example
