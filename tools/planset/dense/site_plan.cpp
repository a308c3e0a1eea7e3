// The drawing of a civil or landscape sheet: existing and proposed contours, a building and
// parking, storm networks with tagged structures and labelled pipes, and a dense field of spot
// elevations, dimensions, keyed-note tags and slope labels.
#include "dense_parts.hpp"

#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <numbers>

namespace planset::dense {
namespace {

// Contours in each of the two sets, existing and proposed.
constexpr int kContours = 30;
constexpr double kContourStep = 10; // points between contour vertices
constexpr int kNetworks = 3;
// Tags are numbered network * 100 + s + 1, so more than 100 structures would run into the numbers
// of the next network.
constexpr int kStructuresPerNetwork = 40;
constexpr int kSpotElevations = 1500;
constexpr int kCurbPairs = 220;
constexpr int kDimensions = 160;
constexpr int kKeyedTags = 300;
constexpr int kSlopeLabels = 110;
constexpr int kTrees = 90;

// A ground surface made of three sine waves with random phases. One instance serves a whole sheet,
// so contours and spot elevations follow the same waves.
struct Terrain {
    double phase1, phase2, phase3;
    double baseElevation;

    // Stays within 102 points either way, the sum of the three amplitudes.
    double wave(double x) const {
        return 60 * std::sin(x / 230 + phase1) + 30 * std::sin(x / 97 + phase2) +
               12 * std::sin(x / 41 + phase3);
    }
};

// Takes the number after "= "; atof stops at the foot mark, so "1\" = 30'" gives 30. A scale
// without "= " counts as 30.
double scaleFeet(const SheetInfo& sheet) {
    // "1\" = 30'": feet per inch of paper.
    const auto equals = sheet.scale.find("= ");
    return equals == std::string::npos ? 30 : std::atof(sheet.scale.c_str() + equals + 2);
}

// Draws the dashed grey existing set first and the solid black proposed set over it, then leaves a
// solid black pen for the functions that follow.
void contours(Canvas& page, const Terrain& terrain, Random& random) {
    const double spacing = (kPlanArea.height() - 240) / kContours;
    for (int set = 0; set < 2; ++set) {
        const bool existing = set == 0;
        page.strokeColor(existing ? Rgb{0.55, 0.55, 0.55} : Rgb{0, 0, 0});
        if (existing) page.dash({8, 4});
        // Moves the existing contours up by not quite half a spacing, so they run between the
        // proposed ones instead of on top of them.
        const double shift = existing ? spacing * 0.45 : 0;
        for (int k = 0; k < kContours; ++k) {
            const bool index = k % 5 == 0;
            page.lineWidth(index ? 1.2 : 0.4);
            std::vector<Point> points;
            const double base = kPlanArea.y0 + 120 + k * spacing + shift;
            for (double x = kPlanArea.x0; x <= kPlanArea.x1; x += kContourStep) {
                // The waves grow by 1.5% per contour, up to a factor of 1.435 at k = 29, and the
                // last term shifts its phase with k, so neighbouring lines are not exact copies.
                // Existing ground reads the waves 40 points further on.
                const double y = base + terrain.wave(x + (existing ? 40 : 0)) * (1 + 0.015 * k) +
                                 6 * std::sin(x / 57 + k);
                points.push_back({x, y});
            }
            page.polyline(points);
            // Contours are one unit of elevation apart, and both sets carry the same elevations.
            const int elevation = static_cast<int>(terrain.baseElevation) + k;
            // Existing ground is labelled on every fifth contour only, three times; each proposed
            // contour gets two labels.
            const int labels = existing ? (index ? 3 : 0) : 2;
            for (int l = 0; l < labels; ++l) {
                // Keeps labels off the first and last four vertices. The range is valid only with
                // at least nine points, which means a plan area at least 80 points wide.
                const auto& at = points[static_cast<std::size_t>(
                    random.between(4, static_cast<int>(points.size()) - 5))];
                page.text(at.x, at.y + 1.5, index ? 7 : 5, fmt::format("{}", elevation));
            }
        }
        page.dash({});
    }
    page.lineWidth(0.5);
    page.strokeColor({0, 0, 0});
}

void buildingAndParking(Canvas& page, Random& random) {
    const double x = random.uniform(300, 800), y = random.uniform(800, 1100);
    const double w = 420, h = 250;
    page.lineWidth(2);
    page.rect(x, y, w, h);
    page.lineWidth(0.3);
    // Hatches the rectangle with 45 degree lines. The start climbs the left edge and then follows
    // the top, while the end follows the bottom and then climbs the right edge. With d = 300 the
    // line runs from (50, 250) to (300, 0), measured from the corner.
    for (double d = 12; d < w + h; d += 12) {
        const Point from{x + std::max(0.0, d - h), y + std::min(d, h)};
        const Point to{x + std::min(d, w), y + std::max(0.0, d - w)};
        page.line(from, to);
    }
    // Blanks out the hatch behind the two lines of text, so it has to come after the hatch and
    // before the text. The fill then goes back to black for the lettering.
    page.fillColor({1, 1, 1});
    page.rect(x + w / 2 - 80, y + h / 2 - 22, 160, 44, true, false);
    page.fillColor({0, 0, 0});
    centeredText(page, x + w / 2, y + h / 2 + 4, 12, "PROPOSED BUILDING", Font::HelveticaBold);
    centeredText(page, x + w / 2, y + h / 2 - 12, 9,
                 fmt::format("FFE = {:.2f}", random.uniform(810, 830)));

    page.lineWidth(0.6);
    for (int row = 0; row < 3; ++row) {
        const double rowY = y - 120 - row * 90;
        page.line({x - 40, rowY}, {x + w + 40, rowY});
        // 23 lines bound 22 stalls. A stall is 21.6 points wide, which is 9 feet at 30 feet per
        // inch: 21.6 / 72 * 30.
        for (int stall = 0; stall <= 22; ++stall) {
            const double stallX = x - 40 + stall * 21.6;
            page.line({stallX, rowY}, {stallX, rowY + 40});
        }
        page.text(x + w + 48, rowY + 16, 7, "(22) STALLS @ 9'");
        page.text(x + w + 48, rowY + 7, 6, "TYP.");
    }
}

// Pipe directions in degrees: text along them reads at 0, 30 or 90.
constexpr double kPipeAngles[] = {0, 90, 30, 180, 270, 210};

// Walks from a random start, drawing a structure at each stop and a pipe to the next one. The
// invert is carried along the walk and falls with each pipe.
void stormNetwork(Canvas& page, int network, Random& random) {
    const auto& words = vocabulary();
    Point at{random.uniform(kPlanArea.x0 + 100, kPlanArea.x1 - 100),
             random.uniform(kPlanArea.y0 + 100, kPlanArea.y1 - 100)};
    double invert = random.uniform(790, 810);
    const std::string& prefix =
        words.structurePrefixes[static_cast<std::size_t>(network) % words.structurePrefixes.size()];
    for (int s = 0; s < kStructuresPerNetwork; ++s) {
        page.lineWidth(0.8);
        page.rect(at.x - 4, at.y - 4, 8, 8);
        page.text(at.x + 7, at.y + 8, 7, fmt::format("{}-{}", prefix, network * 100 + s + 1), 0,
                  Font::HelveticaBold);
        // The rim is 4 to 9 above the invert, so it is never the lower of the two.
        page.text(at.x + 7, at.y, 5.5, fmt::format("RIM={:.2f}", invert + random.uniform(4, 9)));
        page.text(at.x + 7, at.y - 7, 5.5, fmt::format("INV={:.2f}", invert));
        // The last structure has no outgoing pipe.
        if (s + 1 == kStructuresPerNetwork) break;

        Point next{};
        double angle = 0;
        // Tries up to eight random pipes until one ends inside the plan area. The wider right
        // margin leaves room for the labels, which start to the right of a structure.
        for (int attempt = 0; attempt < 8; ++attempt) {
            angle = kPipeAngles[random.between(0, 5)];
            const double length = random.uniform(110, 230);
            const double radians = angle * std::numbers::pi / 180;
            next = {at.x + length * std::cos(radians), at.y + length * std::sin(radians)};
            if (next.x > kPlanArea.x0 + 40 && next.x < kPlanArea.x1 - 80 &&
                next.y > kPlanArea.y0 + 40 && next.y < kPlanArea.y1 - 40) {
                break;
            }
            // Marks the attempt as failed: if all eight fail, next equals at, and the check after
            // the loop skips the pipe.
            next = at;
        }
        if (next.x == at.x && next.y == at.y) continue;
        page.lineWidth(1.1);
        page.line(at, next);
        // Folds opposite directions together so that no text is upside down: 180 becomes 0, 270
        // becomes 90 and 210 becomes 30.
        const double textAngle = std::fmod(angle, 180.0);
        const double radians = textAngle * std::numbers::pi / 180;
        const Point mid{(at.x + next.x) / 2, (at.y + next.y) / 2};
        const double length = std::hypot(next.x - at.x, next.y - at.y) * 30 / 72;
        // Diameters run from 12 to 48 inches in steps of 6.
        const std::string label =
            fmt::format("{}\" {} @ {:.2f}%", 12 + 6 * random.between(0, 6),
                        random.pick(words.pipeMaterials), random.uniform(0.3, 2.5));
        const double half = textWidth(Font::Helvetica, label, 5.5) / 2;
        // Steps back half the text width along the pipe to centre the label on it, then 3 points
        // along the left normal (-sin, cos) to lift it off the line. At angle 0 that is simply 3
        // points up.
        page.text(mid.x - half * std::cos(radians) - 3 * std::sin(radians),
                  mid.y - half * std::sin(radians) + 3 * std::cos(radians), 5.5, label, textAngle);
        // The length goes on the other side of the pipe, 7 points off, so that the two labels
        // don't collide.
        page.text(mid.x + 7 * std::sin(radians), mid.y - 7 * std::cos(radians), 5.5,
                  fmt::format("L={:.0f}'", length), textAngle);
        // Lowers the invert for the next structure, which makes the network run downhill in the
        // order of its numbers.
        invert -= random.uniform(0.4, 1.6);
        at = next;
    }
    page.lineWidth(0.5);
}

void spotElevations(Canvas& page, const Terrain& terrain, Random& random) {
    page.lineWidth(0.3);
    for (int i = 0; i < kSpotElevations; ++i) {
        const double x = random.uniform(kPlanArea.x0 + 8, kPlanArea.x1 - 30);
        const double y = random.uniform(kPlanArea.y0 + 60, kPlanArea.y1 - 8);
        page.line({x - 1.5, y - 1.5}, {x + 1.5, y + 1.5});
        page.line({x - 1.5, y + 1.5}, {x + 1.5, y - 1.5});
        // Ground rises by 1 for every 48 points up the sheet, and the waves add at most 1.7 either
        // way (102 / 60). A point 480 points above the bottom edge lies about 10 above the base.
        const double elevation =
            terrain.baseElevation + (y - kPlanArea.y0) / 48 + terrain.wave(x) / 60;
        page.text(x + 2.5, y + 1.5, 5, fmt::format("{:.2f}", elevation));
    }
    for (int i = 0; i < kCurbPairs; ++i) {
        const double x = random.uniform(kPlanArea.x0 + 8, kPlanArea.x1 - 40);
        const double y = random.uniform(kPlanArea.y0 + 60, kPlanArea.y1 - 16);
        // Holds the lower elevation of the pair, the one printed with BW or BC. With 812.00 a curb
        // reads TC 812.50 over BC 812.00, and a wall reads TW 815.50 over BW 812.00.
        const double top = random.uniform(805, 830);
        const bool wall = random.chance(0.2);
        page.text(x, y + 6, 5,
                  fmt::format("{} {:.2f}", wall ? "TW" : "TC", top + (wall ? 3.5 : 0.5)));
        page.text(x, y, 5, fmt::format("{} {:.2f}", wall ? "BW" : "BC", top));
    }
}

void dimensions(Canvas& page, const SheetInfo& sheet, Random& random) {
    // Feet per inch over 72 points per inch, so at 1" = 30' a line of 144 points is dimensioned as
    // 60 feet.
    const double feetPerPoint = scaleFeet(sheet) / 72;
    page.lineWidth(0.25);
    for (int i = 0; i < kDimensions; ++i) {
        const bool vertical = i % 2 == 1;
        const double length = random.uniform(40, 200);
        // The start stays 220 points from the right and top edges and a dimension is at most 200
        // long, so its far end keeps 20 points inside the plan area.
        const Point a{random.uniform(kPlanArea.x0 + 20, kPlanArea.x1 - 220),
                      random.uniform(kPlanArea.y0 + 80, kPlanArea.y1 - 220)};
        const Point b = vertical ? Point{a.x, a.y + length} : Point{a.x + length, a.y};
        const double feet = length * feetPerPoint;
        dimension(page, a, b, random.chance(0.5) ? feetInches(feet) : fmt::format("{:.2f}'", feet),
                  5.5);
    }
}

void annotations(Canvas& page, Random& random) {
    page.lineWidth(0.4);
    for (int i = 0; i < kKeyedTags; ++i) {
        const double x = random.uniform(kPlanArea.x0 + 20, kPlanArea.x1 - 20);
        const double y = random.uniform(kPlanArea.y0 + 70, kPlanArea.y1 - 20);
        hexagonTag(page, x, y, 5.5, fmt::format("{}", random.between(1, 12)));
        // A leader from the lower right of the tag, running down and to the right.
        page.line({x + 8, y - 3}, {x + random.uniform(14, 40), y - random.uniform(6, 30)});
    }
    for (int i = 0; i < kSlopeLabels; ++i) {
        const double x = random.uniform(kPlanArea.x0 + 20, kPlanArea.x1 - 60);
        const double y = random.uniform(kPlanArea.y0 + 70, kPlanArea.y1 - 30);
        const double angle = random.chance(0.5) ? 30 : 0;
        const double radians = angle * std::numbers::pi / 180;
        // The line lies 2 points under the text and turns by the same angle, so the label seems to
        // sit on the slope.
        page.line({x, y - 2}, {x + 36 * std::cos(radians), y - 2 + 36 * std::sin(radians)});
        page.text(x + 4, y, 5, fmt::format("{:.1f}%", random.uniform(0.5, 6)), angle);
    }
    for (int i = 0; i < kTrees; ++i) {
        const double x = random.uniform(kPlanArea.x0 + 20, kPlanArea.x1 - 60);
        const double y = random.uniform(kPlanArea.y0 + 70, kPlanArea.y1 - 30);
        page.circle({x, y}, 9);
        page.line({x - 4, y}, {x + 4, y});
        page.line({x, y - 4}, {x, y + 4});
        page.text(x + 11, y + 2, 5, fmt::format("T-{}", i + 1), 0, Font::HelveticaBold);
        page.text(x + 11, y - 5, 4.5, fmt::format("{}\" CAL.", random.between(2, 24)));
    }
}

void planTitleAndMarks(Canvas& page, const SheetInfo& sheet) {
    planTitle(page, sheet);
    const double feet = scaleFeet(sheet);
    const double barX = kPlanArea.x0 + 240;
    // Four half-inch blocks, black and white in turn, make a bar two inches long.
    for (int i = 0; i < 4; ++i) {
        page.fillColor(i % 2 == 0 ? Rgb{0, 0, 0} : Rgb{1, 1, 1});
        page.rect(barX + i * 36, kPlanArea.y0 + 10, 36, 5, true, true);
    }
    page.fillColor({0, 0, 0});
    // Labels only the whole inches: at 30 feet per inch they read 0, 30 and 60.
    for (int i = 0; i <= 4; i += 2) {
        page.text(barX + i * 36 - 2, kPlanArea.y0 + 18, 6, fmt::format("{:g}", feet * i / 2));
    }
    page.text(kPlanArea.x1 - 220, kPlanArea.y0 + 14, 18, "RIVERBEND PARKWAY", 0,
              Font::HelveticaBold);
    page.text(kPlanArea.x1 - 420, kPlanArea.y0 + 180, 7, "N 89°12'44\" E  412.50'", 30);
}

} // namespace

// Each step but the last draws from the same random sequence, so adding, removing or reordering
// steps changes the ones after it. Contours come first because the building's white label box has
// to cover them.
void drawSitePlan(Canvas& page, const SheetInfo& sheet, Random& random) {
    // Braces evaluate their values from left to right, so the four draws are taken in a fixed
    // order.
    const Terrain terrain{random.uniform(0, 6), random.uniform(0, 6), random.uniform(0, 6),
                          static_cast<double>(random.between(780, 840))};
    contours(page, terrain, random);
    buildingAndParking(page, random);
    for (int network = 0; network < kNetworks; ++network)
        stormNetwork(page, network, random);
    spotElevations(page, terrain, random);
    dimensions(page, sheet, random);
    annotations(page, random);
    planTitleAndMarks(page, sheet);
}

} // namespace planset::dense
