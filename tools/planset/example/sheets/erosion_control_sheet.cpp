// C4.0 Erosion control plan at 1" = 30': silt fence along the limits of construction, inlet
// protection, the construction entrance, a turbidity barrier and sod, with stated quantities.
#include <string>
#include <vector>

#include "annotation.hpp"
#include "plan_features.hpp"
#include "plan_view.hpp"
#include "sheets.hpp"
#include "site.hpp"

namespace planset::example {

namespace {

// The corners are in site feet, with y growing to the south, and the first one is not repeated at
// the end. The step out to y 560 between x 660 and 692 carries the limits to the lot's south line
// at the new drive.
const Polyline kLimits = {{300, 186}, {812, 180}, {812, 552}, {692, 552},
                          {692, 560}, {660, 560}, {660, 552}, {300, 552}};

// Adjacent literals join into one string, so only the commas separate the three notes. A comma
// lost between two notes would merge them without an error.
const std::vector<std::string> kErosionNotes = {
    "THE CONTRACTOR SHALL INSTALL AND MAINTAIN ALL EROSION AND SEDIMENT CONTROLS BEFORE ANY LAND "
    "DISTURBANCE AND SHALL INSPECT THEM WEEKLY AND AFTER EVERY RAINFALL.",
    "SILT FENCE SHALL BE REPAIRED OR REPLACED WHEN SEDIMENT REACHES ONE THIRD OF ITS HEIGHT, AND "
    "REMOVED ONLY AFTER THE SITE IS STABILIZED.",
    "TURBIDITY AT THE WETLAND OUTFALL SHALL NOT EXCEED THE BACKGROUND LEVEL BY MORE THAN THE "
    "PERMITTED AMOUNT.",
};

// The crosses are spaced along the line after it is converted to sheet points, so their size and
// spacing stay the same at any plan scale. At 30 feet to the inch, 30 points are 12.5 feet.
void siltFence(Canvas& canvas, const Viewport& view) {
    Polyline fence = kLimits;
    // The ring is closed on a copy by repeating the first corner. Without it the length would stop
    // at the last corner, and the whole west run, 366 feet, would get neither line nor crosses.
    fence.push_back(kLimits.front());
    const Polyline sheet = view.toSheet(fence);
    canvas.pen({ink::kBlack, 1.0});
    canvas.polyline(sheet);
    // An x every 30 pt along the fence: the silt fence line type.
    const double total = polylineLength(sheet);
    // Starting at 15, half a step, keeps the first cross off the starting corner.
    for (double s = 15; s < total; s += 30) {
        const Vec p = pointAlong(sheet, s);
        canvas.line({p.x - 2.5, p.y - 2.5}, {p.x + 2.5, p.y + 2.5});
        canvas.line({p.x - 2.5, p.y + 2.5}, {p.x + 2.5, p.y - 2.5});
    }
}

// The inlet rings are sized through the view, unlike the fence crosses, which are fixed in points.
void controls(Canvas& canvas, const Viewport& view) {
    canvas.pen({ink::kBlack, 0.8, {3, 2}});
    for (const site::Structure& s : site::stormStructures())
        if (s.kind == site::StructureKind::Inlet) canvas.circle(view.toSheet(s.at), view.points(6));
    // Construction entrance: a hatched pad across the new drive.
    const Vec lo = view.toSheet({site::kLakeshoreDriveWest, 560});
    const Vec hi = view.toSheet({site::kLakeshoreDriveEast, 480});
    canvas.pen({ink::kBlack, 0.8});
    canvas.rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    canvas.pen({ink::kGrey, 0.4});
    for (double y = lo.y + 4; y < hi.y; y += 6)
        canvas.line({lo.x, y}, {hi.x, y});
    // Floating turbidity barrier around the outfall in the wetland.
    canvas.pen({ink::kBlack, 1.2, {10, 3, 2, 3}});
    canvas.polyline(view.toSheet(arc({268, 395}, 26, 100, 260, 12)));
}

// Positions are in site feet and text sizes in points. The quantities are typed text, not measured
// from the linework, so they have to be edited by hand when a control changes.
void callouts(Canvas& canvas, const Viewport& view) {
    canvas.fillColor(ink::kBlack);
    canvas.textCentred(view.toSheet({600, 172}), 7,
                       "INSTALL 1,260 LF OF SILT FENCE ALONG LIMITS OF CONSTRUCTION");
    canvas.textCentred(view.toSheet({293, 300}), 7, "SILT FENCE (TYP)", 90);
    canvas.textCentred(view.toSheet({440, 546}), 7, "SILT FENCE (TYP)");
    canvas.textCentred(view.toSheet({560, 322}), 7, "INLET PROTECTION (TYP)");
    labelBlock(canvas, view.toSheet({740, 500}), {"STABILIZED", "CONSTRUCTION ENTRANCE"}, 7,
               Font::Helvetica);
    leader(canvas, view.toSheet({716, 500}), view.toSheet({688, 510}));
    labelBlock(canvas, view.toSheet({214, 470}),
               {"INSTALL 140 LF OF FLOATING", "TURBIDITY BARRIER AT POND OUTFALL"}, 7,
               Font::Helvetica);
    canvas.textCentred(view.toSheet({480, 520}), 7,
                       "PROVIDE 1,850\xC2\xB1 SY OF SOD ON ALL DISTURBED AREAS");
    canvas.textCentred(view.toSheet({560, 196}), 6.5, "LIMITS OF CONSTRUCTION");
}

} // namespace

// The order sets what lies on top: the site base and the faint storm structures go down first,
// then the lot line, and the controls last. The callouts wait until the clip ends so that it
// cannot cut their text.
void drawErosionControlPlan(Canvas& canvas) {
    const Viewport view = engineeringView();
    clipToDrawingArea(canvas);
    drawSiteBase(canvas, view);
    drawStormStructures(canvas, view, Tone::Background, false);
    drawLot(canvas, view);
    siltFence(canvas, view);
    controls(canvas, view);
    canvas.endClip();
    callouts(canvas, view);
    drawStreetNames(canvas, view);

    PlanHeader header;
    header.title = "EROSION CONTROL PLAN";
    header.notesHeading = "EROSION CONTROL NOTES";
    header.notes = kErosionNotes;
    header.legendHeading = "EROSION CONTROL LEGEND";
    header.legend = {{LegendEntry::Symbol::Cross, ink::kBlack, "SILT FENCE"},
                     {LegendEntry::Symbol::Circle, ink::kBlack, "INLET PROTECTION"},
                     {LegendEntry::Symbol::Fill, ink::kPale, "CONSTRUCTION ENTRANCE"},
                     {LegendEntry::Symbol::DashedLine, ink::kBlack, "TURBIDITY BARRIER"}};
    // The scale bar is told its scale separately from the view, so this number has to change
    // together with engineeringView.
    header.scaleBarFeetPerInch = 30;
    drawPlanHeader(canvas, header);
}

} // namespace planset::example
