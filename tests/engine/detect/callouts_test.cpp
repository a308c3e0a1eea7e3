/*
 * Checks the items that detection makes from text on plan sheets: named ponds, quantities with
 * units, site data rows, counted keywords and a single row for trees. Most tests build a PlanSet
 * page by page, run detect() and look items up by key. The start of the key tells which step made
 * the item: Q: for quantities, K: for keywords, A: for site data and T: for trees, while ponds use
 * their name. The last tests cover notes, the order of the steps and a damaged page passed
 * straight to detectItems().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "detect/detect_items.hpp"
#include "plan_fixture.hpp"

namespace tessary {
namespace {

using fixture::itemWithKey;
using fixture::PageBuilder;
using fixture::PlanSet;

// The pointers lead into found.items, so found has to outlive the result and its list must not
// change meanwhile. Items keep the order in which they were detected.
std::vector<const Item*> itemsWithPrefix(const DetectedItems& found, const std::string& prefix) {
    std::vector<const Item*> out;
    for (const Item& item : found.items)
        if (item.key.rfind(prefix, 0) == 0) out.push_back(&item);
    return out;
}
// Refuses a temporary at compile time: itemsWithPrefix(set.detect(), ...) would return pointers
// into items already destroyed. Callers keep the result in a variable first.
std::vector<const Item*> itemsWithPrefix(DetectedItems&& found, const std::string& prefix) = delete;

TEST(PondCallouts, NamedPondsAndBasins) {
    PlanSet set;
    // POND 2 shares a block with EXISTING, and POND 4 lies close below a LEGEND heading; neither
    // may give an item. BASIN: POND 3 is keyed by the name after the colon, Basin b is put in
    // capitals, and BASIN: A gives nothing.
    set.add("C-1", "GRADING PLAN")
        .line("POND 1", 300, 800)
        .line("BASIN: POND 3", 300, 700)
        .line("Basin b", 300, 600)
        .line("BASIN: A", 300, 500)
        .block({{"POND 2", 300, 400}, {"EXISTING", 300, 388}})
        .line("LEGEND", 1200, 900)
        .line("POND 4", 1250, 850);
    set.add("C-2", "DRAINAGE PLAN").line("POND 1", 500, 800);
    for (int p = 0; p < 3; ++p)
        set.add("C-" + std::to_string(p + 3), "DETAILS").line("POND 5", 500, 300);
    DetectedItems found = set.detect();

    std::vector<std::string> keys;
    for (const Item& item : found.items)
        keys.push_back(item.key);
    // The full list also proves that POND 5, on three DETAILS sheets, made no item.
    EXPECT_EQ(keys, (std::vector<std::string>{"POND 1", "POND 3", "BASIN B"}));
    const Item& pond = *itemWithKey(found, "POND 1");
    EXPECT_EQ(pond.description, "Stormwater pond (POND 1)");
    EXPECT_EQ(pond.sheets, (std::vector<std::string>{"C-1", "C-2"}));
    EXPECT_EQ(pond.locs.size(), 2u);
    EXPECT_EQ(pond.category, "drainage");
    // Two call-outs of one name are one pond, so the quantity stays 1 while both locations are
    // kept.
    EXPECT_EQ(pond.quantity, 1);
    EXPECT_EQ(pond.status, "OK");
    EXPECT_EQ(pond.source, "callout");
    EXPECT_EQ(itemWithKey(found, "BASIN B")->description, "Stormwater basin (BASIN B)");
}

TEST(QuantityCallouts, Grammar) {
    struct Expected {
        std::string key;
        std::string category;
        std::string description;
        std::string work;
        std::string status;
        std::string source;
        std::string locText;
    };
    struct Case {
        const char* text;
        std::vector<Expected> items;
    };
    const std::string approximate =
        "plan states an approximate quantity (±) — confirm by measurement";
    // A key is Q:, number, unit and object: 1,200 LF OF SILT FENCE ALONG PROPERTY LINE loses its
    // comma and stops before ALONG. REMOVE ahead of the number moves into key and description and
    // sets the work to removal. The source is callout where INSTALL or REMOVE leads the quantity,
    // and table for the other items. The texts that give no item have the number after the object,
    // start with NOTE:, state zero, or name no real object.
    const std::vector<Case> cases = {
        {"INSTALL 1,200 LF OF SILT FENCE ALONG PROPERTY LINE",
         {{"Q:1200|LF|SILT FENCE", "erosion", "Silt Fence", "new", "OK", "callout",
           "1,200 LF OF SILT FENCE"}}},
        {"INSTALL 1,200 ± LF OF SILT FENCE ALONG PROPERTY LINE",
         {{"Q:1200|LF|SILT FENCE", "erosion", "Silt Fence", "new", "VERIFY", "callout",
           "1,200 ± LF OF SILT FENCE"}}},
        {"1,200 +/- LF OF SILT FENCE",
         {{"Q:1200|LF|SILT FENCE", "erosion", "Silt Fence", "new", "OK", "table",
           "1,200 +/- LF OF SILT FENCE"}}},
        {"REMOVE 350 LF OF CURB",
         {{"Q:350|LF|REMOVE CURB", "curb", "Remove Curb", "removal", "OK", "callout",
           "350 LF OF CURB"}}},
        {"30 LF 8\" PVC AT 1% SLOPE",
         {{"Q:30|LF|8\" PVC", "pipe", "8\" Pvc", "new", "OK", "table", "30 LF 8\" PVC"}}},
        {"120 LF OF INLET PROTECTION",
         {{"Q:120|LF|INLET PROTECTION", "erosion", "Inlet Protection", "new", "OK", "table",
           "120 LF OF INLET PROTECTION"}}},
        {"12.5 TONS OF RIPRAP, 40 SY SOD",
         {{"Q:12.5|TON|RIPRAP", "drainage", "Riprap", "new", "OK", "table", "12.5 TONS OF RIPRAP"},
          {"Q:40|SY|SOD", "erosion", "Sod", "new", "OK", "table", "40 SY SOD"}}},
        {"REMOVE EXISTING CURB 350 LF", {}},
        {"NOTE: INSTALL 50 LF OF PIPE", {}},
        {"0 LF OF PIPE", {}},
        {"50 LF OF THE", {}},
        {"50 SF OF 12 34", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlanSet set;
        set.add("C-1", "DETAILS").line(c.text, 300, 800);
        auto found = set.detect();
        auto items = itemsWithPrefix(found, "Q:");
        ASSERT_EQ(items.size(), c.items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Expected& e = c.items[i];
            const Item& item = *items[i];
            EXPECT_EQ(item.key, e.key);
            EXPECT_EQ(item.category, e.category);
            EXPECT_EQ(item.description, e.description);
            EXPECT_EQ(item.work, e.work);
            EXPECT_EQ(item.status, e.status);
            EXPECT_EQ(item.reason, e.status == "OK" ? "" : approximate);
            EXPECT_EQ(item.source, e.source);
            ASSERT_EQ(item.locs.size(), 1u);
            // The location text covers the quantity and its object only, without INSTALL before or
            // ALONG PROPERTY LINE after it.
            EXPECT_EQ(item.locs[0].text, e.locText);
        }
    }
}

TEST(QuantityCallouts, LocationIsTheLineHoldingTheNumber) {
    PlanSet set;
    // The call-out runs over two lines of a block that starts with other words, so it is matched
    // on joined text and then traced back to the line with 85.
    set.add("C-1", "DETAILS")
        .block({{"CONTRACTOR SHALL", 300, 800},
                {"INSTALL 85 LF OF", 300, 788},
                {"TYPE D CURB", 300, 776}});
    auto found = set.detect();
    auto items = itemsWithPrefix(found, "Q:");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->key, "Q:85|LF|TYPE D CURB");
    // The box starts 2.2 below the baseline at 788, so this is the second line and not the one at
    // 800 or 776.
    EXPECT_DOUBLE_EQ(items[0]->locs[0].y0, 788 - 2.2);
    EXPECT_EQ(items[0]->locs[0].text, "85 LF OF TYPE D CURB");
}

TEST(QuantityCallouts, RepeatsCountOnceAndLikeCalloutsAddUp) {
    PlanSet set;
    // 120 LF of pipe appears on three sheets and counts once; 80 LF is a different number and is
    // added, so 120 + 80 = 200. C-3 only repeats the 120 and is not among the sheets. Sod adds 10
    // + 15 = 25.
    set.add("C-1", "UTILITY PLAN")
        .line("120 LF OF 24\" RCP", 300, 800)
        .line("INSTALL 10 ± SY OF SOD", 300, 700);
    set.add("C-2", "UTILITY PLAN")
        .line("120 LF OF 24\" RCP", 300, 750)
        .line("80 LF OF 24\" RCP", 300, 650)
        .line("15 SY OF SOD", 300, 600);
    set.add("C-3", "UTILITY PLAN").line("120 LF OF 24\" RCP", 300, 700);
    auto found = set.detect();
    auto items = itemsWithPrefix(found, "Q:");
    ASSERT_EQ(items.size(), 2u);

    const Item& pipe = *items[0];
    // The key keeps the first number, 120, although the quantity is now the sum.
    EXPECT_EQ(pipe.key, "Q:120|LF|24\" RCP");
    EXPECT_EQ(pipe.quantity, 200);
    EXPECT_EQ(pipe.sheets, (std::vector<std::string>{"C-1", "C-2"}));
    EXPECT_EQ(pipe.locs.size(), 2u);
    EXPECT_EQ(pipe.note, "2 call-outs on C-1, C-2 added up");

    const Item& sod = *items[1];
    EXPECT_EQ(sod.quantity, 25);
    EXPECT_EQ(sod.status, "VERIFY") << "the first call-out's doubt stays with the sum";
}

TEST(QuantityCallouts, LaterDoubtIsCarriedIntoTheSum) {
    PlanSet set;
    // The exact call-out comes first here, so the merged item has to take its status and reason
    // from the second.
    set.add("C-1", "UTILITY PLAN").line("15 SY OF SOD", 300, 800);
    set.add("C-2", "UTILITY PLAN").line("INSTALL 10 ± SY OF SOD", 300, 700);
    DetectedItems found = set.detect();
    auto items = itemsWithPrefix(found, "Q:");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->quantity, 25);
    EXPECT_EQ(items[0]->status, "VERIFY");
    EXPECT_EQ(items[0]->reason, "plan states an approximate quantity (±) — confirm by measurement");
}

TEST(SiteData, RowsAndTheItemsTheyMake) {
    PlanSet set;
    PageBuilder& site = set.add("C-1", "SITE PLAN");
    // A row can be one text, or a caption with its value in a cell to the right. The caption OPEN
    // SPACE: is 11 x 5.5 = 60.5 wide and its cell starts 301 past its end, just over 30 x 10, so
    // no row is read.
    site.line("PROPOSED PAVEMENT: 45,210 SF", 300, 800)
        .line("PARKING SPACES: 112 SPACES", 300, 780)
        .line("IMPERVIOUS AREA: 1.2 AC", 300, 760)
        .line("ASPHALT AREA: 2 ACRES", 300, 740)
        .line("SPACES PROVIDED: 96 SPACES", 300, 720)
        .line("PROPOSED SIDEWALK:", 300, 600)
        .line("3,400 SF", 500, 600)
        .line("9,999 SF", 560, 600) // farther right: the nearer cell is the value
        .line("OPEN SPACE:", 300, 500)
        .line("0.8 AC", 300 + 11 * 5.5 + 10 * 30 + 1, 500); // over 30 sizes from the caption
    // The repeat lies elsewhere on its page, so it is known by its content and not by its place.
    set.add("C-2", "SITE PLAN").line("PROPOSED PAVEMENT: 45,210 SF", 900, 300);
    auto found = set.detect();

    struct Row {
        std::string label;
        double value;
        std::string unit;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"Proposed Pavement", 45210, "SF", "PROPOSED PAVEMENT: 45,210 SF"},
        {"Parking Spaces", 112, "SPACES", "PARKING SPACES: 112 SPACES"},
        {"Impervious Area", 1.2, "AC", "IMPERVIOUS AREA: 1.2 AC"},
        {"Asphalt Area", 2, "ACRES", "ASPHALT AREA: 2 ACRES"},
        {"Spaces Provided", 96, "SPACES", "SPACES PROVIDED: 96 SPACES"},
        {"Proposed Sidewalk", 3400, "SF", "PROPOSED SIDEWALK: 3,400 SF"},
    };
    ASSERT_EQ(found.areas.size(), rows.size()) << "the repeat on C-2 is dropped";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(found.areas[i].label, rows[i].label);
        EXPECT_EQ(found.areas[i].value, rows[i].value);
        EXPECT_EQ(found.areas[i].unit, rows[i].unit);
        EXPECT_EQ(found.areas[i].loc.text, rows[i].text);
    }
    EXPECT_DOUBLE_EQ(found.areas[5].loc.x0, 500) << "located at the value cell";

    struct Made {
        std::string key;
        double quantity;
        std::string unit;
    };
    // Item keys hold category, unit and description. Both SPACES rows come to the same parking
    // key, and the first, 112, stands; 96 is not added to it.
    const std::vector<Made> made = {
        {"A:asphalt|SF|Asphalt pavement", 45210, "SF"},
        {"A:striping|EA|Parking spaces", 112, "EA"},
        {"A:sidewalk|SF|Concrete sidewalk", 3400, "SF"},
    };
    auto items = itemsWithPrefix(found, "A:");
    ASSERT_EQ(items.size(), made.size())
        << "acreage makes no item; the second SPACES row shares a key";
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(items[i]->key, made[i].key);
        EXPECT_EQ(items[i]->quantity, made[i].quantity);
        EXPECT_EQ(items[i]->unit, made[i].unit);
        EXPECT_EQ(items[i]->note, "from the engineer's site data table on C-1");
        EXPECT_EQ(items[i]->source, "table");
    }
}

// A striping plan with five stop bars and a site plan with two.
PlanSet stopBars(const std::vector<std::string>& stripingTexts) {
    PlanSet set;
    PageBuilder& site = set.add("C-1", "SITE PLAN");
    site.line("STOP BAR", 300, 800).line("STOP BAR", 300, 700);
    PageBuilder& striping = set.add("C-4", "SIGNING AND STRIPING PLAN");
    for (std::size_t i = 0; i < stripingTexts.size(); ++i)
        striping.line(stripingTexts[i], 300, 900 - 50 * static_cast<double>(i));
    return set;
}

TEST(KeywordCallouts, CountedOnThePageWithMostHits) {
    struct Case {
        const char* name;
        std::vector<std::string> striping;
        std::string reason;
    };
    const std::string counted = "counted from call-out text — confirm each symbol on the sheet";
    const std::string elsewhere = "also called out on C-1; counted on C-4";
    const std::vector<Case> cases = {
        {"plain",
         {"STOP BAR", "STOP BAR", "STOP BAR", "STOP BAR", "STOP BAR"},
         counted + "; " + elsewhere},
        {"typical",
         {"STOP BAR (TYP)", "STOP BAR", "STOP BAR", "STOP BAR", "STOP BAR"},
         counted + "; a TYP call-out can cover more locations than it is written at; " + elsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetectedItems found = stopBars(c.striping).detect();
        const Item* item = itemWithKey(found, "K:Stop bar");
        ASSERT_NE(item, nullptr);
        // Five from C-4 alone, not 5 + 2 = 7: one stop bar shown on two plans would otherwise
        // count twice.
        EXPECT_EQ(item->quantity, 5);
        EXPECT_TRUE(item->quantityKnown);
        EXPECT_EQ(item->sheets, std::vector<std::string>{"C-4"});
        EXPECT_EQ(item->locs.size(), 5u);
        EXPECT_EQ(item->status, "VERIFY");
        EXPECT_EQ(item->reason, c.reason);
        EXPECT_EQ(item->category, "striping");
        EXPECT_EQ(item->source, "keyword");
    }
}

TEST(KeywordCallouts, CopiesOfTheExistingConditionsSurvey) {
    // The hydrants lie at different places on V-1 and C-1, so a copy is not recognised by
    // position. With nothing but copies the item is kept for reference, and its quantity of 1 is
    // not proposed work.
    PlanSet onlyCopies;
    onlyCopies.add("V-1", "EXISTING CONDITIONS SURVEY").line("FIRE HYDRANT", 900, 500);
    onlyCopies.add("C-1", "UTILITY PLAN").line("FIRE HYDRANT", 300, 800);
    DetectedItems copies = onlyCopies.detect();
    const Item* copy = itemWithKey(copies, "K:Fire hydrant");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->category, "reference");
    EXPECT_EQ(copy->description, "Fire hydrant (existing)");
    EXPECT_EQ(copy->quantity, 1);
    EXPECT_EQ(copy->status, "OK");
    EXPECT_EQ(copy->existing, true);
    EXPECT_EQ(copy->note,
              "the same call-out is on V-1 — shown for reference, not counted as proposed");

    PlanSet mixed;
    // The plain FIRE HYDRANT is again a copy and drops out of the count; NEW FIRE HYDRANT ASSEMBLY
    // has no twin on the survey, so the quantity is 1 and not 2. The category is water this time,
    // and the reason still names V-1.
    mixed.add("V-1", "EXISTING CONDITIONS SURVEY").line("FIRE HYDRANT", 900, 500);
    mixed.add("C-1", "UTILITY PLAN")
        .line("FIRE HYDRANT", 300, 800)
        .line("NEW FIRE HYDRANT ASSEMBLY", 300, 700);
    DetectedItems found = mixed.detect();
    const Item* item = itemWithKey(found, "K:Fire hydrant");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->category, "water");
    EXPECT_EQ(item->quantity, 1);
    EXPECT_EQ(item->reason, "counted from call-out text — confirm each symbol on the sheet; also "
                            "shown on the existing-conditions sheet V-1 — may be existing");
}

TEST(KeywordCallouts, RunRulesAreLeftToMeasure) {
    PlanSet set;
    // Eight sheets carry one call-out of each kind; the reason lists the first six and sums up the
    // rest as 2 more.
    for (int p = 0; p < 8; ++p)
        set.add("C-" + std::to_string(p + 1), "EROSION CONTROL PLAN")
            .line("SILT FENCE", 300, 800 - 20 * p)
            .line("ARROW", 300, 600 - 20 * p);
    auto found = set.detect();
    const Item* fence = itemWithKey(found, "K:Silt fence");
    ASSERT_NE(fence, nullptr);
    // 0 here stands for not known, so a reader has to check quantityKnown before using it.
    EXPECT_EQ(fence->quantity, 0);
    EXPECT_FALSE(fence->quantityKnown);
    EXPECT_EQ(fence->unit, "LF");
    EXPECT_EQ(fence->sheets.size(), 8u);
    EXPECT_EQ(fence->locs.size(), 8u);
    EXPECT_EQ(fence->reason, "called out on C-1, C-2, C-3, C-4, C-5, C-6 and 2 more but the plans "
                             "state no length — measure the run to price it");
    const Item* arrow = itemWithKey(found, "K:Directional arrow");
    ASSERT_NE(arrow, nullptr);
    // The unit goes with the wording: LF asks for a length, EA for a count.
    EXPECT_EQ(arrow->unit, "EA");
    EXPECT_EQ(arrow->reason, "called out on C-1, C-2, C-3, C-4, C-5, C-6 and 2 more but the plans "
                             "state no count — count them to price it");
}

TEST(KeywordCallouts, BlocksThatAreNotSearched) {
    struct Case {
        const char* name;
        std::string title;
        std::vector<fixture::Text> block;
        bool legend;
    };
    // The cases depart from a plain BOLLARD text on a SITE PLAN, which is found after the loop.
    // BOLLARD and its space are 8 characters, so 83 more make 91 and go over the limit, while 82
    // make exactly 90 and are still searched.
    const std::vector<Case> cases = {
        {"a sheet that is neither site nor floor", "DETAILS", {{"BOLLARD", 300, 800}}, false},
        {"an existing-conditions sheet", "EXISTING SITE", {{"BOLLARD", 300, 800}}, false},
        {"existing work", "SITE PLAN", {{"EXISTING BOLLARD", 300, 800}}, false},
        {"more than 90 characters",
         "SITE PLAN",
         {{"BOLLARD " + std::string(83, 'X'), 300, 800}},
         false},
        {"in a legend", "SITE PLAN", {{"BOLLARD", 300, 800}}, true},
        {"in the title band", "SITE PLAN", {{"BOLLARD", 2400, 800}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanSet set;
        PageBuilder& page = set.add("C-1", c.title);
        page.block(c.block);
        if (c.legend) page.line("SITE LEGEND", 290, 820);
        EXPECT_FALSE(fixture::hasItem(set.detect(), "K:Bollard"));
    }
    PlanSet searched;
    searched.add("C-1", "SITE PLAN").line("BOLLARD " + std::string(82, 'X'), 300, 800);
    EXPECT_TRUE(fixture::hasItem(searched.detect(), "K:Bollard")) << "90 characters are searched";
}

TEST(TreePlaceholder, OneRowToCountByEye) {
    PlanSet set;
    set.add("C-1", "SITE PLAN").line("SEE SHEET L-1", 300, 800);
    // OAK appears twice but is listed once, and the pine is read in spite of its lower case. C-1
    // only refers to L-1, so it is not among the sheets. The palm on L-2 does not get into the
    // description, although L-2 itself is listed.
    set.add("L-1", "TREE PRESERVATION PLAN")
        .line("LEGEND", 300, 900)
        .line("OAK TREE TO REMAIN", 300, 800)
        .line("pine tree to be removed", 300, 780)
        .line("OAK TREE TO REMAIN", 300, 760);
    set.add("L-2", "TREE DISPOSITION PLAN").line("PALM TREE TO BE RELOCATED", 300, 800);
    auto found = set.detect();
    const Item* trees = itemWithKey(found, "T:trees");
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(trees->description, "Trees, preserved and removed (Oak — preserved; Pine — removed)");
    EXPECT_FALSE(trees->quantityKnown);
    EXPECT_EQ(trees->sheets, (std::vector<std::string>{"L-1", "L-2"}));
    ASSERT_EQ(trees->locs.size(), 1u);
    EXPECT_EQ(trees->locs[0].sheet, "L-1");
    EXPECT_EQ(trees->locs[0].text, "Tree preservation plan L-1, L-2");
    EXPECT_EQ(trees->reason, "the tree preservation plan classifies trees as preserved or removed "
                             "but the trees are drawn symbols with no labels — count them by eye "
                             "on L-1, L-2");
    EXPECT_EQ(trees->source, "callout");

    PlanSet counted;
    counted.add("L-1", "TREE PRESERVATION PLAN").line("150 LF OF TREE BARRICADE", 300, 800);
    EXPECT_FALSE(fixture::hasItem(counted.detect(), "T:trees"))
        << "a trees item already exists, so no placeholder";
}

TEST(DetectItems, NoteWhenNoScheduleWasRead) {
    const std::string note = "No window, door or structure schedule was found in this set; "
                             "plan-view counts stand alone.";
    PlanSet none;
    none.add("C-1", "SITE PLAN");
    // A plan sheet with nothing counted on it says so after the schedule note.
    EXPECT_EQ(none.detect().notes,
              (std::vector<std::string>{note, "The plans carry no tags Tessary recognises; nothing "
                                              "on the drawings was counted \u2014 count the items "
                                              "by hand."}));

    PlanSet scheduled;
    fixture::schedule(scheduled.add("A6.1", "SCHEDULES"), "DOOR SCHEDULE",
                      {{"D-1", "36x84", "", "1"}});
    EXPECT_TRUE(scheduled.detect().notes.empty());
}

TEST(DetectItems, StepsAppendInTheirFixedOrder) {
    PlanSet set;
    // The texts are added, and lie on the page, in another order than the expected keys, so the
    // result has to follow from the order of the steps.
    set.add("C-1", "SITE PLAN")
        .line("STOP BAR", 300, 300)
        .line("POND 1", 300, 400)
        .line("CB-1", 300, 500)
        .line("40 LF OF 15\" RCP", 300, 600)
        .line("PROPOSED PAVEMENT: 1,000 SF", 300, 700);
    set.add("L-1", "TREE PLAN").line("TREES", 300, 300);
    std::vector<std::string> keys;
    for (const Item& item : set.detect().items)
        keys.push_back(item.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"CB-1", "POND 1", "Q:40|LF|15\" RCP", "K:Stop bar",
                                              "A:asphalt|SF|Asphalt pavement", "T:trees"}));
}

TEST(DetectItems, MalformedPagesAreReadWithoutFailing) {
    // Some arguments are not numbers, the schedule has headings but only broken rows, and AREA:
    // has no value beside it.
    PageModel page = PageBuilder(0)
                         .line("WINDOW SCHEDULE", 100, 1500)
                         .line("MARK", 100, 1480)
                         .line("SIZE", 200, 1480)
                         .line("TYPE", 300, 1480)
                         .line("W-1", std::nan(""), 1470)
                         .line("W-2", 300, std::nan(""))
                         .line("POND 1", 300, 800, std::nan(""))
                         .line("AREA:", 300, 700)
                         .line("120 LF OF 24\" RCP", 300, 600)
                         .build();
    // The page has nine lines, so -1 and 99 are both outside it.
    page.blocks.push_back({{-1, 99}, "120 LF OF PIPE", 0, 0, 0, 0, 0});
    page.blockOfLine.resize(3);
    page.blockOfLine[2] = 42;
    // With an empty sheet list the label falls back to the page number counted from 1, so page 0
    // is Page 1.
    DetectedItems found = detectItems({page}, {});
    // Without this the loop below could pass by checking nothing.
    ASSERT_FALSE(found.items.empty());
    for (const Item& item : found.items)
        for (const Location& loc : item.locs)
            EXPECT_EQ(loc.sheet, "Page 1") << item.key;
}

} // namespace
} // namespace tessary
