// C5.0 Signing and pavement marking plan at 1" = 30': stop bars, a crosswalk, arrows, stripes,
// stop signs and accessible parking signs. The legend repeats the marking names on purpose.
// The addendum's version signs two more stalls beside the accessible ones.
#include <string>
#include <vector>

#include "annotation.hpp"
#include "plan_features.hpp"
#include "plan_view.hpp"
#include "sheets.hpp"
#include "site.hpp"

namespace planset::example {

namespace {

// Adjacent literals join into one string, so a comma ends a note: four literals here make two
// notes. Each continued piece needs its trailing space, or two words run together.
const std::vector<std::string> kSigningNotes = {
    "ALL SIGNS SHALL MEET THE NATIONAL MANUAL ON UNIFORM TRAFFIC CONTROL DEVICES AND SHALL BE "
    "MOUNTED ON GALVANIZED U-CHANNEL POSTS AT SEVEN FEET CLEAR.",
    "STOP BARS, CROSSWALKS AND ARROWS SHALL BE WHITE THERMOPLASTIC. PARKING STRIPES MAY BE "
    "PAINTED WITH TWO COATS OF WATERBORNE TRAFFIC PAINT.",
};

// The ends are site points, but the pen width is in sheet units, so the bar's thickness does not
// follow the plan scale.
void stopBar(Canvas& canvas, const Viewport& view, Vec a, Vec b) {
    canvas.pen({ink::kBlack, 3.5});
    canvas.line(view.toSheet(a), view.toSheet(b));
}

// Draws a post 6 units high with a plate 6 wide and 5 high on top of it. Only the foot of the post
// is a site point; the rest is offset on the sheet, so the symbol keeps its size at any scale. The
// tag has its own site position so that it can be moved clear of nearby linework.
void sign(Canvas& canvas, const Viewport& view, Vec at, const std::string& tag, Vec labelAt) {
    const Vec p = view.toSheet(at);
    canvas.pen({ink::kBlack, 0.8});
    canvas.line({p.x, p.y}, {p.x, p.y + 6});
    canvas.fillColor(ink::kBlack);
    canvas.fillPolygon(
        {{p.x - 3, p.y + 6}, {p.x + 3, p.y + 6}, {p.x + 3, p.y + 11}, {p.x - 3, p.y + 11}});
    canvas.textCentred(view.toSheet(labelAt), 6.5, tag, 0, Font::HelveticaBold);
}

// The angle is measured on the sheet, not in site coordinates, because the shape is built after
// the point is converted: 0 points right and 180 points left.
void arrow(Canvas& canvas, const Viewport& view, Vec at, double angleDeg) {
    const Vec p = view.toSheet(at);
    const Vec d = direction(angleDeg), n = leftNormal(d);
    canvas.fillColor(ink::kBlack);
    // Seven points run round the outline from the tail. The shaft is 3 wide from 12 behind the
    // centre to 4 ahead, and the head widens to 10 there and closes to a tip 12 ahead, so the
    // arrow is 24 long and centred on its point.
    canvas.fillPolygon({p - d * 12 + n * 1.5, p + d * 4 + n * 1.5, p + d * 4 + n * 5, p + d * 12,
                        p + d * 4 - n * 5, p + d * 4 - n * 1.5, p - d * 12 - n * 1.5});
}

void markings(Canvas& canvas, const Viewport& view) {
    // The site plan draws this same bar from its own copy of the coordinates, so a move here must
    // be repeated there.
    stopBar(canvas, view, {677, 554}, {688, 554});
    stopBar(canvas, view, {824, 334}, {824, 346});
    // Lies 6 feet short of the crosswalk bars, which start at y 436; site y grows down the sheet.
    stopBar(canvas, view, {688, 430}, {676, 430});
    // Crosswalk across the drive, ladder bars.
    canvas.pen({ink::kBlack, 2.2});
    // Six bars, at x 666, 670, 674, 678, 682 and 686. The steps are whole numbers, which a double
    // holds exactly, so the last bar is not lost to rounding.
    for (double x = 666; x <= 686; x += 4)
        canvas.line(view.toSheet({x, 436}), view.toSheet({x, 446}));
    arrow(canvas, view, {600, 334}, 180);
    arrow(canvas, view, {600, 394}, 0);
    // The pen and the fill colour are separate settings, so turning the pen yellow leaves the
    // black fill alone.
    canvas.pen({Rgb{0.8, 0.65, 0.1}, 1.2});
    canvas.line(view.toSheet({676, 440}), view.toSheet({676, 560}));
}

void labels(Canvas& canvas, const Viewport& view, const std::vector<Vec>& stalls) {
    canvas.fillColor(ink::kBlack);
    canvas.text(view.toSheet({700, 553}), 7, "24\" WHITE THERMOPLASTIC STOP BAR");
    labelBlock(canvas, view.toSheet({730, 331}), {"24\" WHITE THERMOPLASTIC", "STOP BAR"}, 7,
               Font::Helvetica);
    leader(canvas, view.toSheet({762, 331}), view.toSheet({824, 338}));
    canvas.text(view.toSheet({700, 428}), 7, "24\" WHITE THERMOPLASTIC STOP BAR");
    canvas.text(view.toSheet({700, 446}), 7, "12\" WHITE THERMOPLASTIC CROSSWALK");
    canvas.textCentred(view.toSheet({600, 341}), 6.5, "WHITE THERMOPLASTIC ARROW (TYP)");
    canvas.textCentred(view.toSheet({600, 389}), 6.5, "WHITE THERMOPLASTIC ARROW (TYP)");
    canvas.text(view.toSheet({620, 500}), 7, "4\" SOLID YELLOW STRIPE");
    canvas.textCentred(view.toSheet({560, 470}), 7, "PROVIDE 2,150 LF OF 4\" WHITE PARKING STRIPE");
    sign(canvas, view, {656, 556}, "R1-1", {640, 556});
    sign(canvas, view, {814, 352}, "R1-1", {800, 360});
    // Marks every stall in the list with a post and a tag, whatever the length of the list; an
    // empty list gives no R7-8 signs.
    for (std::size_t i = 0; i < stalls.size(); ++i) {
        // Takes just the x of the stall. The y comes from the front curb, which puts all the posts
        // in one row 2 feet up the sheet from it.
        const Vec post{stalls[i].x, site::kCurbFront - 2};
        // Tags alternate between two heights 4 feet apart so that neighbours do not run together:
        // the first stall gets 292, the second 288, the third 292 again.
        sign(canvas, view, post, "R7-8", {post.x, i % 2 == 0 ? 292.0 : 288.0});
    }
}

// The plan with an R7-8 sign at each of these stalls.
void drawSigningPlanWith(Canvas& canvas, const std::vector<Vec>& signedStalls) {
    // The one view serves every call below; features drawn through different views would not line
    // up.
    const Viewport view = engineeringView();
    // Linework up to endClip is held to the drawing area. The labels come after it so that text
    // near the edge is not cut.
    clipToDrawingArea(canvas);
    drawRoads(canvas, view, Tone::Background);
    drawPondOutline(canvas, view, Tone::Background, false);
    drawWetland(canvas, view, false);
    drawBuilding(canvas, view, Tone::Background);
    drawSidewalks(canvas, view, Tone::Background);
    drawParking(canvas, view, Tone::Primary, true);
    drawLot(canvas, view);
    // Comes after the parking and the lot so that the markings lie on top of them.
    markings(canvas, view);
    canvas.endClip();
    labels(canvas, view, signedStalls);
    drawStreetNames(canvas, view);

    PlanHeader header;
    header.title = "SIGNING AND PAVEMENT MARKING PLAN";
    header.notesHeading = "SIGNING AND MARKING NOTES";
    header.notes = kSigningNotes;
    header.legendHeading = "PAVEMENT MARKING LEGEND";
    header.legend = {{LegendEntry::Symbol::Line, ink::kBlack, "24\" WHITE STOP BAR"},
                     {LegendEntry::Symbol::Line, ink::kBlack, "12\" WHITE CROSSWALK"},
                     {LegendEntry::Symbol::Line, ink::kBlack, "4\" WHITE PARKING STRIPE"},
                     {LegendEntry::Symbol::Fill, ink::kBlack, "DIRECTIONAL ARROW"}};
    // Written by hand rather than taken from the view, so it has to change along with the view and
    // the scale text in the sheet table.
    header.scaleBarFeetPerInch = 30;
    drawPlanHeader(canvas, header);
}

} // namespace

void drawSigningPlan(Canvas& canvas) {
    drawSigningPlanWith(canvas, site::accessibleStalls());
}

// Works on its own list, so the base sheet keeps its signs. The extra stalls go at the end, which
// leaves the earlier tags at the heights they have on the base sheet.
void drawSigningPlanAddendum(Canvas& canvas) {
    std::vector<Vec> stalls = site::accessibleStalls();
    // Needs at least one accessible stall, since front() on an empty vector is undefined. The
    // value completes the new points but does not move their signs, because the posts take their y
    // from the curb.
    const double row = stalls.front().y;
    // Stalls count from zero at the west end, and the half puts the point at the middle of the
    // stall: index 12 lies 12.5 stall widths east of kParkingWest.
    for (int i : {12, 13}) stalls.push_back({site::kParkingWest + (i + 0.5) * site::kStall, row});
    drawSigningPlanWith(canvas, stalls);
}

} // namespace planset::example
