/*
 * Checks the items and conflicts that detectItems draws from tags on plan sheets and from schedule
 * rows. A test fills a PlanSet with addSheet and addSchedule, runs detect once the sheets are
 * complete, then looks up items by key and conflicts by kind. Those lookups return pointers into
 * the DetectedItems, so the result is kept in a local for as long as they are used. Reasons,
 * headlines and notes are compared as whole strings, so a change of wording in the detector fails
 * here as surely as a change in the counting.
 */
#include <gtest/gtest.h>

#include <optional>

#include "detect/detect_items.hpp"
#include "plan_fixture.hpp"

namespace tessary {
namespace {

using fixture::itemWithKey;
using fixture::PageBuilder;
using fixture::PlanSet;

struct PlanSheet {
    std::string number;
    std::string title;
    std::vector<std::string> tags; // each a short line of its own, left to right
};

// A sheet whose tags stand in a row 120 units apart, a little lower on each page so that they
// are not taken for boilerplate.
PageBuilder& addSheet(fixture::PlanSet& set, const PlanSheet& s) {
    PageBuilder& page = set.add(s.number, s.title);
    // set.add has already recorded this sheet, so the size less one is its own index: tags stand
    // at y 800 on the first page, 760 on the second and 720 on the third. Only the tags in s.tags
    // are lowered; a line that a test adds itself stays where it is put.
    double y = 800 - 40 * static_cast<double>(set.sheets().size() - 1);
    for (std::size_t k = 0; k < s.tags.size(); ++k)
        page.line(s.tags[k], 300 + 120 * static_cast<double>(k), y);
    return page;
}

// A window schedule on a sheet of its own.
void addSchedule(fixture::PlanSet& set, const std::vector<std::vector<std::string>>& rows,
                 const std::string& title = "WINDOW SCHEDULE") {
    // The cells of a row go under MARK, SIZE, TYPE and QTY in that order, and a short row leaves
    // its last columns blank.
    fixture::schedule(set.add("A6.1", "SCHEDULES"), title, rows);
}

// The pointers refer into found.conflicts and keep its order, so found must outlive them and stay
// unchanged.
std::vector<const Conflict*> conflictsOfKind(const DetectedItems& found, const std::string& kind) {
    std::vector<const Conflict*> out;
    for (const Conflict& c : found.conflicts)
        if (c.kind == kind) out.push_back(&c);
    return out;
}

const std::string kShape = "3'-0\" x 5'-0\"";

TEST(TagItems, CountingRules) {
    struct Case {
        const char* name;
        std::vector<PlanSheet> sheets;
        std::vector<std::vector<std::string>> schedule; // empty: no schedule sheet
        std::string mark;
        double quantity;
        std::string category;
        // Also decides the expected status: empty means OK, anything else VERIFY.
        std::string reason;
        std::optional<std::string> note;
        // Placements on all sheets, including those left out of the quantity.
        std::size_t locs;
    };
    // Floor sheets decide the count where there are any: 4 on the plan and 2 on the elevations
    // give quantity 4 but 6 locations. Without a floor plan the fullest sheet counts, and the
    // reason says so. CB-3 and MH-1 count as 1 however often they are shown, on several sheets or
    // twice on one. D-12, once on each of two floor plans, also counts as 1, while three D-3 on a
    // single page count as 3.
    const std::vector<Case> cases = {
        {"placements on floor sheets only",
         {{"A1.1", "FLOOR PLAN", {"W-1", "W-1", "W-1", "W-1"}},
          {"A3.1", "EXTERIOR ELEVATIONS", {"W-1", "W-1"}}},
         {{"W-1", kShape, "SH", "4"}},
         "W-1",
         4,
         "window",
         "",
         std::nullopt,
         6},
        {"the sheet with the most placements when no sheet is a floor plan",
         {{"A3.1", "ELEVATIONS", {"W-1", "W-1", "W-1", "W-1"}},
          {"A3.2", "SECTIONS", {"W-1", "W-1"}}},
         {{"W-1", kShape, "SH", "4"}},
         "W-1",
         4,
         "window",
         "shown on 2 sheets; counted on the sheet with the most placements",
         std::nullopt,
         6},
        {"a one-per-mark structure on three sheets",
         {{"C-2", "GRADING PLAN", {"CB-3"}},
          {"C-3", "DRAINAGE PLAN", {"CB-3"}},
          {"C-5", "STORM PROFILES", {"CB-3"}}},
         {},
         "CB-3",
         1,
         "drainage",
         "",
         "same mark shown on 3 sheets — counted once",
         3},
        {"a one-per-mark structure twice on one sheet",
         {{"C-3", "DRAINAGE PLAN", {"MH-1", "MH-1"}}},
         {},
         "MH-1",
         1,
         "drainage",
         "",
         std::nullopt,
         2},
        {"one placement on each of two floor plans, no schedule quantity",
         {{"A1.1", "FLOOR PLAN", {"D-12"}}, {"A1.2", "SECOND FLOOR PLAN", {"D-12"}}},
         {},
         "D-12",
         1,
         "door",
         "no dimensions found in a schedule or beside the tag",
         "same mark shown on 2 sheets — counted once",
         2},
        {"several placements on one page",
         {{"A1.1", "FLOOR PLAN", {"D-3", "D-3", "D-3"}}},
         {},
         "D-3",
         3,
         "door",
         "no dimensions found in a schedule or beside the tag",
         std::nullopt,
         3},
        {"a sign shown once is counted by placement",
         {{"C-6", "SIGNING AND STRIPING PLAN", {"R1-1"}}},
         {},
         "R1-1",
         1,
         "signs",
         "",
         std::nullopt,
         1},
        {"a window tag in a set without building sheets",
         {{"C-1", "SITE PLAN", {"W2"}}},
         {},
         "W2",
         1,
         "other",
         "no dimensions found in a schedule or beside the tag; read as a mark but this set has no "
         "building sheets — it is most likely a detail reference; check the sheet",
         std::nullopt,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanSet set;
        for (const PlanSheet& s : c.sheets)
            addSheet(set, s);
        if (!c.schedule.empty()) addSchedule(set, c.schedule);
        DetectedItems found = set.detect();
        const Item* item = itemWithKey(found, c.mark);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->quantity, c.quantity);
        EXPECT_EQ(item->category, c.category);
        EXPECT_EQ(item->reason, c.reason);
        EXPECT_EQ(item->status, c.reason.empty() ? "OK" : "VERIFY");
        EXPECT_EQ(item->note, c.note);
        EXPECT_EQ(item->locs.size(), c.locs);
        EXPECT_EQ(item->source, c.schedule.empty() ? "tag" : "schedule");
        // Where there is a schedule its quantity of 4 equals the count, so nothing disagrees. The
        // door marks without dimensions raise no conflict either, because a mark can be missing
        // from the schedule only in a set that has one.
        EXPECT_TRUE(found.conflicts.empty());
    }
}

TEST(TagItems, ScheduleAgainstPlansConflict) {
    struct Case {
        const char* scheduled;
        const char* why;
    };
    // The difference is taken against the 4 placed tags: 6 scheduled is 2 units over, 3 scheduled
    // is 1 unit short, with "unit" in the singular.
    const Case cases[] = {
        {"6", "Order off the schedule and you are 2 units over — material, labour and lead time "
              "on every one."},
        {"3", "Order off the schedule and you are 1 unit short — material, labour and lead time "
              "on every one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheduled);
        PlanSet set;
        addSheet(set, {"A1.1", "FLOOR PLAN", {"W-1", "W-1", "W-1", "W-1"}});
        addSchedule(set, {{"W-1", kShape, "SH", c.scheduled}});
        DetectedItems found = set.detect();
        const Item* item = itemWithKey(found, "W-1");
        ASSERT_NE(item, nullptr);
        // The count from the plans stands whichever way the schedule differs; the schedule's
        // figure shows up only in the reason and the conflict.
        EXPECT_EQ(item->quantity, 4);
        EXPECT_EQ(item->reason, std::string("schedule says ") + c.scheduled + ", plans show 4");
        EXPECT_EQ(item->dimensions, kShape);
        EXPECT_EQ(item->spec, "SH");
        EXPECT_EQ(item->description, "SH"); // the type cell when there is no description
        auto conflicts = conflictsOfKind(found, "schedule-vs-plan");
        ASSERT_EQ(conflicts.size(), 1u);
        const Conflict& conflict = *conflicts[0];
        EXPECT_EQ(conflict.attribute, "Quantity");
        EXPECT_EQ(conflict.subject, "W-1");
        EXPECT_EQ(conflict.headline, std::string("W-1: the schedule calls for ") + c.scheduled +
                                         " but the plans show 4");
        EXPECT_EQ(conflict.why, c.why);
        EXPECT_EQ(conflict.delta, std::string("count ") + c.scheduled + " vs 4");
        EXPECT_EQ(conflict.severity, "high");
        // The schedule's side comes first and the plans' side second. Stopping here on a wrong
        // size keeps the indexing below within bounds.
        ASSERT_EQ(conflict.values.size(), 2u);
        EXPECT_EQ(conflict.values[0].value, c.scheduled);
        EXPECT_EQ(conflict.values[0].display, std::string(c.scheduled) + " in the schedule");
        EXPECT_EQ(conflict.values[0].locs.size(), 1u);
        EXPECT_EQ(conflict.values[1].display, "4 placed on the plans");
        // One location for each placed tag, against the single schedule row on the other side.
        EXPECT_EQ(conflict.values[1].locs.size(), 4u);
    }
}

TEST(TagItems, MarkMissingFromTheSchedule) {
    PlanSet set;
    PageBuilder& plan = addSheet(set, {"A1.1", "FLOOR PLAN", {"W-1", "W-9"}});
    // Stacked as one block, the two lines read together as "W-8 EXISTING WINDOW", and the second
    // line marks the tag above it as existing. Two separate blocks would not tie the words to the
    // tag in this way.
    plan.block({{"W-8", 300, 600}, {"EXISTING WINDOW", 300, 588}});
    // W-1 is scheduled once and placed once, so it adds no conflict of its own. Its row is also
    // what gives the set a schedule for W-9 to be missing from.
    addSchedule(set, {{"W-1", kShape, "SH", "1"}});
    DetectedItems found = set.detect();

    const Item* missing = itemWithKey(found, "W-9");
    ASSERT_NE(missing, nullptr);
    // Separate findings about one item are joined with a semicolon into a single reason.
    EXPECT_EQ(missing->reason,
              "no dimensions found in a schedule or beside the tag; mark is not in the schedule");
    EXPECT_EQ(missing->source, "tag");
    auto conflicts = conflictsOfKind(found, "missing-from-schedule");
    ASSERT_EQ(conflicts.size(), 1u) << "the existing W-8 makes no conflict";
    const Conflict& c = *conflicts[0];
    EXPECT_EQ(c.attribute, "Schedule entry");
    EXPECT_EQ(c.subject, "W-9");
    EXPECT_EQ(c.headline, "W-9 is on the plans but not in the schedule — no size, no spec");
    EXPECT_EQ(c.why, "An opening with no schedule entry has no size or glazing to price. It is "
                     "either left out of the bid or priced on a guess.");
    EXPECT_EQ(c.delta, "1 unscheduled");
    ASSERT_EQ(c.values.size(), 1u);
    EXPECT_EQ(c.values[0].value, "plan");
    EXPECT_EQ(c.values[0].display, "W-9 placed on the plans");

    const Item* existing = itemWithKey(found, "W-8");
    ASSERT_NE(existing, nullptr);
    // An existing window is filed as a reference instead of a window, although its tag has the
    // same form as W-9.
    EXPECT_EQ(existing->category, "reference");
    EXPECT_EQ(existing->description, "Window (existing)");
    EXPECT_EQ(existing->existing, true);
}

TEST(TagItems, ScheduledMarksNeverPlaced) {
    PlanSet set;
    addSheet(set, {"A1.1", "FLOOR PLAN", {"W-1"}});
    // W-1 is placed and scheduled once and stays out of the conflicts. D-1 has nothing but its
    // mark, D-2 has every cell, and X1 has a quantity but neither size nor type.
    addSchedule(
        set,
        {{"W-1", kShape, "SH", "1"}, {"D-1"}, {"D-2", "36x84", "FLUSH", "3"}, {"X1", "", "", "2"}},
        "DOOR AND WINDOW SCHEDULE");
    DetectedItems found = set.detect();

    struct Expected {
        const char* mark;
        const char* category;
        const char* description;
        double quantity;
        bool known;
        const char* reason;
        const char* delta;
    };
    // Without a type cell the description falls back on the category, Door for D-1, or on
    // "Scheduled item" for X1, whose mark fits no tag rule. Without a quantity 1 is assumed and
    // flagged as not known, and the delta then leaves out the scheduled part.
    const Expected expected[] = {
        {"D-1", "door", "Door", 1, false,
         "in the schedule but not found on any plan sheet; schedule gives no quantity — 1 assumed; "
         "schedule row has no size",
         "0 placed"},
        {"D-2", "door", "FLUSH", 3, true, "in the schedule but not found on any plan sheet",
         "3 scheduled, 0 placed"},
        {"X1", "opening", "Scheduled item", 2, true,
         "in the schedule but not found on any plan sheet", "2 scheduled, 0 placed"},
    };
    // The loop matches conflict i with expected i, so these must come back in the order of the
    // schedule's rows.
    auto notPlaced = conflictsOfKind(found, "not-on-plans");
    ASSERT_EQ(notPlaced.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.mark);
        const Item* item = itemWithKey(found, e.mark);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->category, e.category);
        EXPECT_EQ(item->description, e.description);
        EXPECT_EQ(item->quantity, e.quantity);
        EXPECT_EQ(item->quantityKnown, e.known);
        EXPECT_EQ(item->status, "VERIFY");
        EXPECT_EQ(item->reason, e.reason);
        EXPECT_EQ(item->source, "schedule");
        // With no placement on a plan, the schedule's own sheet is the only one the item can name.
        EXPECT_EQ(item->sheets, std::vector<std::string>{"A6.1"});
        const Conflict& c = *notPlaced[i];
        EXPECT_EQ(c.subject, e.mark);
        EXPECT_EQ(c.attribute, "Plan placement");
        EXPECT_EQ(c.headline,
                  std::string(e.mark) + " is scheduled but never placed on a plan sheet");
        EXPECT_EQ(c.delta, e.delta);
        EXPECT_EQ(c.severity, "medium");
        EXPECT_EQ(c.values[0].display, std::string(e.mark) + " in DOOR AND WINDOW SCHEDULE");
    }

    auto sizeless = conflictsOfKind(found, "missing-dimension");
    ASSERT_EQ(sizeless.size(), 1u) << "X1 matches no tag rule, so only D-1 lacks a size";
    EXPECT_EQ(sizeless[0]->subject, "D-1");
    EXPECT_EQ(sizeless[0]->headline, "D-1 has no dimensions in the schedule");
    EXPECT_EQ(sizeless[0]->values[0].display,
              "D-1 has no width/height in DOOR AND WINDOW SCHEDULE");
    EXPECT_EQ(sizeless[0]->why,
              "Nothing to price or order against until the architect gives a size.");
    EXPECT_EQ(sizeless[0]->delta, "size missing");
}

TEST(TagItems, ScheduleRowWithoutSizeMarksTheTaggedItem) {
    PlanSet set;
    PageBuilder& plan = addSheet(set, {"A1.1", "FLOOR PLAN", {"W-5", "W-6"}});
    // The text starts 10 units left of W-5 and 20 below it, within reach. W-6 stands at x 420, 130
    // units away, and gets nothing from it.
    plan.line("36\" x 48\"", 290, 780); // beside W-5 only
    addSchedule(set, {{"W-5", "", "SH", "1"}, {"W-6", "", "SH", "1"}});
    DetectedItems found = set.detect();
    const Item* w5 = itemWithKey(found, "W-5");
    const Item* w6 = itemWithKey(found, "W-6");
    ASSERT_TRUE(w5 && w6);
    // The size comes from the plan because the schedule's cell is empty. The item still has to be
    // verified, since the schedule itself remains incomplete.
    EXPECT_EQ(w5->dimensions, "36\" x 48\"");
    EXPECT_EQ(w5->status, "VERIFY");
    EXPECT_EQ(w5->reason, "schedule row has no size");
    EXPECT_EQ(w6->reason, "no dimensions found in a schedule or beside the tag")
        << "a reason that already speaks of dimensions is left as it is";
    // The conflict is about the schedule row, so W-5 gets one too, although a size was found
    // beside its tag.
    EXPECT_EQ(conflictsOfKind(found, "missing-dimension").size(), 2u);
}

TEST(TagItems, ScheduleSizeAgainstPlanNote) {
    struct Case {
        const char* note;
        bool conflict;
    };
    const Case cases[] = {
        {"W-1: 3'-0\" X 5'-0\"", false}, // case, spaces and hyphens do not matter
        {"W-1: 3' 0\" x 5' 0\"", false},
        {"W-1: 3'-0\" x 5'-4\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        PlanSet set;
        PageBuilder& plan = addSheet(set, {"A1.1", "FLOOR PLAN", {"W-1"}});
        // The note is 400 units below the tag, far outside the reach for a size beside it. What
        // ties it to the tag is the mark it opens with.
        plan.line(c.note, 300, 400);
        addSchedule(set, {{"W-1", kShape, "SH", "1"}});
        DetectedItems found = set.detect();
        auto conflicts = conflictsOfKind(found, "cross-sheet");
        ASSERT_EQ(conflicts.size(), c.conflict ? 1u : 0u);
        if (!c.conflict) continue;
        const Conflict& conflict = *conflicts[0];
        EXPECT_EQ(conflict.attribute, "Dimensions");
        EXPECT_EQ(conflict.headline,
                  "W-1 is 3'-0\" x 5'-0\" in the schedule but 3'-0\" x 5'-4\" on the plan");
        // The values are compared in a reduced form, lower case without spaces or hyphens: both
        // 3'-0" X 5'-0" and 3' 0" x 5' 0" become 3'0"x5'0". The display keeps the size as it was
        // written.
        EXPECT_EQ(conflict.values[0].value, "3'0\"x5'0\"");
        EXPECT_EQ(conflict.values[0].display, "3'-0\" x 5'-0\" (schedule)");
        EXPECT_EQ(conflict.values[1].value, "3'0\"x5'4\"");
        EXPECT_EQ(conflict.values[1].display, "3'-0\" x 5'-4\" (plan note)");
        EXPECT_EQ(conflict.values[1].locs[0].text, c.note);
        EXPECT_EQ(conflict.delta, "sizes differ");
    }
}

TEST(TagItems, WhichLinesCarryTags) {
    struct Case {
        const char* name;
        std::vector<fixture::Text> block;
        const char* mark;
        bool found;
    };
    // Each rejected line fails for its own reason. The long line has only two words but 3 + 38 =
    // 41 characters, one over the limit. The title band begins at x 2332.8 on a sheet 2592 wide,
    // so a tag at 2400 is inside it. W1 (TYP) would pass by its length and is dropped for the "SEE
    // NOTE 3" that shares its block.
    const std::vector<Case> cases = {
        {"a short tag line", {{"W1", 300, 800}}, "W1", true},
        {"punctuation around the tag", {{"(W1),", 300, 800}}, "W1", true},
        {"a tag at 90 degrees", {{"W1", 300, 800, 10, 90}}, "W1", true},
        {"a lone caption keeps its tag", {{"D1:", 300, 800}}, "D1", true},
        {"a caption among words", {{"D1: ENTRY", 300, 800}}, "D1", false},
        {"more than four words", {{"SEE DETAIL W1 ON SHEET A5", 300, 800}}, "W1", false},
        {"reference text in the block",
         {{"W1 (TYP)", 300, 800}, {"SEE NOTE 3", 300, 788}},
         "W1",
         false},
        {"a line longer than 40 characters",
         {{"W1 " + std::string(38, 'X'), 300, 800}},
         "W1",
         false},
        {"the title band", {{"W1", 2400, 800}}, "W1", false},
        {"a sheet number", {{"SK-1", 300, 800}}, "SK-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanSet set;
        addSheet(set, {"A1.1", "FLOOR PLAN", {}}).block(c.block);
        // This sheet is here for its number alone: SK-1 has the form of a mark, and it is the
        // sheet list that shows it to be a reference.
        addSheet(set, {"SK-1", "SKETCH", {}});
        DetectedItems found = set.detect();
        EXPECT_EQ(itemWithKey(found, c.mark) != nullptr, c.found);
    }
}

TEST(TagItems, BoilerplateOnThreePagesIsNotCounted) {
    for (int pages : {2, 3}) {
        // The lines sit at x 300, 300.5 and 301 and at the same height, close enough to count as
        // one spot. Two pages are too few for boilerplate, so the tag is still an item; the third
        // page removes it from all of them.
        PlanSet set;
        for (int p = 0; p < pages; ++p)
            addSheet(set, {"A1." + std::to_string(p + 1), "FLOOR PLAN", {}})
                .line("W1", 300 + 0.5 * p, 800);
        EXPECT_EQ(fixture::hasItem(set.detect(), "W1"), pages < 3) << pages << " pages";
    }
}

TEST(TagItems, DimensionsBesideTheTag) {
    struct Case {
        double x, y;
        bool beside;
    };
    // The tag's origin is (300, 800), size 10: reach 60 across and 30 up or down.
    const Case cases[] = {
        {300, 800 - 30, true}, {360, 800, true}, {300, 800 - 31, false}, {361, 800, false}};
    // The limits themselves are within reach: 30 down and 60 across still give the size, one unit
    // more in either direction does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        PlanSet set;
        addSheet(set, {"A1.1", "FLOOR PLAN", {"W-1"}}).line("3'-0\" x 5'-0\"", c.x, c.y);
        DetectedItems found = set.detect();
        const Item* item = itemWithKey(found, "W-1");
        ASSERT_NE(item, nullptr);
        // A size out of reach leaves the dimensions empty but does not cost the tag its item.
        EXPECT_EQ(item->dimensions, c.beside ? kShape : "");
    }
}

TEST(TagItems, TableUnderTwoTitlesCountsItsRowsOnce) {
    PlanSet set;
    // No tags here, so W-7 exists in the schedule only and must be reported as not placed.
    addSheet(set, {"A1.1", "FLOOR PLAN", {}});
    PageBuilder& sheet = addSheet(set, {"A6.1", "SCHEDULES", {}});
    fixture::schedule(sheet, "WINDOW SCHEDULE", {{"W-7", kShape, "SH", "2"}});
    // At y 1495 this second title lies between the first one at 1500 and the header at 1480, so
    // the same table is found under both.
    sheet.line("GLAZING SCHEDULE", 100, 1495, 8);
    DetectedItems found = set.detect();
    // Counted by hand because itemWithKey stops at the first match and would not show a second
    // W-7.
    std::size_t rows = 0;
    for (const Item& item : found.items)
        rows += item.key == "W-7";
    EXPECT_EQ(rows, 1u);
    // The conflict must not be doubled either, or one unplaced row would be reported once for each
    // title.
    EXPECT_EQ(conflictsOfKind(found, "not-on-plans").size(), 1u);
}

} // namespace
} // namespace tessary
