// C0.2 Aerial exhibit: a large aerial photograph of the neighbourhood with the lot outlined and
// typed notes over it (a sheet of mixed picture and text).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plan_features.hpp"
#include "plan_view.hpp"
#include "random.hpp"
#include "raster.hpp"
#include "sheets.hpp"
#include "site.hpp"
#include "value_noise.hpp"

namespace planset::example {

namespace {

// The photograph covers 28 x 19 in of the sheet at 1" = 100', 5 ft to a pixel.
constexpr double kImageLeft = 70, kImageBottom = 110, kImageWidth = 2016, kImageHeight = 1368;
// The size in pixels, the feet per pixel, the view's scale and the image size must agree: 560 * 5
// = 2800 feet is 28 inches at 100 feet to the inch, or 2016 points. Change one alone and the lot
// outline no longer lies on the photograph.
constexpr int kPixelsWide = 560, kPixelsHigh = 380;
constexpr double kFeetPerPixel = 5;

Viewport aerialView() {
    return {100, {-922, -732}};
}

// Gives the site point at the centre of a pixel. The left edge of the image is 70 / 72 * 100 =
// 97.2 feet from the view's origin, so column 0 is centred near x -822.3. Rows and site y both
// grow downwards, so nothing is flipped.
Vec siteOfPixel(int px, int py) {
    const Viewport view = aerialView();
    const Vec topLeft = view.siteAt({kImageLeft, kImageBottom + kImageHeight});
    return {topLeft.x + (px + 0.5) * kFeetPerPixel, topLeft.y + (py + 0.5) * kFeetPerPixel};
}

bool inEllipse(Vec p, Vec centre, double rx, double ry) {
    const double dx = (p.x - centre.x) / rx, dy = (p.y - centre.y) / ry;
    return dx * dx + dy * dy <= 1;
}

// Casts a ray towards greater x and flips the answer at each edge it crosses. The ring closes
// itself, as j starts at the last point, and level edges fail the first test, so the division is
// never by zero.
bool insideRing(Vec p, const Polyline& ring) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
            p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
            inside = !inside;
    }
    return inside;
}

// A rectangle in site feet, square to the axes; min is the corner with the smaller x and y.
struct Roof {
    Vec min, max;
    Colour colour;
};

// Houses along the neighbourhood streets north and east of the lot.
std::vector<Roof> roofs() {
    std::vector<Roof> out;
    // The fixed seed gives the same houses on every run. Each house draws its colour, then width,
    // then depth, so an added draw or a reordered row changes every house after it.
    SeededRandom random(0xAE51A1ull);
    const Colour palette[] = {{176, 168, 158}, {128, 86, 72}, {150, 150, 146}, {196, 188, 170}};
    const auto row = [&](double y, double x0, double x1) {
        // Plots are 80 feet apart. A roof starts 14 feet in and is under 50 wide, so neighbours
        // stay at least 30 feet apart.
        for (double x = x0; x < x1; x += 80) {
            const Colour c = palette[random.next() % 4];
            const double w = random.between(38, 50), d = random.between(44, 56);
            out.push_back({{x + 14, y}, {x + 14 + w, y + d}, c});
        }
    };
    for (double y : {-330.0, -230.0, -30.0, 70.0})
        row(y, -560, 1480);
    for (double y : {230.0, 330.0, 640.0, 740.0, 940.0})
        row(y, 900, 1480);
    for (double y : {700.0, 800.0, 1000.0})
        row(y, 300, 820);
    return out;
}

// Picks the colour of one site point by testing the ground covers in order of precedence, and the
// first match wins. Streets come before roofs, so the last house of an eastern row, which begins
// at x 1474 and can reach past 1500, is cut off by the road there.
Colour groundColour(Vec p, const ValueNoise& canopy, const ValueNoise& tone,
                    const std::vector<Roof>& houses, const Polyline& wetland) {
    const auto road = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    // Streets: the two fronting the lot, the county road and the neighbourhood streets.
    if (road(p.y, site::kLakeshoreNorthEdge, site::kLakeshoreSouthEdge) ||
        (road(p.x, site::kHeronWestEdge, site::kHeronEastEdge) &&
         p.y < site::kLakeshoreSouthEdge) ||
        road(p.x, 1500, 1570)) {
        const bool stripe = std::abs(p.y - 590) < 1.5 || std::abs(p.x - 1535) < 1.5;
        return stripe ? Colour{210, 190, 90} : Colour{104, 104, 102};
    }
    for (double y : {-130.0, 170.0})
        if (road(p.y, y - 14, y + 14) && p.x > -600) return {118, 116, 112};
    if (road(p.y, 470, 498) && p.x > 880) return {118, 116, 112};
    if (road(p.y, 900, 928) && p.x > 280) return {118, 116, 112};
    for (const Roof& r : houses)
        if (p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y) return r.colour;
    // One noise value varies the tint of all the natural covers below; dividing by a larger number
    // of feet makes broader patches.
    const double t = tone.fractal(p.x / 90, p.y / 90, 3);
    // The water is tested before the larger ellipse round it, which leaves a sandy shore 30 feet
    // wide along the axes.
    if (inEllipse(p, {-260, 760}, 440, 300)) return {34 + 14 * t, 58 + 14 * t, 66 + 10 * t};
    if (inEllipse(p, {-260, 760}, 470, 330)) return {176, 164, 128};
    if (insideRing(p, wetland) || inEllipse(p, {20, 620}, 200, 150))
        return {70 + 30 * t, 86 + 24 * t, 52 + 16 * t};
    // The lot: wooded at the edges, a sandy old clearing in the middle.
    if (inEllipse(p, {620, 360}, 120, 80)) return {186 + 20 * t, 170 + 16 * t, 128 + 10 * t};
    // Grass and tree canopy, blended over a soft edge.
    const double c = canopy.fractal(p.x / 45, p.y / 45, 4);
    // Below 0.46 the ground is all grass and above 0.56 all trees; 0.51 is an even mix. Denser
    // canopy is also darker: 0.75 gives dark = 0.5, which takes 12 off the red of the trees.
    const double k = smoothstep(0.46, 0.56, c);
    const double dark = std::clamp((c - 0.5) * 2, 0.0, 1.0);
    const Colour grass{142 + 30 * t, 150 + 22 * t, 92 + 16 * t};
    const Colour trees{60 - 24 * dark + 10 * t, 86 - 26 * dark + 10 * t, 48 - 16 * dark};
    return {grass.r + (trees.r - grass.r) * k, grass.g + (trees.g - grass.g) * k,
            grass.b + (trees.b - grass.b) * k};
}

// Colours every pixel from its site position. The noise, houses and wetland line are made once
// before the loop, and the grain is drawn row by row, so the loop order is part of what makes the
// picture repeatable.
Raster aerialPhoto() {
    const ValueNoise canopy(0xC4A70ull, 64), tone(0x70AEull, 64);
    const std::vector<Roof> houses = roofs();
    const Polyline wetland = site::wetlandLine();
    Raster photo(kPixelsWide, kPixelsHigh, 3, {0, 0, 0});
    SeededRandom grain(0x9A1Dull);
    for (int py = 0; py < kPixelsHigh; ++py)
        for (int px = 0; px < kPixelsWide; ++px) {
            const Colour c = groundColour(siteOfPixel(px, py), canopy, tone, houses, wetland);
            // One offset for all three channels changes the brightness and not the hue; blend
            // limits sums that leave 0 to 255.
            const double jitter = grain.between(-7, 7);
            photo.blend(px, py, {c.r + jitter, c.g + jitter, c.b + jitter});
        }
    return photo;
}

// Typed notes, a few long lines (this sheet stays under sixty lines of text in all).
const char* kNotes[] = {
    "1. AERIAL PHOTOGRAPHY IS FROM THE COUNTY PROPERTY APPRAISER AND IS SHOWN FOR GENERAL "
    "REFERENCE "
    "ONLY. IT IS NOT A SURVEY.",
    "2. THE LOT LINES ARE FROM THE BOUNDARY SURVEY ON SHEET V-1, OVERLAID ON THE PHOTOGRAPH BY "
    "EYE; "
    "THEY MAY NOT ALIGN WITH FENCES.",
    "3. RUNOFF FROM THE LOT NOW FLOWS WEST ACROSS THE WETLAND TO LAKE MIRA. THE PROPOSED POND "
    "HOLDS "
    "THE DESIGN STORM.",
    "4. NO OFFSITE AREA DRAINS ONTO THE LOT; LAKESHORE WAY AND HERON POINT DRIVE DRAIN TO THEIR "
    "OWN "
    "INLETS.",
};

} // namespace

// The photograph goes down first, as everything later is drawn over it. The outline and labels
// pass through the same view that coloured the pixels, so they fall on the right ground.
void drawAerialExhibit(Canvas& canvas) {
    canvas.image(aerialPhoto(), kImageLeft, kImageBottom, kImageWidth, kImageHeight);
    const Viewport view = aerialView();
    // Keeps the outline within the photograph; the clip is closed again before the labels and the
    // panel.
    canvas.beginClip(kImageLeft, kImageBottom, kImageWidth, kImageHeight);
    canvas.pen({Rgb{1, 0.9, 0.2}, 3.0, {16, 6}});
    canvas.polyline(view.toSheet(site::lotBoundary()), true);
    canvas.endClip();

    canvas.fillColor(ink::kWhite);
    canvas.textCentred(view.toSheet({560, 250}), 14, "PROJECT SITE (LOT F)", 0,
                       Font::HelveticaBold);
    canvas.textCentred(view.toSheet({200, 590}), 11, "LAKESHORE WAY", 0, Font::HelveticaBold);
    canvas.textCentred(view.toSheet({850, -250}), 11, "HERON POINT DRIVE", 90, Font::HelveticaBold);
    canvas.textCentred(view.toSheet({-260, 760}), 14, "LAKE MIRA", 0, Font::HelveticaBold);

    // A white panel with the title, the scale and the typed notes.
    canvas.fillColor(ink::kWhite);
    // The panel is filled first and outlined by a second call, and the fill must turn black before
    // the title or it would be white on white.
    canvas.rect(1330, 130, 740, 230, true, false);
    canvas.pen({ink::kBlack, 1.0});
    canvas.rect(1330, 130, 740, 230);
    canvas.fillColor(ink::kBlack);
    drawingTitle(canvas, {1350, 334}, "AERIAL EXHIBIT");
    // Notes are drawn one to a line without wrapping, at 302, 286, 270 and 254, and have 720
    // points up to the panel's right edge.
    double y = 302;
    for (const char* line : kNotes) {
        canvas.text({1350, y}, 6.5, line);
        y -= 16;
    }
    // The 100 must match the scale in aerialView, or the bar would measure the photograph wrongly.
    drawScaleBar(canvas, {1780, 170}, 100);
    drawNorthArrow(canvas, {1690, 180});
}

} // namespace planset::example
