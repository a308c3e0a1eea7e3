// C3.0 Utility plan at 1" = 30': water main, hydrants, gate valves, the sanitary lateral and its
// cleanouts. Its graphic scale was drawn for 1" = 40', so it disagrees with the title block.
#include <string>
#include <vector>

#include "annotation.hpp"
#include "plan_features.hpp"
#include "plan_view.hpp"
#include "sheets.hpp"
#include "site.hpp"

namespace planset::example {

namespace {

// Two notes of two joined literals each; the space before each closing quote keeps the words
// apart.
const std::vector<std::string> kUtilityNotes = {
    "WATER MAIN SHALL HAVE A MINIMUM COVER OF THIRTY INCHES. RESTRAIN ALL FITTINGS AS SHOWN ON THE "
    "CONSTRUCTION DETAILS.",
    "THE CONTRACTOR SHALL COORDINATE THE WET TAP ON THE EXISTING WATER MAIN WITH THE UTILITY OWNER "
    "FORTY-EIGHT HOURS IN ADVANCE.",
};

// Takes a sheet point, not a site point, so callers convert first. It leaves the fill black.
void gateValve(Canvas& canvas, Vec p) {
    canvas.pen({ink::kBlack, 0.8});
    canvas.fillColor(ink::kBlack);
    // The order of the corners makes the outline cross itself at p, giving two triangles that meet
    // at a point. Listed in order round the edge, the same corners would fill a plain rectangle.
    canvas.fillPolygon(
        {{p.x - 4, p.y - 3}, {p.x + 4, p.y + 3}, {p.x + 4, p.y - 3}, {p.x - 4, p.y + 3}});
}

void waterLabels(Canvas& canvas, const Viewport& view) {
    canvas.fillColor(ink::kBlack);
    labelBlock(canvas, view.toSheet({800, 186}), {"FH-1", "HYDRANT ASSEMBLY"}, 7);
    // The leader ends on the hydrant's position from the site model, but the label and the start
    // of the leader are fixed, so they need moving by hand if the hydrant moves.
    leader(canvas, view.toSheet({792, 188}), view.toSheet(site::kHydrant1));
    labelBlock(canvas, view.toSheet({520, 430}), {"FH-2", "HYDRANT ASSEMBLY"}, 7);
    leader(canvas, view.toSheet({524, 428}), view.toSheet(site::kHydrant2));
    // The second and third valves stand 6 feet either side of x 748, where the first one lies.
    // Their labels are placed separately below.
    for (Vec v : std::vector<Vec>{{748, 560}, {742, 414}, {754, 414}}) {
        gateValve(canvas, view.toSheet(v));
    }
    canvas.fillColor(ink::kBlack);
    canvas.text(view.toSheet({756, 548}), 7, "8\" GATE VALVE");
    canvas.text(view.toSheet({700, 426}), 7, "8\" GATE VALVE");
    canvas.text(view.toSheet({764, 436}), 7, "8\" GATE VALVE");
    canvas.textCentred(view.toSheet({802, 320}), 7, "616 LF OF 8\" PVC WATER MAIN", 90);
    canvas.text(view.toSheet({700, 300}), 6.5, "2\" WATER SERVICE AND METER");
    canvas.text(view.toSheet({560, 545}), 7, "CONNECT TO EXISTING 8\" WATER MAIN");
}

void sewerLabels(Canvas& canvas, const Viewport& view) {
    // The order here sets the numbers: the cleanout at x 722 becomes CO-1 and the one at 814 CO-3.
    // All three share one y, and the loop count of 3 must match the list.
    const Vec cleanouts[] = {{722, 236}, {776, 236}, {814, 236}};
    for (int i = 0; i < 3; ++i) {
        const Vec p = view.toSheet(cleanouts[i]);
        canvas.pen({ink::kBlack, 0.8});
        canvas.circle(p, 2.5);
        canvas.fillColor(ink::kBlack);
        // The label is raised 16 units on the sheet after conversion, so the gap does not depend
        // on the scale.
        labelBlock(canvas, p + Vec{0, 16}, {"CO-" + std::to_string(i + 1), "6\" CLEANOUT"}, 6.5);
    }
    canvas.fillColor(ink::kBlack);
    canvas.textCentred(view.toSheet({768, 244}), 7, "INSTALL 136 LF OF 6\" PVC SANITARY LATERAL");
    labelBlock(canvas, view.toSheet({900, 260}), {"CONNECT TO EXISTING", "SANITARY MANHOLE"}, 6.5,
               Font::Helvetica);
}

} // namespace

// Draws from the background forward: site base, storm pipes in the background tone, existing
// utilities, then the new water and sewer lines over them. Labels wait until the clip has ended so
// that they are not cut at its edge.
void drawUtilityPlan(Canvas& canvas) {
    // The plan itself is drawn through the same view as the site and signing plans; the figure
    // given to the header below does not change it.
    const Viewport view = engineeringView();
    clipToDrawingArea(canvas);
    drawSiteBase(canvas, view);
    drawStormPipes(canvas, view, Tone::Background, false);
    drawExistingUtilities(canvas, view);
    drawWaterAndSewer(canvas, view, Tone::Primary);
    drawLot(canvas, view);
    canvas.endClip();
    waterLabels(canvas, view);
    sewerLabels(canvas, view);
    drawStreetNames(canvas, view);

    PlanHeader header;
    header.title = "UTILITY PLAN";
    header.notesHeading = "UTILITY NOTES";
    header.notes = kUtilityNotes;
    header.legendHeading = "UTILITY LEGEND";
    header.legend = {{LegendEntry::Symbol::DashedLine, ink::kBlack, "PROPOSED WATER MAIN"},
                     {LegendEntry::Symbol::DashedLine, ink::kGrey, "PROPOSED SANITARY LATERAL"},
                     {LegendEntry::Symbol::Circle, ink::kBlack, "CLEANOUT"},
                     {LegendEntry::Symbol::Line, ink::kLight, "EXISTING UTILITY"}};
    // The scale bar copied from a 1" = 40' sheet.
    header.scaleBarFeetPerInch = 40;
    drawPlanHeader(canvas, header);
}

} // namespace planset::example
