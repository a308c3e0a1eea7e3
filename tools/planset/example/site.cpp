/*
 * Supplies the geometry of the sample site in one coordinate system, so that the terrain and the
 * storm labels agree on where things are. The tables are function-local statics, built on the
 * first call and handed out by reference, while outlines are computed afresh and returned by
 * value. Rings are left open: the first point is not repeated at the end. Pipes name their ends by
 * mark, and structure() turns a mark into its table entry.
 */
#include "site.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "random.hpp"

namespace planset::example::site {

namespace {

// The straight sides are not stored: they are the gaps between the two caps. This works only with
// a west of b at the same y, because the cap angles are fixed.
Polyline stadium(Vec a, Vec b, double radius, int arcSegments) {
    Polyline ring;
    const Polyline east = arc(b, radius, -90, 90, arcSegments);
    const Polyline west = arc(a, radius, 90, 270, arcSegments);
    ring.insert(ring.end(), east.begin(), east.end());
    ring.insert(ring.end(), west.begin(), west.end());
    return ring;
}

} // namespace

// An inlet's position also shapes the ground, because inletSags() lowers the grade around it.
// Moving one therefore changes the elevations that the tags print from proposedGround().
const std::vector<Structure>& stormStructures() {
    // Tags of the structures drawn on the pond sheet too sit on a 6 ft grid, so their text lands
    // on the same sheet tenths at 1" = 30' and at 1" = 20'.
    static const std::vector<Structure> all = {
        {"CB-3", StructureKind::Inlet, {764, 334}, {768, 306}, 111.50},
        {"CB-2", StructureKind::Inlet, {660, 334}, {664, 306}, 111.05},
        {"CB-1", StructureKind::Inlet, {540, 334}, {544, 306}, 110.55},
        {"MH-1", StructureKind::Manhole, {504, 334}, {500, 306}, 110.40},
        {"CB-6", StructureKind::Inlet, {768, 394}, {772, 420}, 111.30},
        {"CB-7", StructureKind::Inlet, {676, 474}, {706, 468}, 111.25},
        {"CB-5", StructureKind::Inlet, {676, 394}, {640, 420}, 110.90},
        {"CB-4", StructureKind::Inlet, {558, 394}, {562, 420}, 110.40},
        {"MH-2", StructureKind::Manhole, {504, 394}, {500, 420}, 110.15},
        {"MES-1", StructureKind::EndSection, {468, 394}, {462, 426}, 110.00, true},
        {"CS-1", StructureKind::ControlStructure, {316, 395}, {294, 366}, 108.00, true},
        {"MES-2", StructureKind::EndSection, {268, 395}, {246, 426}, 107.50, true},
    };
    return all;
}

// Throws on an unknown mark, so a misspelt pipe end stops the drawing instead of being skipped.
// The reference points into the static table.
const Structure& structure(const std::string& mark) {
    for (const Structure& s : stormStructures())
        if (s.mark == mark) return s;
    throw std::invalid_argument("no structure " + mark);
}

// Each run goes from the higher invert to the lower, which keeps the slope in the labels positive:
// CB-3 to CB-2 falls 0.45 ft over 104 ft.
const std::vector<PipeRun>& stormPipes() {
    static const std::vector<PipeRun> all = {
        {"CB-3", "CB-2", 15, 104}, {"CB-2", "CB-1", 18, 120}, {"CB-1", "MH-1", 18, 36},
        {"MH-1", "MH-2", 24, 60},  {"CB-6", "CB-5", 15, 92},  {"CB-7", "CB-5", 15, 80},
        {"CB-5", "CB-4", 18, 118}, {"CB-4", "MH-2", 18, 54},  {"MH-2", "MES-1", 24, 36},
        {"CS-1", "MES-2", 18, 48},
    };
    return all;
}

Polyline lotBoundary() {
    Polyline ring = {{270, 150}, {820, 143}};
    // The rounded corner meets both street lines: 795 + 25 = 820 and 535 + 25 = 560.
    const Polyline corner = arc({795, 535}, 25, 0, 90, 8);
    ring.insert(ring.end(), corner.begin(), corner.end());
    ring.push_back({270, 560});
    return ring;
}

Polyline buildingFootprint() {
    return {kBuildingMin,
            {kBuildingMax.x, kBuildingMin.y},
            kBuildingMax,
            {kBuildingMin.x, kBuildingMax.y}};
}

Polyline pondRing(double radius) {
    return stadium(kPondAxisA, kPondAxisB, radius, 24);
}

// The factor r stays between 0.81 and 0.99, which keeps the ring inside the 100 by 160 ft ellipse
// that wetlandDip() uses for the ground.
Polyline wetlandLine() {
    Polyline ring;
    for (int deg = 0; deg < 360; deg += 8) {
        const double t = radians(deg);
        const double r = 0.9 * (1 + 0.06 * std::sin(3 * t) + 0.04 * std::cos(5 * t));
        ring.push_back({175 + 100 * r * std::cos(t), 360 + 160 * r * std::sin(t)});
    }
    return ring;
}

Polyline wetlandSetbackLine() {
    Polyline wet = wetlandLine();
    // Closes the open ring, so that its last segment is offset too.
    wet.push_back(wet.front());
    // The ring runs clockwise on the sheet (y south), so its outside lies to the left of travel
    // in site feet with y down: offset towards the right-hand normal.
    const Polyline out = offsetPolyline(wet, -25);
    Polyline onLot;
    for (Vec p : out)
        if (p.x > 272 && p.y > 153 && p.y < 558) onLot.push_back(p);
    // The ring starts due east, in the middle of the part that is kept, so the kept points come in
    // two pieces. Sorting by y joins them into one line from north to south.
    std::sort(onLot.begin(), onLot.end(), [](Vec a, Vec b) { return a.y < b.y; });
    return onLot;
}

Polyline parkingOutline() {
    Polyline ring = {{kParkingWest, kCurbFront},   {kParkingEast, kCurbFront},
                     {kParkingEast, kRowAEnd},     {kHeronWestEdge, kRowAEnd},
                     {kHeronWestEdge, kAisle1End}, {kParkingEast, kAisle1End},
                     {kParkingEast, kAisle2End}};
    ring.push_back({kLakeshoreDriveEast, kAisle2End});
    ring.push_back({kLakeshoreDriveEast, kLakeshoreNorthEdge});
    ring.push_back({kLakeshoreDriveWest, kLakeshoreNorthEdge});
    ring.push_back({kLakeshoreDriveWest, kAisle2End});
    ring.push_back({kParkingWest, kAisle2End});
    return ring;
}

Polyline frontSidewalk() {
    return {{560, kSidewalkNorth}, {744, kSidewalkNorth}, {744, kCurbFront}, {560, kCurbFront}};
}

std::vector<std::pair<Vec, Vec>> stallStripes() {
    std::vector<std::pair<Vec, Vec>> stripes;
    // It takes 31 lines to bound 30 stalls, and 520 + 30 * 9 = 790 is the east curb.
    for (int i = 0; i <= 30; ++i) {
        const double x = kParkingWest + i * kStall;
        stripes.push_back({{x, kCurbFront}, {x, kRowAEnd}});
    }
    for (int i = 0; i <= 28; ++i) {
        const double x = kParkingWest + i * kStall;
        stripes.push_back({{x, kAisle1End}, {x, kRowB2End}});
    }
    return stripes;
}

std::vector<Vec> accessibleStalls() {
    std::vector<Vec> stalls;
    for (int i = 14; i < 18; ++i)
        stalls.push_back({kParkingWest + (i + 0.5) * kStall, (kCurbFront + kRowAEnd) / 2});
    return stalls;
}

Polyline waterMain() {
    return {{748, 566}, {748, 414}, {796, 414}, {796, 206}};
}
Polyline waterBranch() {
    return {{748, 414}, {540, 414}};
}
Polyline sanitaryLateral() {
    return {{714, 236}, {850, 236}};
}

const std::vector<Tree>& trees() {
    static const std::vector<Tree> all = [] {
        // The called-out trees come first, from the north of the lot to the south.
        std::vector<Tree> out = {
            {{336, 204}, 30, "OAK", true, "OAK TREE TO REMAIN"},
            {{622, 236}, 16, "PINE", false, "PINE TREE TO BE REMOVED"},
            {{736, 372}, 14, "MAPLE", false, "MAPLE TREE TO BE REMOVED"},
            {{452, 482}, 26, "OAK", true, "LIVE OAK TREE TO REMAIN"},
            {{300, 522}, 22, "CYPRESS", true, "CYPRESS TREE TO REMAIN"},
        };
        static const char* species[] = {"OAK", "PINE", "CYPRESS", "MAPLE"};
        // The fixed seed gives the same trees on each run. A candidate draws its position, kind
        // and diameter before any test, so a rejected one uses as many draws as an accepted one.
        // Moving a draw below a test would change the trees that follow.
        SeededRandom random(0x1A4E51DEull);
        while (out.size() < 46) {
            const Vec p{random.between(286, 810), random.between(186, 548)};
            const double kind = random.unit();
            const int dbh = 8 + 2 * static_cast<int>(random.unit() * 10);
            if (distanceToSegment(p, kPondAxisA, kPondAxisB) < kPondTopRadius + 4) continue;
            const bool onPavement = p.x > kParkingWest - 6 && p.x < kParkingEast + 6 &&
                                    p.y > kSidewalkNorth - 6 && p.y < kAisle2End + 6;
            // Pavement keeps only kinds from 0.7 up, which the species index below turns into
            // CYPRESS or MAPLE.
            if (onPavement && kind < 0.7) continue;
            bool crowded = false;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const Tree& t = out[i];
                // Keep the written call-outs clear of other trees' labels.
                const bool calledOut = !t.callout.empty() && p.x > t.at.x - 20 &&
                                       p.x < t.at.x + 80 && std::abs(p.y - t.at.y) < 24;
                crowded = crowded || calledOut || length(t.at - p) < 26;
            }
            if (crowded) continue;
            const bool disturbed = (p.x > 486 && p.x < 800 && p.y > 176 && p.y < 430) ||
                                   (p.x > 650 && p.x < 700 && p.y > 400) ||
                                   distanceToSegment(p, kPondAxisA, kPondAxisB) < 82;
            // The remainder keeps the index inside the table even for a kind of exactly 1, where 4
            // % 4 gives 0.
            out.push_back({p, dbh, species[static_cast<int>(kind * 4) % 4], !disturbed});
        }
        return out;
    }();
    return all;
}

const std::vector<Boring>& borings() {
    static const std::vector<Boring> all = {
        {"B-1", {420, 372}}, {"B-2", {652, 238}}, {"B-3", {612, 376}}};
    return all;
}

} // namespace planset::example::site
