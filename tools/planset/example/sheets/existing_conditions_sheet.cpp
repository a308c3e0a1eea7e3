// V-1 Existing conditions survey at 1" = 40': boundary, existing contours and spot shots, the
// wetland, existing trees and utilities, and the geotechnical borings. Nothing here is counted as
// new work; its call-outs tell the other sheets what already exists.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "annotation.hpp"
#include "contour_drawing.hpp"
#include "plan_features.hpp"
#include "plan_view.hpp"
#include "sheets.hpp"
#include "site.hpp"
#include "terrain.hpp"

namespace planset::example {

namespace {

// Each entry pairs an elevation with the site position for its label. The contours are traced at
// whole feet from 105 to 125, so a label needs a whole elevation in that range to have a line.
const std::vector<ContourLabel> kExistingLabels = {
    {110, {180, 380}}, {112, {230, 470}}, {114, {330, 560}}, {115, {420, 420}}, {116, {500, 380}},
    {117, {560, 300}}, {118, {640, 280}}, {119, {720, 240}}, {120, {800, 180}},
};

// Only the positions are listed here; the elevations printed beside them are taken from
// existingGround when the sheet is drawn.
const std::vector<Vec> kShots = {{300, 250}, {460, 300}, {620, 420}, {760, 300},
                                 {560, 200}, {700, 500}, {380, 500}, {820, 520}};

const std::vector<std::string> kSurveyNotes = {
    "BEARINGS ARE BASED ON THE NORTH LINE OF LOT F, ASSUMED TO BEAR NORTH 89 DEGREES 16 MINUTES "
    "EAST, PER THE RECORDED PLAT.",
    "ELEVATIONS REFER TO THE NORTH AMERICAN VERTICAL DATUM OF 1988, FROM A CONTROL POINT OF THE "
    "COUNTY GEODETIC NETWORK.",
    "THE WETLAND LINE WAS FLAGGED BY THE WATER MANAGEMENT DISTRICT AND LOCATED BY THIS SURVEY.",
    "UNDERGROUND UTILITIES ARE SHOWN FROM VISIBLE EVIDENCE AND UTILITY RECORDS ONLY.",
};

// The calls go round the lot in one direction: east, south, west, then north. The short corner cut
// between (820, 535) and (795, 560) has no call.
void boundaryCalls(Canvas& canvas, const Viewport& view) {
    // The texts are split after the degree sign because a hex escape takes in every hex digit that
    // follows it; unsplit, the minutes would become part of the escape. The printed lengths fit
    // the coordinates: 550 east and 7 north gives 550.04.
    const struct {
        Vec a, b;
        const char* text;
    } calls[] = {
        {{270, 150},
         {820, 143},
         "N 89\xC2\xB0"
         "16'17\" E  550.04'"},
        {{820, 143},
         {820, 535},
         "S 00\xC2\xB0"
         "00'00\" E  392.00'"},
        {{795, 560},
         {270, 560},
         "S 90\xC2\xB0"
         "00'00\" W  525.00'"},
        {{270, 560},
         {270, 150},
         "N 00\xC2\xB0"
         "00'00\" E  410.00'"},
    };
    canvas.fillColor(ink::kBlack);
    for (const auto& call : calls) {
        double angle = view.angleOf(call.b - call.a);
        // The angle is brought into the range above -90 up to 90 so that no text is upside down.
        // The west line turns from 180 to 0, and the south line from -90 to 90, so both side calls
        // read upward.
        if (angle > 90) angle -= 180;
        if (angle <= -90) angle += 180;
        const Vec middle = lerp(call.a, call.b, 0.5);
        // The label is moved 9 site feet off the middle of its line, to a side that depends on the
        // direction of travel. Since all four calls go round the same way, they land on the same
        // side of the boundary; reversing one would send its label across.
        const Vec inward = leftNormal(unit(call.b - call.a)) * -9.0;
        canvas.textCentred(view.toSheet(middle + inward), 7, call.text, angle);
    }
}

void existingFeatures(Canvas& canvas, const Viewport& view) {
    canvas.fillColor(ink::kBlack);
    canvas.textCentred(view.toSheet({250, 577}), 7, "4' BIKE LANE");
    canvas.text(view.toSheet({440, 563.5}), 6.5, "EXISTING 8\" WATER MAIN");
    canvas.pen({ink::kBlack, 0.8});
    canvas.circle(view.toSheet({748, 566}), 2.5);
    canvas.text(view.toSheet({730, 555}), 6.5, "EXISTING 8\" GATE VALVE");
    canvas.pen({ink::kBlack, 0.8});
    canvas.circle(view.toSheet({812, 590}), 3);
    labelBlock(canvas, view.toSheet({800, 600}), {"EXIST. HYD-101"}, 6.5, Font::Helvetica);
    canvas.text(view.toSheet({856, 420}), 6.5, "EXISTING 8\" SANITARY SEWER", 90);
    labelBlock(canvas, view.toSheet({900, 230}), {"EXISTING SANITARY MANHOLE", "RIM 119.84"}, 6.5,
               Font::Helvetica);
    canvas.textCentred(view.toSheet({560, 470}), 7, "EXISTING GRASS AND SCATTERED TREES");
    // The boring symbol is a ring with its upper right quarter filled. The quarter is approximated
    // by two chords, whose middle point at 2.8 is 4 times the cosine of 45 degrees, rounded. The
    // offsets are added after conversion to the sheet, so the symbol keeps its size at any scale.
    for (const site::Boring& b : site::borings()) {
        const Vec p = view.toSheet(b.at);
        canvas.pen({ink::kBlack, 0.8});
        canvas.circle(p, 4);
        canvas.fillPolygon({p, {p.x + 4, p.y}, {p.x + 2.8, p.y + 2.8}, {p.x, p.y + 4}});
        canvas.text({p.x + 7, p.y - 2}, 7, b.mark, 0, Font::HelveticaBold);
    }
}

// Each tree gets its trunk size, an inch mark and its species, set 5 points right and 3 up from
// its position. Nothing checks for overlap, so trees standing close together can have labels that
// collide.
void treeLabels(Canvas& canvas, const Viewport& view) {
    canvas.fillColor(ink::kBlack);
    for (const site::Tree& t : site::trees()) {
        const Vec p = view.toSheet(t.at);
        canvas.text({p.x + 5, p.y + 3}, 5, fmt::format("{}\" {}", t.dbh, t.species));
    }
}

} // namespace

// The traced contours are used twice, for the linework and again for the labels, so both refer to
// the same lines. Roads are drawn in the primary tone here because existing features are this
// sheet's subject.
void drawExistingConditions(Canvas& canvas) {
    const Viewport view = surveyView();
    const ContourGrid grid = drawingAreaGrid(view, 4);
    const std::vector<ContourLine> existing = traceContours(existingGround, grid, 105, 125, 1);

    clipToDrawingArea(canvas);
    drawRoads(canvas, view, Tone::Primary);
    drawWetland(canvas, view, true);
    drawExistingUtilities(canvas, view);
    canvas.pen({ink::kGrey, 0.5});
    // Passing on line.closed joins a ring back to its start, while a contour that runs off the
    // grid stays open rather than gaining a false straight edge.
    for (const ContourLine& line : existing)
        canvas.polyline(view.toSheet(line.pts), line.closed);
    drawTrees(canvas, view, false);
    drawLot(canvas, view);
    canvas.endClip();

    // Lettering starts once the clip has ended, so text near the edge of the drawing area is not
    // cut.
    labelContours(canvas, view, existing, kExistingLabels, 5.5);
    spotElevations(canvas, view, kShots, existingGround, 5.5);
    boundaryCalls(canvas, view);
    existingFeatures(canvas, view);
    treeLabels(canvas, view);
    drawStreetNames(canvas, view);

    PlanHeader header;
    header.title = "BOUNDARY AND TOPOGRAPHIC SURVEY";
    header.subtitle = "LOT F, LAKESIDE COMMONS PLAT";
    header.notesHeading = "SURVEY NOTES";
    header.notes = kSurveyNotes;
    header.legendHeading = "SURVEY LEGEND";
    header.legend = {{LegendEntry::Symbol::Line, ink::kBlack, "BOUNDARY LINE"},
                     {LegendEntry::Symbol::Line, ink::kGrey, "EXISTING CONTOUR"},
                     {LegendEntry::Symbol::Tree, ink::kWetland, "EXISTING TREE"},
                     {LegendEntry::Symbol::Circle, ink::kBlack, "SOIL BORING"},
                     {LegendEntry::Symbol::DashedLine, ink::kWetland, "WETLAND LINE"}};
    header.scaleBarFeetPerInch = 40;
    drawPlanHeader(canvas, header);
}

} // namespace planset::example
