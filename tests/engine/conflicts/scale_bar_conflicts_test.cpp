/*
 * Checks scaleBarConflicts(), which measures the feet per inch of a sheet's graphic scale bar and
 * compares it with the scale in the title block. checkBar() builds one page with a scale line, a
 * caption and the bar's marks, pairs it with sheets and returns the conflicts. The tests look at
 * one conflict in full, then at a table of bars that do or do not count, and last at pages without
 * a stated scale.
 */
#include <gtest/gtest.h>

#include "conflict_pages.hpp"
#include "conflicts/conflicts.hpp"

namespace tessary {
namespace {

using testing::PageBuilder;
using testing::sheetFor;

struct Mark {
    const char* text;
    // Middle of the text, which checkBar() turns into a left edge, so marks of different lengths
    // keep their true spacing.
    double centreX;
    double angle = 0;
};

// A bar whose marks sit 1.8 units per foot apart measures 1" = 40'.
const std::vector<Mark> kFortyFootBar = {{"0", 950}, {"20", 986}, {"40", 1022}, {"80", 1094}};

std::vector<Conflict> checkBar(const std::string& scale, const std::vector<Mark>& marks,
                               const char* caption = "GRAPHIC SCALE") {
    // The page is the only one in its list but belongs to the fourth sheet, so the pairing has to
    // go by page number and not by position.
    PageBuilder b(3);
    b.line("SCALE: " + scale, 2300, 100);
    b.line(caption, 990, 200);
    for (const Mark& m : marks) {
        double w = 5.5 * static_cast<double>(std::string(m.text).size());
        b.line(m.text, m.centreX - w / 2, 215, 10, m.angle);
    }
    return scaleBarConflicts({b.build()}, {sheetFor(0, "C-1"), sheetFor(1, "C-2"),
                                           sheetFor(2, "C-3"), sheetFor(3, "C-4", scale)});
}

TEST(ScaleBarConflicts, BarThatDisagreesWithTheTitleBlock) {
    // The marks 0 and 20 are 36 units apart, 1.8 to the foot, and 72 / 1.8 = 40 ft to the inch.
    // Against the stated 30 that is (40 - 30) / 30 = 33%.
    std::vector<Conflict> conflicts = checkBar("1\" = 30'", kFortyFootBar);
    ASSERT_EQ(conflicts.size(), 1u);
    const Conflict& c = conflicts[0];
    EXPECT_EQ(c.kind, "scale");
    EXPECT_EQ(c.attribute, "Drawing scale");
    EXPECT_EQ(c.subject, "C-4");
    EXPECT_EQ(c.headline,
              "C-4: the title block says 1\" = 30' but the graphic scale bar measures 1\" = 40'");
    EXPECT_EQ(c.why, "Anything scaled off this sheet \u2014 curb, fence, pipe, pavement \u2014 is "
                     "off by 33% if the wrong scale is used.");
    EXPECT_EQ(c.delta, "33%");
    EXPECT_EQ(c.severity, "high");
    ASSERT_EQ(c.values.size(), 2u);
    EXPECT_EQ(c.values[0].value, "30");
    EXPECT_EQ(c.values[0].display, "1\" = 30' (title block)");
    ASSERT_EQ(c.values[0].locs.size(), 1u);
    EXPECT_EQ(c.values[0].locs[0].text, "1\" = 30'");
    EXPECT_GT(c.values[0].locs[0].x, 2300); // on the title-block line that states the scale
    EXPECT_EQ(c.values[1].value, "40");
    EXPECT_EQ(c.values[1].display, "1\" = 40' (graphic scale)");
    ASSERT_EQ(c.values[1].locs.size(), 1u);
    EXPECT_EQ(c.values[1].locs[0].text, "graphic scale reads 1\" = 40'");
    EXPECT_EQ(c.values[1].locs[0].page, 3);
    EXPECT_EQ(c.values[1].locs[0].sheet, "C-4");
}

TEST(ScaleBarConflicts, WhichBarsAreCheckedAndWhen) {
    struct Case {
        const char* name;
        std::string scale;
        std::vector<Mark> marks;
        const char* delta; // nullptr when no conflict
        const char* caption = "GRAPHIC SCALE";
    };
    // The difference is relative to the stated scale: 40 against 44 is 9% and passes, against 35.7
    // it is 12.04% and is reported, and against 2.5 it is 1500%. With the vertical marks left out
    // only 0 and 80 remain, too few to measure. Of the equal marks, the 40 at 1200 would by itself
    // give about 11.5 ft to the inch; the one at 1022 replaces it and the bar agrees.
    const Case cases[] = {
        {"bar agrees", "1\" = 40'", kFortyFootBar, nullptr},
        {"within twelve percent", "1\" = 44'", kFortyFootBar, nullptr},
        {"twelve percent off", "1\" = 35.7'", kFortyFootBar, "12%"},
        {"decimal feet per inch", "1\" = 2.5'", kFortyFootBar, "1500%"},
        {"two values are too few", "1\" = 30'", {{"0", 950}, {"50", 1040}}, nullptr},
        {"no zero mark", "1\" = 30'", {{"20", 986}, {"40", 1022}, {"80", 1094}}, nullptr},
        {"vertical marks are not the bar",
         "1\" = 30'",
         {{"0", 950}, {"20", 986, 90}, {"40", 1022, 90}, {"80", 1094}},
         nullptr},
        {"the later of two equal marks counts",
         "1\" = 40'",
         {{"40", 1200}, {"0", 950}, {"20", 986}, {"40", 1022}, {"80", 1094}},
         nullptr},
        {"marks too far from the caption",
         "1\" = 30'",
         {{"0", 950}, {"20", 986}, {"80", 1300}},
         nullptr},
        {"marks right to left measure nothing",
         "1\" = 30'",
         {{"80", 950}, {"40", 1022}, {"20", 1058}, {"0", 1094}},
         nullptr},
        {"all marks at one place measure nothing",
         "1\" = 30'",
         {{"0", 1000}, {"20", 1000}, {"40", 1000}},
         nullptr},
        {"architectural scale", "1/4\" = 1'-0\"", kFortyFootBar, nullptr},
        {"not one inch", "2\" = 30'", kFortyFootBar, nullptr},
        {"not to scale", "NTS", kFortyFootBar, nullptr},
        {"SCALE alone is no caption", "1\" = 30'", kFortyFootBar, nullptr, "SCALE"},
        {"caption in feet", "1\" = 30'", kFortyFootBar, "33%", "Scale (in feet)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Conflict> conflicts = checkBar(c.scale, c.marks, c.caption);
        if (!c.delta) {
            EXPECT_TRUE(conflicts.empty());
            continue;
        }
        ASSERT_EQ(conflicts.size(), 1u);
        EXPECT_EQ(conflicts[0].delta, c.delta);
    }
}

TEST(ScaleBarConflicts, SheetWithoutScaleIsNotChecked) {
    PageBuilder b;
    b.line("GRAPHIC SCALE", 990, 200);
    for (const Mark& m : kFortyFootBar)
        b.line(m.text, m.centreX, 215);
    // The first call has a sheet that states no scale, the second has no sheet for the page;
    // neither leaves anything to compare the bar with.
    EXPECT_TRUE(scaleBarConflicts({b.build()}, {sheetFor(0, "C-1")}).empty());
    EXPECT_TRUE(scaleBarConflicts({b.build()}, {}).empty());
}

} // namespace
} // namespace tessary
