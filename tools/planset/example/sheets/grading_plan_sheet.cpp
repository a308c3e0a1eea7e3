// C2.0 Grading and drainage plan at 1" = 30': proposed contours over existing, spot elevations,
// the storm system with its tags and pipe call-outs, and the pond with its water levels.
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

// Every foot from the wetland floor to the north-east corner of the lot is labelled once, and
// the pond every other foot.
const std::vector<ContourLabel> kContourLabels = {
    {109, {190, 372}}, {110, {215, 392}}, {111, {230, 420}}, {112, {238, 470}}, {113, {262, 515}},
    {114, {300, 470}}, {115, {412, 322}}, {116, {440, 300}}, {117, {462, 250}}, {118, {745, 415}},
    {119, {760, 300}}, {120, {810, 235}}, {121, {800, 180}}, {104, {446, 379}}, {106, {451, 374}},
    {108, {457, 368}}, {110, {463, 362}}, {112, {468, 357}},
};

// These are site positions in feet; the printed values come from proposedGround, so they follow
// the terrain model without edits here. The points (664, 560) and (688, 560) lie on the lot's
// south line, where the new drive crosses it.
const std::vector<Vec> kSpots = {
    {520, 304}, {790, 304}, {520, 406}, {790, 406}, {590, 186}, {714, 186}, {714, 286},
    {664, 560}, {688, 560}, {560, 505}, {760, 505}, {460, 225}, {760, 215}, {300, 250},
};

// The notes name sheet V-1 by its number, so renumbering the survey in the cover sheet's index
// means changing this text as well.
const std::vector<std::string> kGradingNotes = {
    "PROPOSED CONTOURS AND SPOT ELEVATIONS ARE FINISHED GRADES. EXISTING CONTOURS ARE FROM THE "
    "SURVEY ON SHEET V-1.",
    "ALL PAVED AREAS SHALL DRAIN TO THE INLETS SHOWN WITH NO PONDING. MINIMUM PAVEMENT SLOPE IS "
    "ONE HALF PERCENT.",
    "THE POND SIDE SLOPES SHALL BE SODDED FROM THE TOP OF BANK TO ONE FOOT BELOW THE NORMAL WATER "
    "LEVEL.",
};

} // namespace

// Both surfaces are traced over one grid in one view, so the existing and proposed lines register
// with each other. The base is drawn in the background tone to let the contours and storm system
// stand out.
void drawGradingPlan(Canvas& canvas) {
    const Viewport view = engineeringView();
    const ContourGrid grid = drawingAreaGrid(view, 3);
    const std::vector<ContourLine> existing = traceContours(existingGround, grid, 105, 125, 1);
    // The proposed surface is traced from 104, one foot lower than the existing one, because the
    // pond is dug down to that level. Starting at 105 would leave the 104 entry in kContourLabels
    // without a contour.
    const std::vector<ContourLine> proposed = traceContours(proposedGround, grid, 104, 125, 1);

    clipToDrawingArea(canvas);
    drawRoads(canvas, view, Tone::Background);
    drawParking(canvas, view, Tone::Background, false);
    drawSidewalks(canvas, view, Tone::Background);
    drawBuilding(canvas, view, Tone::Background);
    drawWetland(canvas, view, false);
    // Existing contours go down before the proposed ones so that the finished grade stays on top
    // where they cross. Pipes come before structures for the same reason, since pipe ends meet at
    // the structures.
    drawExistingContours(canvas, view, existing);
    drawProposedContours(canvas, view, proposed);
    drawLot(canvas, view);
    drawStormPipes(canvas, view, Tone::Primary, false);
    drawStormStructures(canvas, view, Tone::Primary, false);
    canvas.endClip();

    // The labels take the proposed contours only, so the existing ones stay unlabelled here and
    // are read from the survey sheet.
    labelContours(canvas, view, proposed, kContourLabels, 6);
    spotElevations(canvas, view, kSpots, proposedGround, 6);
    labelStormStructures(canvas, view, false);
    labelStormPipes(canvas, view, false);
    // The pond levels and the building figures are typed text, while the spot elevations are
    // computed from proposedGround. A change to the terrain therefore updates the spots but not
    // these blocks.
    labelBlock(canvas, view.toSheet({402, 396}),
               {"POND 1", "NWL = 110.50", "DHW 100 = 113.20", "TOB = 114.00"}, 9);
    labelBlock(canvas, view.toSheet({652, 226}),
               {"PROPOSED 1-STORY RETAIL BUILDING", "12,400 SF", "FFE = 119.50"}, 9);
    drawStreetNames(canvas, view);

    PlanHeader header;
    header.title = "GRADING AND DRAINAGE PLAN";
    header.notesHeading = "GRADING NOTES";
    header.notes = kGradingNotes;
    header.legendHeading = "GRADING LEGEND";
    header.legend = {{LegendEntry::Symbol::Line, ink::kBlack, "PROPOSED CONTOUR"},
                     {LegendEntry::Symbol::DashedLine, ink::kLight, "EXISTING CONTOUR"},
                     {LegendEntry::Symbol::Line, ink::kBlack, "STORM PIPE"},
                     {LegendEntry::Symbol::Cross, ink::kBlack, "SPOT ELEVATION"}};
    header.scaleBarFeetPerInch = 30;
    drawPlanHeader(canvas, header);
}

} // namespace planset::example
