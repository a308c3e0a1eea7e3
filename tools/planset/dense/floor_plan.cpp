// The drawing of a building sheet: column grid with bubbles, walls split into rooms with names
// and numbers, doors and windows with tags, dimension chains and a dense field of device and
// equipment tags.
#include "dense_parts.hpp"

#include <cmath>
#include <fmt/format.h>

namespace planset::dense {
namespace {

// Draws a building sheet in layers over one outline: the column grid, rooms with doors, windows
// and dimensions, scattered tags, then the title. drawFloorPlan fixes the order, and the steps
// share the page's pen state, so each drawing step sets its own line width. They also share one
// Random, so adding, removing or moving a draw changes the random choices after it, including
// those in the notes column that drawDenseSheet draws next.
constexpr int kGridColumns = 13;
constexpr int kGridRows = 11;
constexpr double kBayWidth = 120;
constexpr double kBayHeight = 118;
constexpr Point kGridOrigin{170, 160};
constexpr int kDeviceTags = 2300;
constexpr int kKeyedTags = 380;

// Thirteen grid lines enclose twelve bays, so the outline runs from x 170 to 1610 and, with ten
// bays of 118, from y 160 to 1340. The margin left inside kPlanArea holds the bubbles and
// dimension chains, which reach 100 points out on the left and at the top.
constexpr Box building() {
    return {kGridOrigin.x, kGridOrigin.y, kGridOrigin.x + (kGridColumns - 1) * kBayWidth,
            kGridOrigin.y + (kGridRows - 1) * kBayHeight};
}

void grid(Canvas& page) {
    const Box b = building();
    page.lineWidth(0.3);
    page.dash({18, 4, 3, 4});
    for (int c = 0; c < kGridColumns; ++c) {
        const double x = kGridOrigin.x + c * kBayWidth;
        page.line({x, b.y0 - 40}, {x, b.y1 + 40});
    }
    for (int r = 0; r < kGridRows; ++r) {
        const double y = kGridOrigin.y + r * kBayHeight;
        page.line({b.x0 - 40, y}, {b.x1 + 40, y});
    }
    // Back to solid lines, or the bubbles and the walls after them would be dashed too.
    page.dash({});
    page.lineWidth(0.6);
    for (int c = 0; c < kGridColumns; ++c) {
        circleTag(page, kGridOrigin.x + c * kBayWidth, b.y1 + 52, 9, fmt::format("{}", c + 1));
    }
    for (int r = 0; r < kGridRows; ++r) {
        // Rows are drawn from the bottom up but lettered from the top down: r = 0 gives K and r =
        // 10 gives A.
        const std::string letter(1, static_cast<char>('A' + (kGridRows - 1 - r)));
        circleTag(page, b.x0 - 52, kGridOrigin.y + r * kBayHeight, 9, letter);
    }
}

// Splits the building into rooms by cutting the larger side of each part until parts are small.
void splitRooms(const Box& part, Random& random, std::vector<Box>& rooms) {
    const double area = part.width() * part.height();
    // A part that is cut has an area of at least 26000, so its longer side is over 161 and the
    // smallest share of 0.35 still leaves about 56 points. That keeps space for the door and its
    // tag in the smallest room.
    if (area < 26000 || part.width() < 70 || part.height() < 70) {
        rooms.push_back(part);
        return;
    }
    const double share = random.uniform(0.35, 0.65);
    if (part.width() > part.height()) {
        const double x = part.x0 + part.width() * share;
        splitRooms({part.x0, part.y0, x, part.y1}, random, rooms);
        splitRooms({x, part.y0, part.x1, part.y1}, random, rooms);
    } else {
        const double y = part.y0 + part.height() * share;
        // The lower part goes first, so a room is listed after the rooms below it. roomsAndDoors
        // relies on this: the room below has already drawn the shared wall when the door opening
        // is cut into it.
        splitRooms({part.x0, part.y0, part.x1, y}, random, rooms);
        splitRooms({part.x0, y, part.x1, part.y1}, random, rooms);
    }
}

void roomsAndDoors(Canvas& page, const std::vector<Box>& rooms, Random& random) {
    const auto& words = vocabulary();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const Box& room = rooms[i];
        page.lineWidth(1.4);
        page.rect(room.x0, room.y0, room.width(), room.height());
        const double cx = (room.x0 + room.x1) / 2, cy = (room.y0 + room.y1) / 2;
        // Room numbers follow the order of the list, and the door tag adds an A, as in 101A.
        // doorCell in the door schedule counts from 101 in the same way, so both must change
        // together.
        const int number = 101 + static_cast<int>(i);
        centeredText(page, cx, cy + 6, 7, random.pick(words.roomNames), Font::HelveticaBold);
        page.lineWidth(0.4);
        page.rect(cx - 12, cy - 6, 24, 9);
        centeredText(page, cx, cy - 4, 6, fmt::format("{}", number));
        centeredText(page, cx, cy - 14, 5,
                     fmt::format("ACT {}", feetInches(random.uniform(8, 12))));

        const double doorX = room.x0 + 8;
        // A white patch over the bottom wall makes the door opening. Black must come back straight
        // after, since the text and later fills use the same fill colour.
        page.fillColor({1, 1, 1});
        page.rect(doorX, room.y0 - 1.5, 18, 3, true, false);
        page.fillColor({0, 0, 0});
        page.line({doorX, room.y0}, {doorX, room.y0 + 18});
        std::vector<Point> swing;
        for (int s = 0; s <= 6; ++s) {
            // The step is 15 degrees in radians, so seven points make a quarter circle from the
            // tip of the door leaf, 18 above the wall, to the far side of the opening.
            const double t = s * 0.2617993877991494;
            swing.push_back({doorX + 18 * std::sin(t), room.y0 + 18 * std::cos(t)});
        }
        page.polyline(swing);
        circleTag(page, doorX + 26, room.y0 + 12, 4.5, fmt::format("{}A", number));
    }
}

void windowsAndDimensions(Canvas& page, Random& random) {
    const Box b = building();
    page.lineWidth(0.5);
    // Starts run from 200 to 1580 in steps of 60, which gives 24 windows on each long wall; the
    // last one ends exactly at the corner, 1610.
    for (double x = b.x0 + 30; x < b.x1 - 20; x += 60) {
        page.rect(x, b.y1 - 2, 30, 4);
        hexagonTag(page, x + 15, b.y1 + 14, 4.5, fmt::format("W{}", random.between(1, 6)));
        page.rect(x, b.y0 - 2, 30, 4);
        hexagonTag(page, x + 15, b.y0 - 14, 4.5, fmt::format("W{}", random.between(1, 6)));
    }
    page.lineWidth(0.25);
    for (int c = 0; c + 1 < kGridColumns; ++c) {
        const double x = kGridOrigin.x + c * kBayWidth;
        // Nine points count as one foot in all the chains, so a bay of 120 reads 13'-4" and one of
        // 118 reads 13'-1".
        dimension(page, {x, b.y1 + 76}, {x + kBayWidth, b.y1 + 76}, feetInches(kBayWidth / 9), 6);
        for (int part = 0; part < 3; ++part) {
            const double step = kBayWidth / 3;
            dimension(page, {x + part * step, b.y0 - 34}, {x + (part + 1) * step, b.y0 - 34},
                      feetInches(step / 9), 5);
        }
    }
    for (int r = 0; r + 1 < kGridRows; ++r) {
        const double y = kGridOrigin.y + r * kBayHeight;
        dimension(page, {b.x0 - 78, y}, {b.x0 - 78, y + kBayHeight}, feetInches(kBayHeight / 9), 6);
        dimension(page, {b.x1 + 30, y}, {b.x1 + 30, y + kBayHeight}, feetInches(kBayHeight / 9), 5);
    }
    dimension(page, {b.x0, b.y1 + 100}, {b.x1, b.y1 + 100}, feetInches(b.width() / 9), 7);
    dimension(page, {b.x0 - 100, b.y0}, {b.x0 - 100, b.y1}, feetInches(b.height() / 9), 7);
}

void devices(Canvas& page, Random& random) {
    const auto& words = vocabulary();
    const Box b = building();
    page.lineWidth(0.3);
    for (int i = 0; i < kDeviceTags; ++i) {
        // The larger margin on the right leaves space for the tag text, which starts 4 points
        // right of the symbol.
        const double x = random.uniform(b.x0 + 6, b.x1 - 24);
        const double y = random.uniform(b.y0 + 6, b.y1 - 10);
        if (i % 3 == 0) {
            page.circle({x, y}, 2.5);
        } else {
            page.rect(x - 2.5, y - 2.5, 5, 5);
        }
        page.text(x + 4, y + 1, 4.5, random.pick(words.fixtureTags));
    }
    page.lineWidth(0.4);
    for (int i = 0; i < kKeyedTags; ++i) {
        const double x = random.uniform(b.x0 + 10, b.x1 - 10);
        const double y = random.uniform(b.y0 + 10, b.y1 - 10);
        // The range 1 to 12 matches the twelve entries that keyedNotes prints in the notes column.
        hexagonTag(page, x, y, 5, fmt::format("{}", random.between(1, 12)));
    }
}

void planTitleAndMarks(Canvas& page, const SheetInfo& sheet) {
    planTitle(page, sheet);
    page.circle({kPlanArea.x0 + 320, kPlanArea.y0 + 22}, 14);
    page.line({kPlanArea.x0 + 320, kPlanArea.y0 + 8}, {kPlanArea.x0 + 320, kPlanArea.y0 + 44});
    page.text(kPlanArea.x0 + 316, kPlanArea.y0 + 48, 8, "N", 0, Font::HelveticaBold);
}

} // namespace

void drawFloorPlan(Canvas& page, const SheetInfo& sheet, Random& random) {
    grid(page);
    std::vector<Box> rooms;
    splitRooms(building(), random, rooms);
    // Rooms come before windows and devices because the white door patches would wipe out parts of
    // anything already drawn there.
    roomsAndDoors(page, rooms, random);
    windowsAndDimensions(page, random);
    devices(page, random);
    planTitleAndMarks(page, sheet);
}

} // namespace planset::dense
