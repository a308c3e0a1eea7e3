/*
 * Builds pages from positioned text lines and checks what readTitleBlock makes of each. Positions
 * are in points from the bottom left of a 2592 by 1728 sheet, which is 36 by 24 inches. The sheet
 * number is the anchor: it counts only in the right strip or the bottom band, the title is
 * normally the large text above it, and the scale is the one nearest to it. Tables of cases stream
 * their name or text, so a failure says which row broke.
 */
#include <gtest/gtest.h>

#include "sheet_pages.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary {
namespace {

using testing::kSheetHeight;
using testing::kSheetWidth;
using testing::sheetPage;
using testing::textLine;

// A title block down the right edge: the number C-3 in large type, the title above it and
// the usual captions and fields around it.
std::vector<TextLine> titleBlock() {
    // Sizes matter as much as places: 36 for the number, 24 for the title and at most 10 for the
    // rest. Tests that add lines to this block rely on them.
    return {
        textLine("PROJECT: MAIN STREET", 2210, 600, 10),
        textLine("GRADING PLAN", 2210, 260, 24),
        textLine("SHEET NO.", 2210, 200, 8),
        textLine("C-3", 2210, 140, 36),
        textLine("SCALE: 1\" = 30'", 2210, 100, 9),
        textLine("DATE: 03/14/2025", 2210, 80, 9),
    };
}

TEST(ReadTitleBlock, ReadsNumberTitleAndScale) {
    PageModel page = sheetPage(titleBlock(), 4);
    page.kind = "mixed";
    Sheet sheet = readTitleBlock(page);
    EXPECT_EQ(sheet.page, 4);
    EXPECT_EQ(sheet.number, "C-3");
    EXPECT_EQ(sheet.title, "GRADING PLAN");
    EXPECT_EQ(sheet.scale, "1\" = 30'");
    EXPECT_EQ(sheet.kind, "mixed");
    EXPECT_EQ(sheet.widthIn, 36);
    EXPECT_EQ(sheet.heightIn, 24);
    EXPECT_EQ(sheet.label, "");
}

TEST(ReadTitleBlock, NumberOnlyInTheTitleBlockZone) {
    struct Case {
        const char* name;
        double x, y;
        const char* number;
    };
    // The rows bracket the zone: at mid-height x = 1780 is outside and x = 2300 inside; at
    // mid-width y = 376 is outside and y = 100 inside. Being in either the strip or the band is
    // enough.
    const Case cases[] = {
        {"MiddleOfTheSheet", 1296, 864, ""}, {"RightStrip", 2300, 864, "A5"},
        {"BottomBand", 1296, 100, "A5"},     {"JustLeftOfTheStrip", 1780, 864, ""},
        {"JustAboveTheBand", 1296, 376, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readTitleBlock(sheetPage({textLine("A5", c.x, c.y, 30)})).number, c.number)
            << c.name;
}

TEST(ReadTitleBlock, ZoneFollowsTheDisplayedSheet) {
    // Turned a quarter: the raw page is 24 x 36 in and displays as 36 x 24 in; its displayed
    // bottom-right corner is the raw top-right.
    PageModel page =
        sheetPage({textLine("A9", 100, 100, 30, 90), textLine("C-5", 1650, 2300, 30, 90)}, 0, 90,
                  kSheetHeight, kSheetWidth);
    // On display the raw point (1650, 2300) lands at x = 2300, y = 1728 - 1650 = 78, near the
    // bottom right. A9 lands at (100, 1628), the top left, though its raw place would fall in the
    // bottom band.
    Sheet sheet = readTitleBlock(page);
    EXPECT_EQ(sheet.number, "C-5");
    EXPECT_EQ(sheet.widthIn, 36);
    EXPECT_EQ(sheet.heightIn, 24);
}

TEST(ReadTitleBlock, BigTextNearTheBottomRightWins) {
    struct Case {
        const char* name;
        std::vector<TextLine> lines;
        const char* number;
    };
    // Size is weighed against closeness to the corner: at 20 against 20 the nearer line wins, but
    // 40 at y = 1600 beats 20 beside the corner. A tie keeps the line that comes first on the
    // page.
    const Case cases[] = {
        {"EqualSizesNearerCornerWins",
         {textLine("A1", 2300, 700, 20), textLine("A2", 2300, 100, 20)},
         "A2"},
        {"LargerHigherUpWins",
         {textLine("A2", 2500, 50, 20), textLine("A1", 2300, 1600, 40)},
         "A1"},
        {"EqualScoresEarlierWins",
         {textLine("A2", 2300, 100, 20), textLine("A1", 2300, 100, 20)},
         "A2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readTitleBlock(sheetPage(c.lines)).number, c.number) << c.name;
}

TEST(ReadTitleBlock, SheetNumberForms) {
    struct Case {
        const char* text;
        const char* number;
    };
    // A leading sheet caption is dropped, letters become capitals and a space before the digits
    // closes up, so "A 101" gives A101. Text without a letter prefix, with four letters or with
    // four digits gives no number.
    const Case cases[] = {
        {"SHEET NO. C-3", "C-3"}, {"A 101", "A101"},
        {"sheet: a2.1", "A2.1"},  {"SHEET NUMBER C3.01", "C3.01"},
        {"C-3A", "C-3A"},         {"SHEET 12", ""},
        {"ABCD-1", ""},           {"DETAIL 5", ""},
        {"C-1234", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readTitleBlock(sheetPage({textLine(c.text, 2300, 100, 20)})).number, c.number)
            << c.text;
}

TEST(ReadTitleBlock, TitleReadsLargeLinesAboveTheNumberInOrder) {
    // Given bottom to top; the title reads top to bottom, then left to right.
    std::vector<TextLine> lines = titleBlock();
    // Height decides before x: 320 comes first, then the two lines at 290 with x = 2210 before
    // 2330, then the block's own line at 260.
    lines.push_back(textLine("AND PARKING", 2330, 290, 24));
    lines.push_back(textLine("EAST LOT", 2210, 290, 24));
    lines.push_back(textLine("OVERALL SITE", 2210, 320, 24));
    EXPECT_EQ(readTitleBlock(sheetPage(lines)).title,
              "OVERALL SITE EAST LOT AND PARKING GRADING PLAN");
}

TEST(ReadTitleBlock, TitleLeavesOutFieldsAndDistantLines) {
    struct Case {
        const char* name;
        TextLine line;
    };
    // Rows at y = 300 are near enough to join the title, so their text or size must rule them out.
    // The last three have acceptable text and size and fail by distance alone, such as x = 2500
    // against 2210.
    const Case cases[] = {
        {"Caption", textLine("DRAWN BY: JD", 2210, 300, 24)},
        {"EndsInColon", textLine("ISSUED FOR PERMIT:", 2210, 300, 24)},
        {"NumericDate", textLine("03/14/2025", 2210, 300, 24)},
        {"WrittenDate", textLine("MAR 14, 2025", 2210, 300, 24)},
        {"BareNumber", textLine("12345", 2210, 300, 24)},
        {"AnotherSheetNumber", textLine("C-4", 2210, 300, 24)},
        {"Scale", textLine("1\" = 40'", 2210, 300, 24)},
        {"TooShort", textLine("AB", 2210, 300, 24)},
        {"SmallerThanTheTitle", textLine("SMALL NOTE", 2210, 300, 20)},
        {"TooFarAbove", textLine("FAR ABOVE", 2210, 520, 24)},
        {"TooFarBelow", textLine("SITE BELOW", 2210, 100, 24)},
        {"TooFarAcross", textLine("FAR RIGHT", 2500, 260, 24)},
    };
    for (const Case& c : cases) {
        std::vector<TextLine> lines = titleBlock();
        lines.push_back(c.line);
        EXPECT_EQ(readTitleBlock(sheetPage(lines)).title, "GRADING PLAN") << c.name;
    }
}

TEST(ReadTitleBlock, FallbackTitles) {
    struct Case {
        const char* name;
        std::vector<TextLine> lines;
        const char* title;
    };
    // Beside a number of size 20, a line of 30 outside the zone can be the title but one of 24
    // cannot. A title caption takes the nearest text to its right on nearly the same baseline: y =
    // 101 passes against 100, 110 does not.
    const Case cases[] = {
        {"LargestWordyLineWhenItOutsizesTheNumber",
         {textLine("C-3", 2300, 100, 20), textLine("STORM SEWER PROFILES", 100, 1600, 30),
          textLine("GENERAL NOTES", 100, 1500, 26)},
         "STORM SEWER PROFILES"},
        {"NotWhenItMerelyMatchesTheNumber",
         {textLine("C-3", 2300, 100, 20), textLine("STORM SEWER PROFILES", 100, 1600, 24)},
         ""},
        {"CaptionedTitleWithoutNumber",
         {textLine("LEFT OF IT", 20, 100, 12), textLine("SHEET TITLE:", 100, 100, 10),
          textLine("FARTHER", 400, 100, 12), textLine("OFF THE BASELINE", 180, 110, 12),
          textLine("FIRST  FLOOR PLAN", 200, 101, 12)},
         "FIRST FLOOR PLAN"},
        {"CaptionedTitleBesideASmallNumber",
         {textLine("C-3", 2300, 100, 20), textLine("drawing title", 1900, 60, 8),
          textLine("EROSION CONTROL", 1980, 60, 8)},
         "EROSION CONTROL"},
        {"CaptionWithNothingBesideIt", {textLine("SHEET TITLE", 100, 100, 10)}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readTitleBlock(sheetPage(c.lines)).title, c.title) << c.name;
}

TEST(ReadTitleBlock, ScaleNearestTheNumber) {
    struct Case {
        const char* name;
        std::vector<TextLine> lines;
        std::optional<std::string> scale;
    };
    // Distance runs from C-3 at (2210, 140): in NearestWins the line at y = 110 is 30 away and the
    // one at 400 is 260 away. Profile scales are passed over even when closer.
    const Case cases[] = {
        {"ProfileScalesSkipped",
         {textLine("HORZ: 1\" = 40'", 2210, 110, 9), textLine("VERT: 1\" = 4'", 2210, 95, 9)},
         std::nullopt},
        {"ProfileScalesSkippedPlainScaleTaken",
         {textLine("horz 1\" = 40'", 2210, 110, 9), textLine("SCALE: 1\" = 20'", 2400, 60, 9)},
         "1\" = 20'"},
        {"NearestWins",
         {textLine("1\" = 50'", 2210, 400, 9), textLine("SCALE: AS SHOWN", 2210, 110, 9)},
         "AS SHOWN"},
        {"OutsideTheZoneIgnored", {textLine("1\" = 10'", 1000, 900, 9)}, std::nullopt},
        {"Architectural", {textLine("SCALE: 1/4\"=1'-0\"", 2210, 110, 9)}, "1/4\"=1'-0\""},
        {"WhiteSpaceCollapsed", {textLine("SCALE: 1\"  =  30 FT.", 2210, 110, 9)}, "1\" = 30 FT."},
        {"NotToScale", {textLine("scale: n.t.s.", 2210, 110, 9)}, "n.t.s."},
    };
    for (const Case& c : cases) {
        std::vector<TextLine> lines = {textLine("C-3", 2210, 140, 36)};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(readTitleBlock(sheetPage(lines)).scale, c.scale) << c.name;
    }
}

TEST(ReadTitleBlock, NoNumberMeansNoScale) {
    // The scale line is well formed and inside the zone, but without a number there is nothing to
    // measure nearness from.
    Sheet sheet = readTitleBlock(sheetPage({textLine("SCALE: 1\" = 30'", 2210, 100, 9)}));
    EXPECT_EQ(sheet.number, "");
    EXPECT_EQ(sheet.scale, std::nullopt);
    EXPECT_EQ(sheet.title, "");
}

} // namespace
} // namespace tessary
