// C1.0 Site plan at 1" = 30': lot, setbacks, building, parking, pond and the site data table.
#include <string>
#include <vector>

#include "annotation.hpp"
#include "plan_features.hpp"
#include "plan_view.hpp"
#include "sheets.hpp"
#include "site.hpp"

namespace planset::example {

namespace {

// One row per line; the retention area and the parking count feed the site model and the takeoff.
const std::vector<std::string> kSiteData = {
    "SITE AREA: 227,291 SF",        "BUILDING AREA: 12,400 SF",
    "PROPOSED PAVEMENT: 33,480 SF", "PROPOSED SIDEWALK: 4,260 SF",
    "IMPERVIOUS AREA: 50,140 SF",   "PERVIOUS AREA: 177,151 SF",
    "RETENTION AREA: 19,516 SF",    "PARKING SPACES: 86 SPACES",
    "ADA SPACES: 4 SPACES",         "ZONING: PD-C",
};

// Three notes, each made of two joined literals; the comma, not the line break, separates them.
const std::vector<std::string> kSiteNotes = {
    "ALL DIMENSIONS ARE TO THE BACK OF CURB OR TO THE FACE OF THE BUILDING UNLESS NOTED OTHERWISE "
    "ON THIS PLAN.",
    "PAVEMENT MARKINGS AND SIGNS ARE SHOWN ON THE SIGNING AND PAVEMENT MARKING PLAN AND ARE NOT "
    "REPEATED ON THIS SHEET.",
    "THE WETLAND LINE WAS FLAGGED BY THE WATER MANAGEMENT DISTRICT AND LOCATED BY THE SURVEYOR. NO "
    "CLEARING IS ALLOWED IN THE WETLAND BUFFER.",
};

// The front, rear and side lines and all four labels use fixed site coordinates. They do not
// follow the lot boundary, so a change to the lot means changing them by hand.
void setbackLines(Canvas& canvas, const Viewport& view) {
    // Dashes of 14 with gaps of 4, in sheet units, so the pattern does not change with the plan
    // scale.
    canvas.pen({ink::kGrey, 0.8, {14, 4}});
    canvas.line(view.toSheet({296, 175}), view.toSheet({795, 168}));
    canvas.line(view.toSheet({272, 535}), view.toSheet({795, 535}));
    canvas.line(view.toSheet({810, 168}), view.toSheet({810, 535}));
    drawWetlandSetback(canvas, view);
    // Text takes the fill colour, so black is set again after the wetland call, which may have
    // changed it.
    canvas.fillColor(ink::kBlack);
    canvas.textCentred(view.toSheet({440, 170.5}), 7, "25' REAR SETBACK LINE");
    canvas.textCentred(view.toSheet({360, 531}), 7, "25' FRONT SETBACK LINE");
    // The last argument turns the text a quarter so that it reads along the upright line.
    canvas.textCentred(view.toSheet({805, 470}), 7, "10' SIDE SETBACK LINE", 90);
    canvas.textCentred(view.toSheet({300, 300}), 7, "25' WETLAND SETBACK LINE", 90);
}

// The quantities and dimensions here are plain text. Nothing is measured from the drawing, so a
// change to the building, curb or parking geometry leaves these words as they were.
void siteLabels(Canvas& canvas, const Viewport& view) {
    canvas.fillColor(ink::kBlack);
    // Repeats the building area given in the site data table; the two are separate strings and
    // must be edited together.
    labelBlock(canvas, view.toSheet({652, 226}),
               {"PROPOSED 1-STORY RETAIL BUILDING", "12,400 SF", "FFE = 119.50"}, 9);
    canvas.textCentred(view.toSheet({402, 396}), 10, "POND 1", 0, Font::HelveticaBold);
    canvas.textCentred(view.toSheet({620, 296}), 6, "6\" CONCRETE SIDEWALK (TYP)");
    canvas.textCentred(view.toSheet({600, 418}), 7, "TYPE F CURB AND GUTTER (TYP)");
    canvas.textCentred(view.toSheet({600, 446}), 7, "INSTALL 1,140 LF OF TYPE F CURB AND GUTTER");
    // The accessible ramp at the front walk.
    canvas.textCentred(view.toSheet({444, 282}), 7, "CURB RAMP WITH DETECTABLE WARNING (TYP)");
    // Runs from beside the label to the ramp: the first point is the text end, the second the
    // thing pointed at.
    leader(canvas, view.toSheet({490, 284}), view.toSheet({560, 300}));
    // Dimensions of the parking field.
    canvas.textCentred(view.toSheet({534, 313}), 6, "9' TYP.");
    // The 24-foot dimensions mark two aisles, at y 334 and y 394, and share one x so that they
    // stand in line.
    canvas.textCentred(view.toSheet({528, 334}), 6, "24'", 90);
    canvas.textCentred(view.toSheet({528, 394}), 6, "24'", 90);
    canvas.textCentred(view.toSheet({728, 355}), 6, "18'", 90);
}

void driveway(Canvas& canvas, const Viewport& view) {
    // Stop control at the exit to Lakeshore Way.
    canvas.pen({ink::kBlack, 3});
    // These are the same end points as the stop bar on the signing plan, held as a second copy.
    canvas.line(view.toSheet({677, 554}), view.toSheet({688, 554}));
    canvas.fillColor(ink::kBlack);
    canvas.text(view.toSheet({700, 553}), 7, "24\" WHITE STOP BAR");
    leader(canvas, view.toSheet({699, 552}), view.toSheet({686, 554}));
    canvas.pen({ink::kBlack, 0.8});
    // The sign stands where the signing plan has it, but is drawn here as a plain circle without a
    // post.
    canvas.circle(view.toSheet({656, 556}), 3);
    canvas.textCentred(view.toSheet({640, 556}), 7, "R1-1", 0, Font::HelveticaBold);
    // Removal where the new drive meets the street.
    const Vec lo = view.toSheet({site::kLakeshoreDriveWest - 6, 582});
    const Vec hi = view.toSheet({site::kLakeshoreDriveEast + 6, site::kLakeshoreNorthEdge});
    canvas.pen({ink::kGrey, 0.4});
    // Hatch lines start every 5 units along the bottom edge and rise at 45 degrees. Near the right
    // side the end is held at hi.x while still reaching the top, so those lines steepen instead of
    // leaving the patch: with a height of 20 and hi.x at 100, the line from 95 ends at 100, not
    // 115.
    for (double x = lo.x; x < hi.x; x += 5)
        canvas.line({x, lo.y}, {std::min(hi.x, x + (hi.y - lo.y)), hi.y});
    labelBlock(canvas, view.toSheet({560, 586}),
               {"SAWCUT AND REMOVE 620 SF OF", "EXISTING ASPHALT PAVEMENT"}, 7, Font::Helvetica,
               Font::Helvetica, true);
    canvas.text(view.toSheet({720, 600}), 7, "REMOVE 48 LF OF EXISTING CURB");
    canvas.text(view.toSheet({250, 577}), 7, "4' BIKE LANE");
}

} // namespace

// Areas and linework are drawn inside the clip, then the setbacks, labels and driveway details go
// over them unclipped. Later calls paint over earlier ones, so moving a call can hide what was
// drawn before it.
void drawSitePlan(Canvas& canvas) {
    const Viewport view = engineeringView();
    clipToDrawingArea(canvas);
    drawRoads(canvas, view, Tone::Primary);
    drawWetland(canvas, view, true);
    drawPondOutline(canvas, view, Tone::Primary, true);
    drawParking(canvas, view, Tone::Primary, true);
    drawSidewalks(canvas, view, Tone::Primary);
    drawBuilding(canvas, view, Tone::Primary);
    drawLot(canvas, view);
    canvas.endClip();
    setbackLines(canvas, view);
    siteLabels(canvas, view);
    driveway(canvas, view);
    drawStreetNames(canvas, view);

    PlanHeader header;
    header.title = "SITE PLAN";
    header.notesHeading = "SITE NOTES";
    header.notes = kSiteNotes;
    header.legendHeading = "LEGEND";
    header.legend = {{LegendEntry::Symbol::Line, ink::kBlack, "PROPERTY LINE"},
                     {LegendEntry::Symbol::DashedLine, ink::kGrey, "BUILDING SETBACK"},
                     {LegendEntry::Symbol::Fill, Rgb{0.93, 0.93, 0.93}, "ASPHALT PAVEMENT"},
                     {LegendEntry::Symbol::Fill, ink::kPale, "CONCRETE"},
                     {LegendEntry::Symbol::DashedLine, ink::kWetland, "WETLAND LINE"}};
    // Matches the scale text for C1.0 in the sheet table; the two are set separately.
    header.scaleBarFeetPerInch = 30;
    drawPlanHeader(canvas, header);
    // The panel call returns the height at which the first row goes, so the rows must follow it.
    // The panel size is fixed: 250 is given for the ten rows of site data and does not grow if
    // rows are added.
    const double first = panel(canvas, 1720, 1520, 440, 250, "SITE DATA");
    // Starts 12 units in from the panel's left edge at 1720.
    dataRows(canvas, {1732, first}, kSiteData);
}

} // namespace planset::example
