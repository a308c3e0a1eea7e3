/*
 * Checks the steps that turn detected items into a finished result: numbering, totals per
 * category, the check for locations off the sheet, the list of what was missed, the run's notes
 * and the plan set's name. Each step is called alone on items and sheets made by hand, so no PDF
 * is read. The expected sentences are compared whole, dashes and plurals included, so a change of
 * wording in a step must be made here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/result_steps.hpp"
#include "result_items.hpp"

namespace tessary {
namespace {

using testing::item;
using testing::sheet;
using testing::spot;

// Reduces items to their keys so that one comparison checks both the order and which items are
// there.
std::vector<std::string> keys(const std::vector<Item>& items) {
    std::vector<std::string> out;
    for (const Item& it : items)
        out.push_back(it.key);
    return out;
}

// Items sort by page, then from the top down, then from left to right, looking at the first
// location alone: "page 0 right" stays at 30,5 although its second location, 1,1, would put it
// ahead of "page 0 left". NaN coordinates sort after the real ones of their page but before the
// next page. Two items at 2,5 keep their input order, which needs a stable sort.
TEST(NumberItems, ReadingOrderOfFirstLocationTiesKeepDetectionOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Item> items = {
        item("page 1 low", "other", {spot(1, 2, 20)}),
        item("page 0 right", "other", {spot(0, 30, 5), spot(0, 1, 1)}),
        item("no location", "other", {}),
        item("page 0 left", "other", {spot(0, 2, 5)}),
        item("page 0 left again", "other", {spot(0, 2, 5)}),
        item("page 0 top", "other", {spot(0, 30, 1)}),
        item("page 0 nowhere", "other", {spot(0, nan, nan)}),
        item("page 1 high", "other", {spot(1, 20, 2)}),
    };
    std::vector<Item> numbered = numberItems(items);
    EXPECT_EQ(keys(numbered), (std::vector<std::string>{
                                  "page 0 top", "page 0 left", "page 0 left again", "page 0 right",
                                  "page 0 nowhere", "page 1 high", "page 1 low"}));
    for (std::size_t i = 0; i < numbered.size(); ++i)
        EXPECT_EQ(numbered[i].n, static_cast<int>(i) + 1);
}

// Known false stands for a row whose quantity the plans don't give. Its quantity of 0 must not be
// taken for a measured zero.
Item measured(const std::string& category, double quantity, const std::string& unit,
              const std::string& work = "new", bool known = true) {
    Item it = item(category + unit + work, category);
    it.quantity = quantity;
    it.unit = unit;
    it.work = work;
    it.quantityKnown = known;
    return it;
}

// New work is shown before removal even when a removal came first: 1000 and 240 add up to "1,240
// LF", then come "35.5 LF removed" and the one row left to measure. Units are never added
// together; 12.5 and 0.125 SF make 12.625, shown as 12.63, beside 3 EA.
TEST(CategoryTotals, DisplayForms) {
    struct Case {
        const char* name;
        std::vector<Item> items;
        const char* display;
    };
    const Case cases[] = {
        {"nothing", {}, "None in this set"},
        {"all to measure",
         {measured("curb", 0, "LF", "new", false), measured("curb", 0, "LF", "new", false)},
         "2 to measure"},
        {"new, then removal, then to measure",
         {measured("curb", 35.5, "LF", "removal"), measured("curb", 1000, "LF"),
          measured("curb", 0, "LF", "new", false), measured("curb", 240, "LF")},
         "1,240 LF \u00B7 35.5 LF removed \u00B7 1 to measure"},
        {"units kept apart in order of first item",
         {measured("curb", 12.5, "SF"), measured("curb", 3, "EA"), measured("curb", 0.125, "SF")},
         "12.63 SF \u00B7 3 EA"},
        {"totals of zero leave nothing to show", {measured("curb", 0, "LF")}, "to measure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The civil family keeps curb in the totals even with no items, which the "nothing" case
        // needs for the lookup below to succeed.
        std::vector<CategoryTotal> totals = categoryTotals(c.items, {"any", "civil"});
        auto curb = std::find_if(totals.begin(), totals.end(),
                                 [](const CategoryTotal& t) { return t.category == "curb"; });
        ASSERT_NE(curb, totals.end());
        EXPECT_EQ(curb->display, c.display);
        // Rows counts the items still to measure as well as the measured ones.
        EXPECT_EQ(curb->rows, static_cast<int>(c.items.size()));
        EXPECT_EQ(curb->empty, c.items.empty());
    }
}

// The item without a quantity adds to unknown and verify but makes no part, so two parts remain
// from three items. Removal is passed first and still comes second.
TEST(CategoryTotals, PartsCountsAndTableRow) {
    Item unknown = measured("curb", 0, "LF", "new", false);
    unknown.status = "VERIFY";
    std::vector<CategoryTotal> totals =
        categoryTotals({measured("curb", 10, "LF", "removal"), measured("curb", 5, "LF"), unknown},
                       {"any", "civil"});
    auto curb = std::find_if(totals.begin(), totals.end(),
                             [](const CategoryTotal& t) { return t.category == "curb"; });
    ASSERT_NE(curb, totals.end());
    EXPECT_EQ(curb->label, "Curb & gutter");
    EXPECT_EQ(curb->unitHint, "LF");
    EXPECT_EQ(curb->unknown, 1);
    EXPECT_EQ(curb->verify, 1);
    ASSERT_EQ(curb->parts.size(), 2u);
    EXPECT_EQ(curb->parts[0].work, "new");
    EXPECT_EQ(curb->parts[0].total, 5);
    EXPECT_EQ(curb->parts[1].work, "removal");
    EXPECT_EQ(curb->parts[1].total, 10);
}

// A family brings in its categories even when they hold no items. A category outside the set's
// families is shown once an item falls in it.
TEST(CategoryTotals, ShownCategoriesFollowTheSetsFamilies) {
    auto shown = [](const std::vector<Item>& items, const std::set<std::string>& families) {
        std::vector<std::string> out;
        for (const CategoryTotal& t : categoryTotals(items, families))
            out.push_back(t.category);
        return out;
    };
    const std::vector<std::string> civil = {"drainage", "pipe",      "water",    "sewer", "asphalt",
                                            "curb",     "sidewalk",  "striping", "signs", "trees",
                                            "erosion",  "reference", "other"};
    EXPECT_EQ(shown({}, {"any", "civil"}), civil);
    EXPECT_EQ(shown({}, {"any", "building"}),
              (std::vector<std::string>{"window", "door", "opening", "reference", "other"}));
    std::vector<std::string> civilWithDoor = civil;
    // Index 11 is where "reference" stands, so the door lands after "erosion" and before the two
    // closing categories.
    civilWithDoor.insert(civilWithDoor.begin() + 11, "door");
    EXPECT_EQ(shown({item("D1", "door")}, {"any", "civil"}), civilWithDoor);
}

// The sheet is 36 by 24 inches, so x may run from -0.5 to 36.5 and y from -0.5 to 24.5, both ends
// included. A coordinate that is not finite counts as off, and so does a page with no sheet
// record, such as page 5 here.
TEST(CheckOffSheet, HalfAnInchOfMarginAroundTheSheet) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double inX, inY;
        int page;
        bool off;
    };
    const Case cases[] = {
        {-0.5, 3, 0, false}, {-0.6, 3, 0, true},     {3, -0.5, 0, false}, {3, -0.6, 0, true},
        {36.5, 3, 0, false}, {36.6, 3, 0, true},     {3, 24.5, 0, false}, {3, 24.6, 0, true},
        {nan, 3, 0, true},   {3, INFINITY, 0, true}, {3, 3, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inX) + ", " + std::to_string(c.inY) + " on page " +
                     std::to_string(c.page));
        OffSheetCheck check =
            checkOffSheet({item("A", "other", {spot(c.page, c.inX, c.inY)})}, {sheet(0, "C-1")});
        EXPECT_EQ(check.offSheet, c.off ? 1 : 0);
        EXPECT_EQ(check.items[0].status, c.off ? "VERIFY" : "OK");
    }
}

// The second item has one good location and two bad ones: 40 is past 36.5 and 30 is past 24.5.
// Only the bad ones are listed, to one decimal, and the new sentence follows the earlier reason
// after a semicolon instead of replacing it.
TEST(CheckOffSheet, ReasonListsTheBadLocations) {
    Item once = item("A", "other", {spot(0, -0.64, 3.1, "C-1")});
    Item twice =
        item("B", "other", {spot(0, 1, 1, "C-1"), spot(0, 40, 2, "C-1"), spot(1, 1, 30, "C-2")});
    twice.status = "VERIFY";
    twice.reason = "mark is not in the schedule";
    OffSheetCheck check = checkOffSheet({once, twice}, {sheet(0, "C-1"), sheet(1, "C-2")});
    // Counts items, not locations: three locations are bad here, on two items.
    EXPECT_EQ(check.offSheet, 2);
    EXPECT_EQ(check.items[0].reason,
              "1 of 1 location do not land on the sheet (C-1 @ -0.6in,3.1in) \u2014 the "
              "coordinate is wrong, find it by eye");
    EXPECT_EQ(check.items[1].reason,
              "mark is not in the schedule; 2 of 3 locations do not land on the sheet (C-1 @ "
              "40.0in,2.0in; C-2 @ 1.0in,30.0in) \u2014 the coordinate is wrong, find it by eye");
}

// One row may be reported under several headings: A is in Other, has no quantity and is marked
// VERIFY. The last argument is the count of rows off their sheet, taken as given; A's own location
// at 1,1 is on the sheet, yet the line appears.
TEST(BuildTruth, MissesInOrderWithSingularAndPlural) {
    auto verify = [](Item it) {
        it.status = "VERIFY";
        return it;
    };
    auto unknown = [](Item it) {
        it.quantityKnown = false;
        return it;
    };
    std::vector<Sheet> sheets = {sheet(0, "C-1"), sheet(1, "C-2"), sheet(2, "C-3")};
    Truth one =
        buildTruth({verify(unknown(item("A", "other", {spot(0, 1, 1, "C-1")})))}, sheets, 1);
    EXPECT_EQ(one.misses,
              (std::vector<std::string>{
                  "1 item could not be placed in a priced category \u2014 see Other",
                  "1 row the plans give no quantity for \u2014 measure it", "1 row marked VERIFY",
                  "1 row with a coordinate that does not land on its sheet",
                  "2 sheets with nothing counted: C-2, C-3"}));
    EXPECT_FALSE(one.ok);
    EXPECT_EQ(one.found, 1);
    EXPECT_EQ(one.categorized, 0);
    EXPECT_EQ(one.sheetsWithNoItems, (std::vector<std::string>{"C-2", "C-3"}));

    // A and B fall in Other while C and D are priced, so two are categorized. Items lie on C-1 and
    // C-2, which leaves C-3 alone in the singular form.
    Truth two = buildTruth({unknown(item("A", "other", {spot(0, 1, 1, "C-1")})),
                            unknown(item("B", "other", {spot(1, 1, 1, "C-2")})),
                            verify(item("C", "curb", {spot(1, 1, 1, "C-2")})),
                            verify(item("D", "curb", {spot(1, 1, 1, "C-2")}))},
                           sheets, 2);
    EXPECT_EQ(two.misses, (std::vector<std::string>{
                              "2 items could not be placed in a priced category \u2014 see Other",
                              "2 rows the plans give no quantity for \u2014 measure them",
                              "2 rows marked VERIFY",
                              "2 rows with a coordinate that does not land on its sheet",
                              "1 sheet with nothing counted: C-3"}));
    EXPECT_EQ(two.categorized, 2);
}

// For ok to hold, the item needs a priced category, a known quantity and a status other than
// VERIFY, and the only sheet must have something on it.
TEST(BuildTruth, NothingUncertainIsOk) {
    Truth truth = buildTruth({item("A", "curb", {spot(0, 1, 1, "C-1")})}, {sheet(0, "C-1")}, 0);
    EXPECT_TRUE(truth.ok);
    EXPECT_TRUE(truth.misses.empty());
    EXPECT_TRUE(truth.sheetsWithNoItems.empty());
}

// The detector's notes come first, then scanned sheets, then unnumbered ones. A "mixed" sheet is
// not called scanned. A raster sheet without a number appears in both notes, named by its page
// counted from 1, so pages 0 and 2 read "Page 1, Page 3".
TEST(RunNotes, ScannedAndUnnumberedSheets) {
    EXPECT_EQ(runNotes({"detector note"}, {sheet(0, "C-1")}),
              (std::vector<std::string>{"detector note"}));
    EXPECT_EQ(runNotes({}, {sheet(0, "C-1", "", "raster"), sheet(1, "", "", "mixed")}),
              (std::vector<std::string>{
                  "1 sheet is scanned images (C-1): text on it cannot be read, so nothing on it "
                  "is counted \u2014 review it by eye.",
                  "1 sheet had no readable sheet number; listed by page."}));
    EXPECT_EQ(runNotes({"first"}, {sheet(0, "", "", "raster"), sheet(1, "C-2", "", "vector"),
                                   sheet(2, "", "", "raster")}),
              (std::vector<std::string>{
                  "first",
                  "2 sheets are scanned images (Page 1, Page 3): text on them cannot be read, so "
                  "nothing on them is counted \u2014 review them by eye.",
                  "2 sheets had no readable sheet number; listed by page."}));
}

// A title that names the project is put in title case, with LLC and INC left in capitals. General
// titles, bare numbers, empty titles and very long ones give way to the file name, which loses its
// extension and a trailing copy number such as "(1)", while underscores become spaces. If nothing
// is left, the name is "Plan set".
TEST(NamePlanSet, FirstSheetTitleElseFileName) {
    struct Case {
        const char* title;
        const char* fileName;
        const char* name;
    };
    const Case cases[] = {
        {"OAK RIDGE TOWNHOMES LLC", "x.pdf", "Oak Ridge Townhomes LLC"},
        {"SUNRISE PLAZA INC. SITE-WORK", "x.pdf", "Sunrise Plaza INC. Site-Work"},
        {"COVER SHEET", "Site_Plans-Rev2 (1).pdf", "Site Plans Rev2"},
        {"General Notes", "Lot__7-b.PDF", "Lot 7 b"},
        {"", "C-100 Grading.pdf", "C-100 Grading"},
        {"12345", "bid set (2).pdf", "bid set"},
        {"A TITLE THAT RUNS ON FOR FAR TOO LONG TO BE THE NAME OF ANY PLAN SET", "Long.pdf",
         "Long"},
        {"", ".pdf", "Plan set"},
        {"", "___ (3).pdf", "Plan set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<Sheet> sheets = {sheet(0, "C-1", c.title)};
        EXPECT_EQ(namePlanSet(sheets, c.fileName), c.name);
    }
    EXPECT_EQ(namePlanSet({}, "Site.pdf"), "Site");
}

} // namespace
} // namespace tessary
