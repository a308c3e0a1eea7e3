// The readings beside the tag and schedule rules: marks counted inside drawn shapes, schedules
// taken from their ruled tables, schedules keyed by room, the plain notes on what a set leaves
// uncounted, and the pages whose drawing is worth reading.
#include <gtest/gtest.h>

#include "detect/drawn_readings.hpp"
#include "plan_fixture.hpp"

namespace tessary {
namespace {

using fixture::DrawingBuilder;
using fixture::PlanSet;
using fixture::RuledTable;

// These two texts must match the detector's wording to the letter: some tests compare the whole
// reason, where parts are joined by "; ", and others search for one part inside it.
const char* const kTableReason = "read from the schedule's table; check the count";
const char* const kShapeReason =
    "counted where its mark is drawn inside a tag shape; check the count";

// Corners run in order round the centre, with a point at top and bottom and upright sides. The
// shape is 2 × half wide and 2.4 × half high: hexagon(510, 503, 16) spans 494 to 526 across and
// 483.8 to 522.2 up.
std::vector<std::pair<double, double>> hexagon(double x, double y, double half) {
    return {{x - half, y - 0.6 * half}, {x, y - 1.2 * half}, {x + half, y - 0.6 * half},
            {x + half, y + 0.6 * half}, {x, y + 1.2 * half}, {x - half, y + 0.6 * half}};
}

// The pointers lead into found.conflicts, so the DetectedItems must outlive the result; keep it in
// a named variable, as the tests here do, and don't pass a temporary.
std::vector<const Conflict*> conflictsOfKind(const DetectedItems& found, const std::string& kind) {
    std::vector<const Conflict*> out;
    for (const Conflict& c : found.conflicts)
        if (c.kind == kind) out.push_back(&c);
    return out;
}

// Matches a whole note, not a part of one, so the sheet numbers and counts inside the wording are
// tested too.
bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The mark AW1 written once on a floor plan (its box centred near 510, 503), a window
// schedule listing it twice; the shape drawn around it varies.
TEST(ShapedTags, AMarkNoTagRuleKnowsCountsInsideAClosedShape) {
    struct Case {
        const char* name;
        std::function<void(DrawingBuilder&)> draw;
        bool counted;
    };
    // Being closed is not enough. The box, 34 by 22 units, makes the mark count, while the room,
    // 700 by 700, also surrounds the mark and must not. The circle comes as four points 16 units
    // from its centre.
    const Case cases[] = {
        {"a hexagon", [](DrawingBuilder& d) { d.outline(hexagon(510, 503, 16)); }, true},
        {"a hexagon narrower than its mark",
         [](DrawingBuilder& d) { d.outline(hexagon(510, 503, 11)); }, true},
        {"a circle as its curves' ends give it",
         [](DrawingBuilder& d) { d.outline({{526, 503}, {510, 519}, {494, 503}, {510, 487}}); },
         true},
        {"a box", [](DrawingBuilder& d) { d.box(490, 492, 524, 514); }, true},
        {"no shape", [](DrawingBuilder&) {}, false},
        {"a hexagon beside the mark", [](DrawingBuilder& d) { d.outline(hexagon(560, 503, 16)); },
         false},
        {"a room around it", [](DrawingBuilder& d) { d.box(200, 200, 900, 900); }, false},
        {"a hexagon with a side through the mark",
         [](DrawingBuilder& d) {
             // The extra stroke runs from 495 to 525 at the height of the centre, just inside the
             // hexagon's sides at 494 and 526. It crosses the mark without opening the outline, so
             // the mark must still count.
             d.outline(hexagon(510, 503, 16)).line(495, 503, 525, 503);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanSet set;
        // Pages are numbered from 0 in the order they are added, so the schedule is page 0 and the
        // plan is page 1, the number given to the drawing below.
        fixture::schedule(set.add("A6.1", "WINDOW SCHEDULE"), "WINDOW SCHEDULE",
                          {{"AW1", "3'-0\" x 4'-0\"", "CASEMENT", "2"}});
        set.add("A1.1", "FLOOR PLAN").line("AW1", 500, 500, 8);
        DrawingBuilder drawing(1);
        c.draw(drawing);
        DetectedItems found = set.detect({{1, drawing.build()}});
        const Item* item = fixture::itemWithKey(found, "AW1");
        // An assertion rather than an expectation, because the lines below dereference the item.
        ASSERT_NE(item, nullptr);
        // Counted, it is what its schedule lists; unplaced, the rules know no kind for it.
        EXPECT_EQ(item->category, c.counted ? "window" : "opening");
        // Counted, the quantity is the single mark on the plan even though the schedule says 2;
        // uncounted, the schedule's 2 stands.
        EXPECT_EQ(item->quantity, c.counted ? 1 : 2);
        EXPECT_EQ(item->locs[0].sheet, c.counted ? "A1.1" : "A6.1");
        EXPECT_EQ(item->reason.find(kShapeReason) != std::string::npos, c.counted);
        // A mark counted in its shape has been placed, so the never-placed conflict appears
        // exactly in the cases that don't count.
        EXPECT_EQ(conflictsOfKind(found, "not-on-plans").size(), c.counted ? 0u : 1u);
    }
}

// Both marks sit in hexagons of the size that made AW1 count above, so the shape can't be what
// makes the difference here; the form of the mark is.
TEST(ShapedTags, BareNumbersAndMarksTheRulesKnowAreLeftToTheRules) {
    PlanSet set;
    fixture::schedule(set.add("A6.1", "DOOR SCHEDULE"), "DOOR SCHEDULE",
                      {{"101A", "3'-0\" x 7'-0\"", "A", "1"}, {"D-2", "3'-0\" x 7'-0\"", "A", "1"}});
    set.add("A1.1", "FLOOR PLAN").line("101A", 500, 500, 8).line("D-2", 800, 500, 8);
    DrawingBuilder drawing(1);
    drawing.outline(hexagon(510, 503, 16)).outline(hexagon(808, 503, 16));
    DetectedItems found = set.detect({{1, drawing.build()}});
    // 101A stays unplaced; D-2 is the door rule's, counted as the rules count it.
    EXPECT_EQ(fixture::itemWithKey(found, "101A")->locs[0].sheet, "A6.1");
    const Item* door = fixture::itemWithKey(found, "D-2");
    EXPECT_EQ(door->locs[0].sheet, "A1.1");
    // The plan sheet alone would not show which path counted D-2; the missing shape reason does.
    EXPECT_EQ(door->reason.find(kShapeReason), std::string::npos);
}

// A window schedule ruled as a table on a sheet stored turned, whose text lines the schedule
// rules do not read, and a floor plan tagging some of its marks in hexagons.
PlanSet turnedScheduleSet(const std::vector<std::string>& taggedMarks, PageDrawings& drawings) {
    // Fills drawings[0] with the table and drawings[1] with the tag shapes, matching the order in
    // which the pages are added. The schedule's counts add up to 3 + 2 + 4 = 9 windows, a total
    // the counting notes below rely on.
    PlanSet set;
    auto& schedulePage = set.add("A-601", "WINDOW SCHEDULE", true);
    DrawingBuilder table(0);
    RuledTable t;
    t.title = "WINDOW SCHEDULE";
    // One more edge than there are columns: six edges bound the five columns, the first from 300
    // to 380.
    t.edges = {300, 380, 470, 560, 620, 820};
    t.header = {"TYPE\nMARK", "WIDTH", "HEIGHT", "COUNT", "REMARKS"};
    // The second mark is wrapped inside its cell. Its two lines must be joined without a space,
    // since the tests look it up as TW2072.
    t.rows = {{"AW1", "2'-4\"", "4'-0\"", "3", "CASEMENT"},
              {"TW207\n2", "2'-1\"", "7'-5\"", "2", "DOUBLE HUNG"},
              {"CX15", "2'-8\"", "5'-0\"", "4", "FIXED"}};
    t.turned = true;
    fixture::drawTable(schedulePage, table, t);
    drawings[0] = table.build();
    auto& plan = set.add("A-101", "FIRST FLOOR PLAN");
    DrawingBuilder shapes(1);
    double x = 300;
    for (const std::string& mark : taggedMarks) {
        // At size 8 a letter is 4.4 wide, so the centre lies 2.2 per letter to the right of x.
        // TW2072 is 26.4 wide and centred at x + 13.2, which just fits a hexagon 28 wide.
        plan.line(mark, x, 500, 8);
        // Centred on the mark, as tags are drawn (the fixture's letters are 0.55 sizes wide).
        shapes.outline(hexagon(x + 2.2 * static_cast<double>(mark.size()), 503, 14));
        // Steps of 100 keep the 28-wide hexagons well apart, so no mark falls inside its
        // neighbour's shape.
        x += 100;
    }
    drawings[1] = shapes.build();
    return set;
}

// The tags give one mark of each outcome: AW1 placed 3 times against 3 scheduled, TW2072 once
// against 2, and CX15 not at all against 4.
TEST(SchedulesAsDrawn, RowsOfATurnedTableBecomeItemsAsTheirRowsWouldMakeThem) {
    PageDrawings drawings;
    PlanSet set = turnedScheduleSet({"AW1", "AW1", "AW1", "TW2072"}, drawings);
    DetectedItems found = set.detect(drawings);

    const Item* aw1 = fixture::itemWithKey(found, "AW1");
    ASSERT_NE(aw1, nullptr);
    EXPECT_EQ(aw1->quantity, 3);
    EXPECT_EQ(aw1->category, "window");
    EXPECT_EQ(aw1->dimensions, "2'-4\" x 4'-0\"");
    EXPECT_EQ(aw1->status, "VERIFY");
    // Whole-text comparison: with plan and schedule agreeing on 3, no mismatch text may come
    // before the two reading reasons.
    EXPECT_EQ(aw1->reason, std::string(kTableReason) + "; " + kShapeReason);
    // Placed once where the schedule counts two: the rules' own conflict.
    const Item* tw = fixture::itemWithKey(found, "TW2072");
    EXPECT_EQ(tw->reason, std::string("schedule says 2, plans show 1; ") + kTableReason + "; " +
                              kShapeReason);
    // CX15 must not add a second one here; a mark with no tag at all is reported as not-on-plans
    // instead.
    ASSERT_EQ(conflictsOfKind(found, "schedule-vs-plan").size(), 1u);
    // Never tagged: its count column's quantity, and the "never placed" conflict.
    const Item* cx = fixture::itemWithKey(found, "CX15");
    EXPECT_EQ(cx->quantity, 4);
    EXPECT_TRUE(cx->quantityKnown);
    EXPECT_EQ(cx->reason, std::string("in the schedule but not found on any plan sheet; ") +
                              kTableReason);
    auto unplaced = conflictsOfKind(found, "not-on-plans");
    ASSERT_EQ(unplaced.size(), 1u);
    EXPECT_EQ(unplaced[0]->values[0].display, "CX15 in WINDOW SCHEDULE");

    EXPECT_TRUE(has(found.notes, "The window schedule on A-601 was read from its ruled table: 3 "
                                 "rows (its text lines gave none)."));
    // A schedule read from its ruled table counts as found, so the note about having none must
    // stay away.
    EXPECT_FALSE(has(found.notes, "No window, door or structure schedule was found in this set; "
                                  "plan-view counts stand alone."));
}

// This table has no count column, so quantities come from counting rows: CX15 stands on the rows
// for rooms 101 and 102, which makes 2. Room 102 appears twice as well, but with different marks,
// so the rows can't be merged by room.
TEST(SchedulesAsDrawn, ATableRepeatingItsMarksListsOneItemARow) {
    PlanSet set;
    auto& page = set.add("A-800", "WINDOW SCHEDULE");
    DrawingBuilder table(0);
    RuledTable t;
    t.title = "WINDOW SCHEDULE";
    t.edges = {300, 360, 440, 520, 600};
    t.header = {"ROOM NO.", "TYPE MARK", "WIDTH", "HEIGHT"};
    t.rows = {{"101", "CX15", "2'-8\"", "5'-0\""},
              {"102", "CX15", "2'-8\"", "5'-0\""},
              {"102", "AW1", "2'-4\"", "4'-0\""}};
    fixture::drawTable(page, table, t);
    // The plan is left blank, so the quantities below can come from nothing but the table.
    set.add("A-101", "FIRST FLOOR PLAN");
    DetectedItems found = set.detect({{0, table.build()}});
    const Item* cx = fixture::itemWithKey(found, "CX15");
    ASSERT_NE(cx, nullptr);
    EXPECT_EQ(cx->quantity, 2);
    EXPECT_TRUE(cx->quantityKnown);
    EXPECT_NE(cx->reason.find("the schedule lists it on 2 rows"), std::string::npos);
    // Every row stands in a room, so a mark on one row is one window too.
    EXPECT_EQ(fixture::itemWithKey(found, "AW1")->quantity, 1);
    EXPECT_TRUE(fixture::itemWithKey(found, "AW1")->quantityKnown);
}

TEST(SchedulesAsDrawn, RoomNumbersTakenForMarksGiveWayToTheTablesMarkColumn) {
    PlanSet set;
    auto& page = set.add("A-800", "DOOR SCHEDULE");
    // The text lines give a ROOM caption over NO., which the schedule rules take for marks.
    page.line("DOOR SCHEDULE", 300, 1410, 12).line("ROOM", 304, 1391, 8);
    DrawingBuilder table(0);
    RuledTable t;
    // The title is left out of the table because it is already written as a text line at 1410,
    // above the table's top at 1395. The ROOM caption at 1391 falls in the first column, 300 to
    // 360, where the table's own header says NO.
    t.edges = {300, 360, 440, 540, 640};
    t.top = 1395;
    // TYPE MARK and TYPE are separate columns. The marks must come from the former, not from the
    // one holding INSWING and OUTSWING.
    t.header = {"NO.", "TYPE MARK", "SIZE", "TYPE"};
    t.rows = {{"201", "FWH3180", "3'-0\" x 8'-0\"", "INSWING"},
              {"100", "FWO5480", "5'-4\" x 8'-0\"", "OUTSWING"}};
    fixture::drawTable(page, table, t);
    set.add("A-201", "ELEVATIONS").line("FWH3180", 500, 500, 8);
    DrawingBuilder shapes(1);
    // A door tag: a hexagon stretched to its long mark.
    shapes.outline({{496, 503}, {502, 514}, {529, 514}, {535, 503}, {529, 492}, {502, 492}});
    DetectedItems found = set.detect({{0, table.build()}, {1, shapes.build()}});

    // The room number must not survive as an item of its own once the mark column has replaced it.
    EXPECT_EQ(fixture::itemWithKey(found, "201"), nullptr);
    EXPECT_EQ(fixture::itemWithKey(found, "FWH3180")->category, "door");
    EXPECT_EQ(fixture::itemWithKey(found, "FWH3180")->locs[0].sheet, "A-201");
    EXPECT_TRUE(has(found.notes, "The door schedule on A-800 was read from its ruled table by its "
                                 "TYPE MARK column: 2 rows (its text lines gave 2 keyed by room "
                                 "number)."));
    // FWH3180 is tagged on the elevations and FWO5480 nowhere, so one conflict remains and no room
    // number raises another.
    auto unplaced = conflictsOfKind(found, "not-on-plans");
    ASSERT_EQ(unplaced.size(), 1u);
    EXPECT_EQ(unplaced[0]->subject, "FWO5480");
}

TEST(SchedulesAsDrawn, AScheduleKeyedByRoomRaisesNoNeverPlacedConflict) {
    PlanSet set;
    auto& schedule = set.add("A-602", "WINDOW SCHEDULE");
    // This caption marks the row keys as rooms; without it, 101 and 102 could pass for window
    // marks.
    schedule.line("ROOM", 100, 1490, 8);
    fixture::schedule(schedule, "WINDOW SCHEDULE",
                      {{"101", "3'-0\" x 4'-0\"", "CASEMENT", "2"},
                       {"102", "2'-6\" x 4'-0\"", "CASEMENT", ""}});
    // Both room numbers really do stand on the plan, yet they must not be taken for window tags:
    // the reason below still says the rows were not matched.
    set.add("A-102", "SECOND FLOOR PLAN").line("101", 500, 500).line("102", 900, 500);
    DetectedItems found = set.detect();
    EXPECT_TRUE(conflictsOfKind(found, "not-on-plans").empty());
    EXPECT_TRUE(has(found.notes, "The window schedule is keyed by room; its rows were not matched "
                                 "to tags."));
    const Item* room = fixture::itemWithKey(found, "102");
    ASSERT_NE(room, nullptr);
    // Row 102 has an empty count cell, hence the assumed 1. The text about rooms comes first.
    EXPECT_EQ(room->reason, "the schedule is keyed by room; its rows were not matched to tags; "
                            "schedule gives no quantity — 1 assumed");
}

TEST(CountingNotes, SayWhatTheDrawingsLeaveUncounted) {
    struct Case {
        const char* name;
        std::vector<std::string> tagged;
        std::vector<std::string> notes;  // the counting notes, in order
    };
    // All cases share the 9 scheduled windows. No tags, or 2 of 9, bring a note, the latter
    // leaving 7 to count by hand; 7 of 9 (3 + 2 + 2) is near enough to stay silent, although CX15
    // is still two short.
    const Case cases[] = {
        {"no tag at all",
         {},
         {"The plans carry no tags Tessary recognises; 9 scheduled windows were not counted on "
          "the drawings — count them by hand."}},
        {"far fewer tags than the schedule lists",
         {"AW1", "TW2072"},
         {"The window schedule on A-601 lists 9 windows; 2 were counted on the drawings — count "
          "the other 7 by hand."}},
        {"nearly all of them", {"AW1", "AW1", "AW1", "TW2072", "TW2072", "CX15", "CX15"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageDrawings drawings;
        PlanSet set = turnedScheduleSet(c.tagged, drawings);
        DetectedItems found = set.detect(drawings);
        // Skips the first note, which reports that the schedule was read from its ruled table.
        // This needs at least one note to be there, so a change in the order of notes must be
        // carried over here.
        std::vector<std::string> counting(found.notes.begin() + 1, found.notes.end());
        EXPECT_EQ(counting, c.notes);
        // The misses hold the counting notes alone, without the note about the table.
        EXPECT_EQ(found.misses, c.notes);
    }

    // With no schedule there is no total to compare with, so the note weighs tags against sheets
    // instead: one tag, D2, on three sheets.
    PlanSet detailsOnly;
    detailsOnly.add("A6.1", "DETAILS").line("D2", 500, 500);
    detailsOnly.add("A6.2", "DETAILS");
    detailsOnly.add("A6.3", "DETAILS");
    EXPECT_EQ(detailsOnly.detect().misses,
              std::vector<std::string>{"Tessary recognised only 1 tag on 3 drawing sheets; what "
                                       "the plans show without a tag was not counted — count it "
                                       "by hand."});
}

TEST(PagesToDraw, OnlyPagesWhoseTextLeavesATableOrATagUnread) {
    struct Case {
        const char* name;
        std::function<void(PlanSet&)> build;
        // Expected page numbers, counted from 0 in the order build adds the pages.
        std::vector<int> pages;
    };
    const Case cases[] = {
        {"a schedule its text lines read whole, tagged by the rules",
         [](PlanSet& s) {
             fixture::schedule(s.add("A6.1", "SCHEDULES"), "WINDOW SCHEDULE",
                               {{"W-1", "3'-0\" x 4'-0\"", "SH", "2"}});
             s.add("A1.1", "FLOOR PLAN").line("W-1", 500, 500);
         },
         {}},
        {"a schedule title the text lines read no row under",
         [](PlanSet& s) {
             // The plan goes in first, so the unread schedule is page 1 and the expected number
             // can't be met by always answering 0.
             s.add("A1.1", "FLOOR PLAN");
             s.add("A6.1", "SCHEDULES").line("WINDOW SCHEDULE", 100, 1500, 12);
         },
         {1}},
        {"a schedule on a turned sheet",
         [](PlanSet& s) { s.add("A6.1", "SCHEDULES", true).line("DOOR SCHEDULE", 300, 300, 12, 90); },
         {0}},
        {"marks the rules do not know, shown on a plan",
         [](PlanSet& s) {
             // Page 0 is left out because its rows were read from text, and page 2 because 101A is
             // not a mark of the schedule. AW1 is listed but unknown to the tag rules, so page 1
             // is worth drawing.
             fixture::schedule(s.add("A6.1", "SCHEDULES"), "WINDOW SCHEDULE",
                               {{"AW1", "3'-0\" x 4'-0\"", "SH", "2"}});
             s.add("A1.1", "FLOOR PLAN").line("AW1", 500, 500);
             s.add("A1.2", "SECOND FLOOR PLAN").line("101A", 500, 500);
         },
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanSet set;
        c.build(set);
        EXPECT_EQ(pagesToDraw(set.pages(), {}), c.pages);
    }

    // The plan pages a drawn schedule's marks stand on come in the next round.
    PageDrawings drawings;
    PlanSet set = turnedScheduleSet({"AW1"}, drawings);
    // The second argument holds the drawings already read. With none, AW1 is not yet known as a
    // mark, so only the schedule page is asked for; with page 0 supplied, its marks lead to page
    // 1.
    EXPECT_EQ(pagesToDraw(set.pages(), {}), std::vector<int>{0});
    EXPECT_EQ(pagesToDraw(set.pages(), {{0, drawings.at(0)}}), std::vector<int>{1});
    // With both drawings supplied nothing more is asked for, so a caller repeating the rounds
    // comes to an end.
    EXPECT_TRUE(pagesToDraw(set.pages(), drawings).empty());
}

} // namespace
} // namespace tessary
