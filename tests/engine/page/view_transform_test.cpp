/*
 * Checks how page coordinates become positions on the sheet as displayed. toView turns a point by
 * the page's rotation and measures it from the top left, and makeLocation and lineLocation
 * describe a box by its centre, inches, sheet name and text. The tests share letterPage, 612 by
 * 792 units, which is 8.5 by 11 inches at 72 units to the inch.
 */
#include <gtest/gtest.h>

#include "page/page_model.hpp"

namespace tessary {
namespace {

PageModel letterPage(int rotate, double ox = 0, double oy = 0) {
    PageModel page;
    page.page = 2;
    page.width = 612;
    page.height = 792;
    page.ox = ox;
    page.oy = oy;
    page.rotate = rotate;
    return page;
}

TEST(ToView, MeasuresFromTheTopLeftOfTheSheetAsDisplayed) {
    struct Case {
        int rotate;
        ViewPoint expected;
    };
    // The point (10, 20) above the view box's lower-left corner.
    const Case cases[] = {
        {0, {10, 772, 612, 792}},    {90, {20, 10, 792, 612}},    {180, {602, 20, 612, 792}},
        {270, {772, 602, 792, 612}}, {-90, {772, 602, 792, 612}}, {450, {20, 10, 792, 612}},
        {-270, {20, 10, 792, 612}},  {45, {10, 772, 612, 792}},   {360, {10, 772, 612, 792}},
    };
    // At 0 the point is 792 - 20 = 772 from the top; at 90 its coordinates swap and so do the
    // sheet's sides. Whole turns are taken off, so 450 and -270 act as 90, and 45, not a quarter
    // turn, acts as 0.
    for (const Case& c : cases) {
        // The origin is added to the point as well, so the result must not change with it.
        for (auto [ox, oy] : {std::pair{0.0, 0.0}, std::pair{-36.0, 100.0}}) {
            ViewPoint v = toView(letterPage(c.rotate, ox, oy), 10 + ox, 20 + oy);
            EXPECT_DOUBLE_EQ(v.vx, c.expected.vx) << c.rotate;
            EXPECT_DOUBLE_EQ(v.vy, c.expected.vy) << c.rotate;
            EXPECT_DOUBLE_EQ(v.vw, c.expected.vw) << c.rotate;
            EXPECT_DOUBLE_EQ(v.vh, c.expected.vh) << c.rotate;
        }
    }
}

TEST(MakeLocation, RoundsInchesToOneDecimalHalvesUpward) {
    struct Case {
        const char* name;
        int rotate;
        double x0, y0, x1, y1;
        double inX, inY;
    };
    // The inches are those of the box centre: (17 + 19) / 2 = 18 units is 0.25 and becomes 0.3,
    // while -0.25 becomes -0.2. At -90 the centre (36, 72) gives (792 - 72) / 72 = 10 and (612 -
    // 36) / 72 = 8.
    const Case cases[] = {
        // Turned a quarter, the unrotated lower-left corner is the displayed top-left.
        {"QuarterTurnLowerLeftIsTopLeft", 90, 0, 0, 5.76, 5.76, 0.0, 0.0},
        {"HalfTenthRoundsUp", 0, 17, 774, 19, 774, 0.3, 0.3},
        {"NegativeHalfTenthRoundsUp", 0, -19, 810, -17, 810, -0.2, -0.2},
        {"MinusQuarterTurn", -90, 0, 0, 72, 144, 10.0, 8.0},
    };
    for (const Case& c : cases) {
        Location loc = makeLocation(letterPage(c.rotate), nullptr, c.x0, c.y0, c.x1, c.y1, "T");
        EXPECT_DOUBLE_EQ(loc.inX, c.inX) << c.name;
        EXPECT_DOUBLE_EQ(loc.inY, c.inY) << c.name;
    }
}

TEST(MakeLocation, CarriesBoxCentreSheetAndText) {
    PageModel page = letterPage(0);
    Location bare = makeLocation(page, nullptr, 100, 200, 140, 220, "CB-1");
    EXPECT_EQ(bare.page, 2);
    // Without a sheet the name is made from the page index, which counts from 0.
    EXPECT_EQ(bare.sheet, "Page 3");
    EXPECT_DOUBLE_EQ(bare.x, 120);
    EXPECT_DOUBLE_EQ(bare.y, 210);
    EXPECT_DOUBLE_EQ(bare.x0, 100);
    EXPECT_DOUBLE_EQ(bare.y0, 200);
    EXPECT_DOUBLE_EQ(bare.x1, 140);
    EXPECT_DOUBLE_EQ(bare.y1, 220);
    EXPECT_EQ(bare.text, "CB-1");

    Sheet sheet;
    sheet.label = "C-1 (2)";
    EXPECT_EQ(makeLocation(page, &sheet, 0, 0, 1, 1, "").sheet, "C-1 (2)");

    TextLine line;
    line.text = "INLET A";
    line.x0 = 10;
    line.y0 = 20;
    line.x1 = 30;
    line.y1 = 40;
    Location own = lineLocation(page, sheet, line);
    EXPECT_EQ(own.text, "INLET A");
    EXPECT_DOUBLE_EQ(own.x, 20);
    EXPECT_DOUBLE_EQ(own.y, 30);
    // A given text takes the place of the line's own.
    EXPECT_EQ(lineLocation(page, sheet, line, "POND 1").text, "POND 1");
}

} // namespace
} // namespace tessary
