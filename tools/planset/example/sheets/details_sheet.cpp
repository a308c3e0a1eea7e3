// C6.0 Construction details (not to scale), delivered as a portrait page turned a quarter: every
// call here is in sheet space and the canvas turns it onto the page.
#include <string>
#include <vector>

#include "plan_view.hpp"
#include "sheets.hpp"

namespace planset::example {

namespace {

// One detail fills one cell, and the sheet holds three across and two down. Each detail function
// takes its cell's lower left corner and keeps its offsets between 0 and 700, or it would run into
// the neighbouring detail.
constexpr double kCellWidth = 700, kCellHeight = 700;

// The title strip under a detail: a numbered bubble, the title and NTS.
void detailTitle(Canvas& canvas, Vec origin, int number, const std::string& title) {
    // The bubble has radius 22 about (40, 40), so it covers 18 to 62 of the cell each way. The
    // details therefore keep their linework well above that strip, and the title starts at 76 to
    // clear the bubble.
    canvas.pen({ink::kBlack, 1.0});
    const Vec bubble{origin.x + 40, origin.y + 40};
    canvas.circle(bubble, 22);
    canvas.line({bubble.x - 22, bubble.y}, {bubble.x + 22, bubble.y});
    canvas.fillColor(ink::kBlack);
    canvas.textCentred({bubble.x, bubble.y + 10}, 11, std::to_string(number), 0,
                       Font::HelveticaBold);
    canvas.textCentred({bubble.x, bubble.y - 10}, 7, "C6.0");
    canvas.text({origin.x + 76, origin.y + 42}, 13, title, 0, Font::HelveticaBold);
    canvas.pen({ink::kBlack, 1.2});
    // The underline is as long as the title because the width is measured with the same size and
    // font as the text drawn above. Change one and the other must follow.
    const double w = textWidthOf(title, 13, Font::HelveticaBold);
    canvas.line({origin.x + 76, origin.y + 36}, {origin.x + 76 + w, origin.y + 36});
    canvas.text({origin.x + 76, origin.y + 22}, 8, "NTS");
}

// The leader starts 4 to the left of the text and 3 above its baseline, about the middle of the
// small letters. The target is a plain coordinate, so moving a part of a detail means moving its
// callout target too.
void callout(Canvas& canvas, Vec textAt, Vec target, const std::string& s) {
    leader(canvas, {textAt.x - 4, textAt.y + 3}, target);
    canvas.text(textAt, 7.5, s);
}

// The walls are one open line, up both sides and across the floor, with the top left open for the
// grate. The slab runs from 180 to 480, so it projects 20 beyond each wall.
void inletDetail(Canvas& canvas, Vec o) {
    canvas.pen({ink::kBlack, 1.6});
    canvas.polyline({{o.x + 200, o.y + 600},
                     {o.x + 200, o.y + 200},
                     {o.x + 460, o.y + 200},
                     {o.x + 460, o.y + 600}});
    canvas.rect(o.x + 180, o.y + 160, 300, 40);
    canvas.pen({ink::kGrey, 0.8});
    // Sixteen grate bars stand 16 apart from 210 to 450. The strict comparison stops them short of
    // the right wall line at 460.
    for (double x = o.x + 210; x < o.x + 460; x += 16)
        canvas.line({x, o.y + 600}, {x, o.y + 612});
    canvas.pen({ink::kBlack, 1.2});
    canvas.rect(o.x + 100, o.y + 300, 100, 60);
    callout(canvas, {o.x + 500, o.y + 620}, {o.x + 400, o.y + 606},
            "TRAFFIC BEARING GRATE AND FRAME");
    callout(canvas, {o.x + 500, o.y + 520}, {o.x + 460, o.y + 500}, "8\" PRECAST CONCRETE WALLS");
    callout(canvas, {o.x + 500, o.y + 240}, {o.x + 430, o.y + 190}, "12\" REINFORCED BASE SLAB");
    callout(canvas, {o.x + 30, o.y + 400}, {o.x + 150, o.y + 330}, "PIPE PER PLAN");
    detailTitle(canvas, o, 1, "TYPE C INLET");
}

// The two sides are separate lines because they are not mirror images: the left one leans in
// between 460 and 560, the right one between 560 and 610. They leave a neck from 290 to 390, which
// the ring overlaps by 20 on each side.
void manholeDetail(Canvas& canvas, Vec o) {
    canvas.pen({ink::kBlack, 1.6});
    canvas.polyline({{o.x + 220, o.y + 200},
                     {o.x + 220, o.y + 460},
                     {o.x + 290, o.y + 560},
                     {o.x + 290, o.y + 610}});
    canvas.polyline({{o.x + 460, o.y + 200}, {o.x + 460, o.y + 560}, {o.x + 390, o.y + 610}});
    canvas.rect(o.x + 200, o.y + 160, 280, 40);
    canvas.rect(o.x + 270, o.y + 610, 140, 14);
    callout(canvas, {o.x + 500, o.y + 630}, {o.x + 400, o.y + 620}, "CAST IRON RING AND COVER");
    callout(canvas, {o.x + 500, o.y + 540}, {o.x + 440, o.y + 540}, "ECCENTRIC CONE");
    callout(canvas, {o.x + 500, o.y + 380}, {o.x + 460, o.y + 380}, "48\" DIA. PRECAST RISER");
    callout(canvas, {o.x + 500, o.y + 240}, {o.x + 440, o.y + 190}, "PRECAST BASE");
    detailTitle(canvas, o, 2, "STORM MANHOLE");
}

// The top and bottom of the pipe are 80 apart along the barrel, and both lines finish at (560,
// 300) so that the mitered end closes to a point. The drawn slope is steeper than the one in the
// callout, as the detail is not to scale.
void endSectionDetail(Canvas& canvas, Vec o) {
    canvas.pen({ink::kBlack, 1.6});
    canvas.polyline({{o.x + 120, o.y + 420}, {o.x + 360, o.y + 420}, {o.x + 560, o.y + 300}});
    canvas.polyline({{o.x + 120, o.y + 340},
                     {o.x + 360, o.y + 340},
                     {o.x + 420, o.y + 300},
                     {o.x + 560, o.y + 300}});
    canvas.pen({ink::kGrey, 0.6});
    for (double x = o.x + 380; x < o.x + 600; x += 14)
        canvas.line({x, o.y + 290}, {x + 10, o.y + 280});
    callout(canvas, {o.x + 140, o.y + 520}, {o.x + 240, o.y + 422}, "RCP PER PLAN");
    callout(canvas, {o.x + 420, o.y + 520}, {o.x + 470, o.y + 356},
            "MITERED END SECTION, 4:1 SLOPE");
    callout(canvas, {o.x + 420, o.y + 220}, {o.x + 500, o.y + 288}, "RUBBLE RIPRAP APRON");
    detailTitle(canvas, o, 3, "MITERED END SECTION");
}

void siltFenceDetail(Canvas& canvas, Vec o) {
    canvas.pen({ink::kBlack, 1.0});
    canvas.line({o.x + 80, o.y + 300}, {o.x + 620, o.y + 300});
    canvas.pen({ink::kBlack, 2.0});
    // The comparison includes the end value so that stakes fall at 160, 360 and 560. With a strict
    // one, the right edge of the fabric would have no stake. Each stake runs 60 below the ground
    // line at 300.
    for (double x = o.x + 160; x <= o.x + 560; x += 200)
        canvas.line({x, o.y + 240}, {x, o.y + 520});
    canvas.pen({ink::kGrey, 0.6});
    for (double y = o.y + 310; y < o.y + 500; y += 12)
        canvas.line({o.x + 160, y}, {o.x + 560, y});
    callout(canvas, {o.x + 200, o.y + 580}, {o.x + 260, o.y + 500}, "FILTER FABRIC ON WOOD STAKES");
    callout(canvas, {o.x + 360, o.y + 200}, {o.x + 360, o.y + 296}, "BURY FABRIC TOE SIX INCHES");
    detailTitle(canvas, o, 4, "SILT FENCE");
}

void pavementDetail(Canvas& canvas, Vec o) {
    // The surfaces are listed from the top down, and each pair bounds one layer. The base is 80
    // deep for 8 inches and the subgrade 120 for 12, or 10 to the inch; the thin asphalt gets 20
    // for 1-1/2 inches, slightly more than that ratio gives.
    const double layers[] = {o.y + 470, o.y + 450, o.y + 370, o.y + 250};
    canvas.pen({ink::kBlack, 1.2});
    for (double y : layers)
        canvas.line({o.x + 100, y}, {o.x + 560, y});
    canvas.pen({ink::kGrey, 0.5});
    // The stone pattern runs along y 410, midway between the base's top at 450 and its bottom at
    // 370. The last of the 25 circles is centred at 542, inside the layer's right end.
    for (double x = o.x + 110; x < o.x + 560; x += 18)
        canvas.circle({x, o.y + 410}, 3);
    callout(canvas, {o.x + 380, o.y + 540}, {o.x + 300, o.y + 462}, "1-1/2\" TYPE SP-9.5 ASPHALT");
    callout(canvas, {o.x + 380, o.y + 200}, {o.x + 300, o.y + 410}, "8\" LIMEROCK BASE");
    callout(canvas, {o.x + 120, o.y + 180}, {o.x + 200, o.y + 310}, "12\" STABILIZED SUBGRADE");
    detailTitle(canvas, o, 5, "ASPHALT PAVEMENT SECTION");
}

// The bank at 480 stands for 114.00 and the floor at 240 for 104.00, so a foot is 24 high. The
// elevations are typed text, so moving a line does not change its label.
void pondSectionDetail(Canvas& canvas, Vec o) {
    canvas.pen({ink::kBlack, 1.6});
    canvas.polyline({{o.x + 40, o.y + 480},
                     {o.x + 120, o.y + 480},
                     {o.x + 280, o.y + 240},
                     {o.x + 420, o.y + 240},
                     {o.x + 580, o.y + 480},
                     {o.x + 660, o.y + 480}});
    canvas.pen(Pen{ink::kWater, 1.0, {8, 4}});
    // The ends lie on the side slopes: at height 390 the left slope is at x 120 + 90 * 160 / 240 =
    // 180, and the right one at 520. A water line moved up or down needs new ends.
    canvas.line({o.x + 180, o.y + 390}, {o.x + 520, o.y + 390});
    canvas.line({o.x + 130, o.y + 460}, {o.x + 570, o.y + 460});
    canvas.fillColor(ink::kBlack);
    canvas.text({o.x + 530, o.y + 394}, 7.5, "NWL 110.50");
    canvas.text({o.x + 580, o.y + 462}, 7.5, "DHW 113.20");
    canvas.text({o.x + 40, o.y + 488}, 7.5, "TOB 114.00");
    canvas.text({o.x + 300, o.y + 226}, 7.5, "POND BOTTOM 104.00");
    canvas.text({o.x + 150, o.y + 330}, 7.5, "4:1 SIDE SLOPE (TYP)");
    detailTitle(canvas, o, 6, "STORMWATER POND SECTION");
}

} // namespace

// The fill is set black first because the early callouts write text before detailTitle sets it.
// Details 1 to 3 fill the upper row and 4 to 6 the lower one, left to right.
void drawConstructionDetails(Canvas& canvas) {
    canvas.fillColor(ink::kBlack);
    const double x0 = 70, y0 = 80;
    inletDetail(canvas, {x0, y0 + kCellHeight});
    manholeDetail(canvas, {x0 + kCellWidth, y0 + kCellHeight});
    endSectionDetail(canvas, {x0 + 2 * kCellWidth, y0 + kCellHeight});
    siltFenceDetail(canvas, {x0, y0});
    pavementDetail(canvas, {x0 + kCellWidth, y0});
    pondSectionDetail(canvas, {x0 + 2 * kCellWidth, y0});
    // The three rules separate the cells only, at y 780 and at x 770 and 1470; there is no outer
    // frame.
    canvas.pen({ink::kGrey, 0.6});
    canvas.line({x0, y0 + kCellHeight}, {x0 + 3 * kCellWidth, y0 + kCellHeight});
    canvas.line({x0 + kCellWidth, y0}, {x0 + kCellWidth, y0 + 2 * kCellHeight});
    canvas.line({x0 + 2 * kCellWidth, y0}, {x0 + 2 * kCellWidth, y0 + 2 * kCellHeight});
}

} // namespace planset::example
