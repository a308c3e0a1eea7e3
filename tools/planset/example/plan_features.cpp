/*
 * Draws the site's features through a Viewport, taking geometry from the site functions and
 * constants and converting it to sheet coordinates on the way to the Canvas. Tone sets how
 * strongly a feature shows: Primary is black at full width, with parking and walks filled, while
 * Background is lighter, thinner and without those fills. The Canvas keeps its pen and fill colour
 * between calls, and later drawing covers earlier drawing, so the order of calls matters. Streets
 * run far beyond the sheet and rely on a clip being open.
 */
#include "plan_features.hpp"

#include <fmt/format.h>

#include "site.hpp"

namespace planset::example {

namespace {

Rgb toneColor(Tone tone) {
    return tone == Tone::Primary ? ink::kBlack : ink::kLight;
}

// Background lines get 60 percent of the primary width, so 1.2 becomes 0.72.
double toneWidth(Tone tone, double primary) {
    return tone == Tone::Primary ? primary : primary * 0.6;
}

void sitePolyline(Canvas& canvas, const Viewport& view, const Polyline& site, bool closed = false) {
    canvas.polyline(view.toSheet(site), closed);
}

void siteLine(Canvas& canvas, const Viewport& view, Vec a, Vec b) {
    canvas.line(view.toSheet(a), view.toSheet(b));
}

// A curb return: quarter circle of `radius` feet joining two pavement edges at a corner.
Polyline curbReturn(Vec centre, double radius, double fromDeg, double toDeg) {
    return arc(centre, radius, fromDeg, toDeg, 8);
}

// Far enough beyond any sheet that a street runs off every viewport.
constexpr double kFar = 2000;

// The north edge of Lakeshore Way turning up into the west or east edge of Heron Point Drive.
Polyline cornerEdge(bool west) {
    const double edgeX = west ? site::kHeronWestEdge : site::kHeronEastEdge;
    // The centre lies 30 feet from both pavement edges, so the arc is tangent to each. It starts
    // at 90 degrees, 30 feet along y on the Lakeshore edge, and ends at 0 or 180 degrees on edgeX.
    // The points run in one direction from the far end of one street to the far end of the other.
    const Vec centre{west ? edgeX - 30 : edgeX + 30, site::kLakeshoreNorthEdge - 30};
    Polyline edge = {{west ? -kFar : kFar, site::kLakeshoreNorthEdge}};
    const Polyline corner = curbReturn(centre, 30, 90, west ? 0 : 180);
    edge.insert(edge.end(), corner.begin(), corner.end());
    edge.push_back({edgeX, -kFar});
    return edge;
}

} // namespace

void clipToDrawingArea(Canvas& canvas) {
    // Opens the clip and leaves it open; the caller must end it with endClip after drawing. The
    // last two arguments are a width and a height, not a second corner.
    canvas.beginClip(kDrawLeft, kDrawBottom, kDrawRight - kDrawLeft, kDrawTop - kDrawBottom);
}

void drawRoads(Canvas& canvas, const Viewport& view, Tone tone) {
    const Rgb c = toneColor(tone);
    // Rights of way: long dash, short dash.
    canvas.pen({c, toneWidth(tone, 0.8), {18, 4, 4, 4}});
    // The north line is broken between Heron's two right-of-way lines, and those stop at the same
    // y, which leaves the mouth of the side street open. The south line has no junction and runs
    // through.
    siteLine(canvas, view, {-kFar, site::kLakeshoreNorthRow},
             {site::kHeronWestRow, site::kLakeshoreNorthRow});
    siteLine(canvas, view, {site::kHeronEastRow, site::kLakeshoreNorthRow},
             {kFar, site::kLakeshoreNorthRow});
    siteLine(canvas, view, {-kFar, site::kLakeshoreSouthRow}, {kFar, site::kLakeshoreSouthRow});
    siteLine(canvas, view, {site::kHeronWestRow, -kFar},
             {site::kHeronWestRow, site::kLakeshoreNorthRow});
    siteLine(canvas, view, {site::kHeronEastRow, -kFar},
             {site::kHeronEastRow, site::kLakeshoreNorthRow});
    // Edges of pavement with curb returns at the corner.
    canvas.pen({c, toneWidth(tone, 1.2)});
    sitePolyline(canvas, view, cornerEdge(true));
    sitePolyline(canvas, view, cornerEdge(false));
    siteLine(canvas, view, {-kFar, site::kLakeshoreSouthEdge}, {kFar, site::kLakeshoreSouthEdge});
    // Centre lines.
    canvas.pen({c, toneWidth(tone, 0.5), {24, 8}});
    const double mid = (site::kLakeshoreNorthEdge + site::kLakeshoreSouthEdge) / 2;
    siteLine(canvas, view, {-kFar, mid}, {kFar, mid});
    const double heronMid = (site::kHeronWestEdge + site::kHeronEastEdge) / 2;
    // Heron's centre line ends at the pavement edge of Lakeshore Way, so it does not cross that
    // street.
    siteLine(canvas, view, {heronMid, -kFar}, {heronMid, site::kLakeshoreNorthEdge});
    canvas.pen({c, 0.5});
}

void drawStreetNames(Canvas& canvas, const Viewport& view) {
    canvas.fillColor(ink::kBlack);
    const double mid = (site::kLakeshoreNorthEdge + site::kLakeshoreSouthEdge) / 2;
    const Vec lakeshore = view.toSheet({420, mid});
    // The offsets are added after toSheet, so the two lines of text stay 16 points apart at any
    // scale. For the text turned 90 degrees below, the same 4 and 12 are applied along x instead
    // of y.
    maskedText(canvas, lakeshore + Vec{0, 4}, 12, "LAKESHORE WAY", 0, Font::HelveticaBold);
    maskedText(canvas, lakeshore + Vec{0, -12}, 7, "(60' PUBLIC RIGHT-OF-WAY)", 0);
    const Vec heron = view.toSheet({(site::kHeronWestEdge + site::kHeronEastEdge) / 2, 300});
    maskedText(canvas, heron + Vec{-4, 0}, 12, "HERON POINT DRIVE", 90, Font::HelveticaBold);
    maskedText(canvas, heron + Vec{12, 0}, 7, "(60' PUBLIC RIGHT-OF-WAY)", 90);
}

void drawLot(Canvas& canvas, const Viewport& view) {
    canvas.pen({ink::kBlack, 1.6, {30, 5, 6, 5, 6, 5}});
    sitePolyline(canvas, view, site::lotBoundary(), true);
    canvas.pen({ink::kBlack, 0.5});
}

void drawBuilding(Canvas& canvas, const Viewport& view, Tone tone) {
    const Polyline outline = view.toSheet(site::buildingFootprint());
    // Site y grows down the sheet, so the greatest site y belongs to the lower left corner that
    // beginClip expects.
    const Vec lo = view.toSheet({site::kBuildingMin.x, site::kBuildingMax.y});
    const Vec hi = view.toSheet({site::kBuildingMax.x, site::kBuildingMin.y});
    canvas.beginClip(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    canvas.pen({tone == Tone::Primary ? ink::kGrey : ink::kPale, 0.4});
    // The hatch lines rise at 45 degrees, 9 points apart along x. Starting one box height to the
    // left lets them fill the upper left corner; for a box 100 wide and 60 high, d runs from -60
    // to 93. The clip trims whatever sticks out.
    for (double d = -(hi.y - lo.y); d < hi.x - lo.x; d += 9)
        canvas.line({lo.x + d, lo.y}, {lo.x + d + (hi.y - lo.y), hi.y});
    canvas.endClip();
    // The outline comes after endClip because the clip would cut away the outer half of its stroke
    // along the box.
    canvas.pen({toneColor(tone), toneWidth(tone, 1.8)});
    canvas.polyline(outline, true);
}

void drawParking(Canvas& canvas, const Viewport& view, Tone tone, bool stripes) {
    const Rgb c = toneColor(tone);
    const Polyline outline = site::parkingOutline();
    // The fill goes down first so that curbs and stripes stay visible on it. Black is restored
    // afterwards because the fill colour stays in force for later text and solid symbols.
    if (tone == Tone::Primary) {
        canvas.fillColor(Rgb{0.93, 0.93, 0.93});
        canvas.fillPolygon(view.toSheet(outline));
        canvas.fillColor(ink::kBlack);
    }
    // Back of curb and the gutter line two feet in.
    canvas.pen({c, toneWidth(tone, 1.0)});
    // Stroked as an open line: no curb is drawn between the outline's last point and its first,
    // though the fill spans that gap.
    sitePolyline(canvas, view, outline);
    canvas.pen({c, toneWidth(tone, 0.4)});
    // The offset is taken in site feet before conversion, so the gutter gap scales with the view.
    // Its sign depends on the direction in which parkingOutline lists its points; reversing them
    // would put the gutter outside.
    sitePolyline(canvas, view, offsetPolyline(outline, -2));
    // Without stripes the accessible stall symbols are left out too, and the pen stays at the
    // gutter's width.
    if (!stripes) return;
    canvas.pen({c, toneWidth(tone, 0.6)});
    for (const auto& [a, b] : site::stallStripes())
        siteLine(canvas, view, a, b);
    // Accessible stalls: a hatched loading aisle marker and the symbol box.
    for (Vec stall : site::accessibleStalls()) {
        // The symbol is built from sheet points around the converted stall position, so it stays
        // 10 points wide at any scale.
        const Vec p = view.toSheet(stall);
        canvas.rect(p.x - 5, p.y - 5, 10, 10);
        canvas.circle({p.x, p.y + 2}, 1.2, true);
        canvas.line({p.x, p.y + 1}, {p.x, p.y - 3});
    }
}

void drawSidewalks(Canvas& canvas, const Viewport& view, Tone tone) {
    const Polyline walk = site::frontSidewalk();
    if (tone == Tone::Primary) {
        canvas.fillColor(ink::kPale);
        canvas.fillPolygon(view.toSheet(walk));
        canvas.fillColor(ink::kBlack);
    }
    canvas.pen({toneColor(tone), toneWidth(tone, 0.8)});
    sitePolyline(canvas, view, walk, true);
    // Public sidewalk along Lakeshore Way, broken by the drive.
    const double y0 = site::kLakeshoreNorthRow + 2, y1 = y0 + 5;
    for (auto [x0, x1] : {std::pair{-2000.0, site::kLakeshoreDriveWest - 10},
                          std::pair{site::kLakeshoreDriveEast + 10, site::kHeronWestRow - 20}}) {
        sitePolyline(canvas, view, {{x0, y0}, {x1, y0}});
        sitePolyline(canvas, view, {{x0, y1}, {x1, y1}});
    }
}

void drawPondOutline(Canvas& canvas, const Viewport& view, Tone tone, bool water) {
    // Water is filled before the rings are stroked so that it does not cover them. Its ring size
    // of 48 is a literal and does not follow kPondTopRadius or kPondToeRadius.
    if (water) {
        canvas.fillColor(Rgb{0.82, 0.9, 0.97});
        canvas.fillPolygon(view.toSheet(site::pondRing(48)));
        canvas.fillColor(ink::kBlack);
    }
    canvas.pen({toneColor(tone), toneWidth(tone, 1.4)});
    sitePolyline(canvas, view, site::pondRing(site::kPondTopRadius), true);
    canvas.pen({toneColor(tone), toneWidth(tone, 0.6), {6, 3}});
    sitePolyline(canvas, view, site::pondRing(site::kPondToeRadius), true);
    canvas.pen({toneColor(tone), 0.5});
}

void drawWetland(Canvas& canvas, const Viewport& view, bool label) {
    const Polyline line = site::wetlandLine();
    canvas.pen({ink::kWetland, 1.2, {10, 3, 2, 3}});
    sitePolyline(canvas, view, line, true);
    // Marsh tufts scattered inside the line.
    canvas.pen({ink::kWetland, 0.6});
    for (double x = 95; x < 260; x += 26)
        for (double y = 225; y < 500; y += 24) {
            const Vec centre{x + (static_cast<int>(y) % 48 == 0 ? 0 : 13), y};
            // Keeps tufts within 85 percent of an ellipse centred on (175, 360) with half-axes 90
            // and 144, so at most 76.5 feet away in x and 122.4 in y. The ellipse is not derived
            // from wetlandLine(), so if that line moves, these numbers and the loop ranges must
            // move with it.
            if (std::hypot((centre.x - 175) / 90, (centre.y - 360) / 144) > 0.85) continue;
            const Vec p = view.toSheet(centre);
            canvas.line({p.x - 4, p.y}, {p.x + 4, p.y});
            canvas.line({p.x, p.y}, {p.x, p.y + 5});
            canvas.line({p.x, p.y}, {p.x - 3, p.y + 4});
            canvas.line({p.x, p.y}, {p.x + 3, p.y + 4});
        }
    if (label) {
        canvas.fillColor(ink::kBlack);
        canvas.textCentred(view.toSheet({172, 330}), 9, "EXISTING WETLAND", 0, Font::HelveticaBold);
    }
}

// A light backdrop for other drawings to go over. With the background tone and the last flags
// false, no area is filled, so the base hides nothing drawn before it. The wetland takes no tone
// and keeps its own colour, and its pen is still set on return.
void drawSiteBase(Canvas& canvas, const Viewport& view) {
    drawRoads(canvas, view, Tone::Background);
    drawParking(canvas, view, Tone::Background, false);
    drawSidewalks(canvas, view, Tone::Background);
    drawBuilding(canvas, view, Tone::Background);
    drawPondOutline(canvas, view, Tone::Background, false);
    drawWetland(canvas, view, false);
}

void drawWetlandSetback(Canvas& canvas, const Viewport& view) {
    canvas.pen({ink::kWetland, 0.8, {14, 4}});
    sitePolyline(canvas, view, site::wetlandSetbackLine());
    canvas.pen({ink::kBlack, 0.5});
}

// Draw pipes before structures: pipes run to the structures' centres, and the white-filled symbols
// then cover their ends.
void drawStormPipes(Canvas& canvas, const Viewport& view, Tone tone, bool onlyPondSheet) {
    for (const site::PipeRun& run : site::stormPipes()) {
        const site::Structure& a = site::structure(run.from);
        const site::Structure& b = site::structure(run.to);
        // One end on the pond sheet is enough to keep a pipe, whereas drawStormStructures tests
        // each structure by itself. A kept pipe can therefore run to a structure that is not
        // drawn.
        if (onlyPondSheet && !(a.onPondSheet || b.onPondSheet)) continue;
        canvas.pen({toneColor(tone), toneWidth(tone, run.inches >= 24 ? 2.2 : 1.6)});
        siteLine(canvas, view, a.at, b.at);
    }
    canvas.pen({ink::kBlack, 0.5});
}

void drawStormStructures(Canvas& canvas, const Viewport& view, Tone tone, bool onlyPondSheet) {
    canvas.pen({toneColor(tone), toneWidth(tone, 1.0)});
    for (const site::Structure& s : site::stormStructures()) {
        if (onlyPondSheet && !s.onPondSheet) continue;
        const Vec p = view.toSheet(s.at);
        // The size is in site feet turned into sheet points, so symbols scale with the view: an
        // inlet is 5 feet wide and 3.5 feet high.
        const double r = view.points(2.5);
        canvas.fillColor(ink::kWhite);
        switch (s.kind) {
        case site::StructureKind::Inlet:
            canvas.rect(p.x - r, p.y - r * 0.7, 2 * r, 1.4 * r, true, true);
            canvas.line({p.x - r, p.y - r * 0.7}, {p.x + r, p.y + r * 0.7});
            break;
        case site::StructureKind::Manhole:
            canvas.circle(p, r * 1.1, true);
            canvas.circle(p, r * 1.1);
            break;
        case site::StructureKind::ControlStructure:
            canvas.rect(p.x - r * 1.2, p.y - r, 2.4 * r, 2 * r, true, true);
            canvas.rect(p.x - r * 0.6, p.y - r * 0.4, 1.2 * r, 0.8 * r);
            break;
        case site::StructureKind::EndSection: {
            // The wide side faces right on the sheet whatever the direction of the pipe. This
            // symbol has no fill, so a pipe drawn earlier shows through it.
            const double w = r * 1.2;
            canvas.polyline({{p.x - w, p.y - w * 0.6},
                             {p.x + w, p.y - w},
                             {p.x + w, p.y + w},
                             {p.x - w, p.y + w * 0.6}},
                            true);
            break;
        }
        }
    }
    canvas.fillColor(ink::kBlack);
    canvas.pen({ink::kBlack, 0.5});
}

void drawWaterAndSewer(Canvas& canvas, const Viewport& view, Tone tone) {
    canvas.pen({toneColor(tone), toneWidth(tone, 1.4), {16, 3, 3, 3}});
    sitePolyline(canvas, view, site::waterMain());
    sitePolyline(canvas, view, site::waterBranch());
    canvas.pen({toneColor(tone), toneWidth(tone, 1.4), {10, 4}});
    sitePolyline(canvas, view, site::sanitaryLateral());
    canvas.pen({toneColor(tone), toneWidth(tone, 0.8)});
    // Hydrants have a fixed size in points, unlike the storm symbols, so they stay readable at
    // small scales.
    for (Vec h : {site::kHydrant1, site::kHydrant2}) {
        const Vec p = view.toSheet(h);
        canvas.circle(p, 3.5);
        canvas.line({p.x - 6, p.y}, {p.x + 6, p.y});
    }
    canvas.pen({ink::kBlack, 0.5});
}

void drawExistingUtilities(Canvas& canvas, const Viewport& view) {
    canvas.pen({ink::kGrey, 0.8, {12, 3, 3, 3}});
    siteLine(canvas, view, {-2000, 566}, {2000, 566});
    canvas.pen({ink::kGrey, 0.8, {8, 4}});
    siteLine(canvas, view, {850, -2000}, {850, site::kLakeshoreNorthEdge});
    canvas.pen({ink::kGrey, 0.8});
    // The circle sits on the line at x = 850 drawn above; both use literal positions and must be
    // moved together.
    canvas.circle(view.toSheet({850, 236}), view.points(2.5));
    canvas.pen({ink::kBlack, 0.5});
}

void drawTrees(Canvas& canvas, const Viewport& view, bool showFate) {
    for (const site::Tree& t : site::trees()) {
        const Vec p = view.toSheet(t.at);
        // The canopy radius is 0.45 feet for each unit of dbh, so a dbh of 20 gives 9 feet.
        const double canopy = view.points(t.dbh * 0.45);
        canvas.pen({ink::kWetland, 0.6});
        Polyline crown;
        for (int i = 0; i < 16; ++i) {
            const double a = i * 22.5;
            // Sixteen vertices 22.5 degrees apart alternate between full and 0.86 radius, which
            // gives a crown with eight points.
            crown.push_back(p + direction(a) * (canopy * (i % 2 == 0 ? 1.0 : 0.86)));
        }
        canvas.polyline(crown, true);
        canvas.pen({ink::kDark, 0.6});
        canvas.circle(p, 1.2);
        if (showFate && !t.remains) {
            canvas.pen({ink::kBlack, 1.0});
            // An arm of 0.7 in both x and y reaches 0.99 of the canopy radius, so the cross ends
            // just inside the crown's tips.
            canvas.line(p + Vec{-canopy * 0.7, -canopy * 0.7}, p + Vec{canopy * 0.7, canopy * 0.7});
            canvas.line(p + Vec{-canopy * 0.7, canopy * 0.7}, p + Vec{canopy * 0.7, -canopy * 0.7});
        }
    }
    canvas.pen({ink::kBlack, 0.5});
}

// The arrow points straight up the sheet and takes no angle, so it suits views with north at the
// top.
void drawNorthArrow(Canvas& canvas, Vec centre) {
    canvas.pen({ink::kBlack, 0.8});
    canvas.circle(centre, 22);
    canvas.fillColor(ink::kBlack);
    canvas.fillPolygon(
        {{centre.x, centre.y + 20}, {centre.x + 7, centre.y - 12}, {centre.x, centre.y - 6}});
    canvas.polyline(
        {{centre.x, centre.y + 20}, {centre.x - 7, centre.y - 12}, {centre.x, centre.y - 6}}, true);
    canvas.textCentred({centre.x, centre.y + 32}, 12, "N", 0, Font::HelveticaBold);
}

void drawScaleBar(Canvas& canvas, Vec left, double feetPerInch) {
    // There are 72 points to an inch. At 30 feet per inch a foot is 2.4 points, and the marks 0,
    // 15, 30 and 60 fall at 0, 36, 72 and 144 points, so the bar is two inches long at any scale.
    const double perFoot = 72 / feetPerInch;
    const double marks[] = {0, feetPerInch / 2, feetPerInch, feetPerInch * 2};
    canvas.pen({ink::kBlack, 0.6});
    canvas.fillColor(ink::kBlack);
    for (int i = 0; i < 3; ++i) {
        const double x0 = left.x + marks[i] * perFoot, x1 = left.x + marks[i + 1] * perFoot;
        canvas.rect(x0, left.y, x1 - x0, 5, i % 2 == 0, true);
    }
    // Marks are cut to whole feet, so feetPerInch needs to be an even whole number for the half
    // mark to read exactly.
    for (double m : marks)
        canvas.textCentred({left.x + m * perFoot, left.y + 12}, 7,
                           fmt::format("{}", static_cast<int>(m)));
    const double middle = left.x + feetPerInch * perFoot;
    canvas.textCentred({middle, left.y + 28}, 8, "GRAPHIC SCALE", 0, Font::HelveticaBold);
    canvas.textCentred({middle, left.y - 9}, 6.5, "( IN FEET )");
    canvas.textCentred({middle, left.y - 19}, 6.5,
                       fmt::format("1 inch = {} ft.", static_cast<int>(feetPerInch)));
}

void drawingTitle(Canvas& canvas, Vec left, const std::string& title, const std::string& subtitle) {
    canvas.fillColor(ink::kBlack);
    canvas.text(left, 16, title, 0, Font::HelveticaBold);
    // The width must be measured with the same size and font as the text above, or the two rules
    // will not match the title's length.
    const double w = textWidthOf(title, 16, Font::HelveticaBold);
    canvas.pen({ink::kBlack, 1.4});
    canvas.line({left.x, left.y - 5}, {left.x + w, left.y - 5});
    canvas.pen({ink::kBlack, 0.5});
    canvas.line({left.x, left.y - 8}, {left.x + w, left.y - 8});
    if (!subtitle.empty()) canvas.text({left.x, left.y - 20}, 8, subtitle);
}

} // namespace planset::example
