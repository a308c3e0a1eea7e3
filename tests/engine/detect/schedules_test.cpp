/*
 * Checks how rows are read from schedules that are plain text in columns, with no ruled lines
 * involved. Most tests lay out a page with the fixture's schedule helper, sometimes add lines by
 * hand, and pass it through read, which pairs the page with a single sheet record. The rows that
 * come back are judged by their marks, cells and location. The last two tests skip the page and
 * fill a row's cells directly, to check how a quantity and a size are taken from them.
 */
#include <gtest/gtest.h>

#include "detect/schedules.hpp"
#include "plan_fixture.hpp"

namespace tessary {
namespace {

using fixture::PageBuilder;
using fixture::schedule;

// These repeat the figures inside the fixture's schedule helper when it has no fillers. Lines
// added by hand land in the first body row, y 1470, only while both agree.
constexpr double kHeaderY = 1480, kRowStep = 10, kCell = 8;

std::vector<ScheduleRow> read(const PageModel& page) {
    return readSchedules({page}, {fixture::sheet(page.page, "A6.1", "WINDOW SCHEDULE")});
}

TEST(ReadSchedules, ReadsRowsByColumn) {
    PageBuilder page(0);
    schedule(page, "WINDOW SCHEDULE",
             {{"W-1", "3'-0\" x 5'-0\"", "SH", "4"}, {"w-2", "", "CASEMENT", "2 (PR)"}});
    auto rows = read(page.build());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mark, "W-1");
    EXPECT_EQ(scheduleCell(rows[0], "size"), "3'-0\" x 5'-0\"");
    EXPECT_EQ(scheduleCell(rows[0], "type"), "SH");
    EXPECT_EQ(scheduleQuantity(rows[0]), 4);
    EXPECT_EQ(rows[0].schedule, "WINDOW SCHEDULE");
    EXPECT_EQ(rows[0].sheet, "A6.1");
    EXPECT_EQ(rows[0].loc.text, "W-1  3'-0\" x 5'-0\"  SH  4");
    EXPECT_DOUBLE_EQ(rows[0].loc.x0, 100);
    EXPECT_EQ(rows[1].mark, "W-2"); // upper case
    EXPECT_EQ(scheduleCell(rows[1], "size"), "");
    EXPECT_EQ(scheduleQuantity(rows[1]), 2);
}

TEST(ReadSchedules, HeaderMustBeAmongTheFirstFiveRows) {
    for (int fillers : {4, 5}) {
        PageBuilder page(0);
        // Fillers push the header down: with 4 it is the fifth row under the title, at y 1440, and
        // is still found; with 5 it is the sixth and the table is not read.
        schedule(page, "WINDOW SCHEDULE", {{"W-1", "36x48", "SH", "1"}}, 100, fillers);
        EXPECT_EQ(read(page.build()).size(), fillers < 5 ? 1u : 0u) << fillers << " rows above";
    }
}

// Each page breaks one condition only: the first has a MARK column but two header cells, the
// second has three header cells but ITEM in place of MARK.
TEST(ReadSchedules, HeaderNeedsThreeCellsAndAMarkColumn) {
    PageBuilder twoCells(0);
    twoCells.line("DOOR SCHEDULE", 100, 1500, 12)
        .line("MARK", 100, 1480, 8)
        .line("SIZE", 200, 1480, 8)
        .line("D-1", 100, 1465, 8)
        .line("36x84", 200, 1465, 8);
    EXPECT_TRUE(read(twoCells.build()).empty());

    PageBuilder noMark(0);
    noMark.line("DOOR SCHEDULE", 100, 1500, 12)
        .line("ITEM", 100, 1480, 8)
        .line("SIZE", 200, 1480, 8)
        .line("TYPE", 300, 1480, 8)
        .line("D-1", 100, 1465, 8);
    EXPECT_TRUE(read(noMark.build()).empty());
}

TEST(ReadSchedules, LinesGoToTheNearestColumnCentre) {
    PageBuilder page(0);
    // Only the mark is written, which leaves the other columns of that row free for the lines
    // below.
    schedule(page, "WINDOW SCHEDULE", {{"W-1"}});
    // Starts under SIZE but its centre (x 262.2) is nearer TYPE's (308.8) than SIZE's (208.8).
    page.line("DOUBLE HUNG", 238, kHeaderY - kRowStep, kCell);
    // Two lines in one column are joined.
    page.line("2", 400, kHeaderY - kRowStep, kCell).line("(PR)", 415, kHeaderY - kRowStep, kCell);
    auto rows = read(page.build());
    ASSERT_EQ(rows.size(), 1u);
    // The centre of DOUBLE HUNG is 46.6 from TYPE's and 53.4 from SIZE's.
    EXPECT_EQ(scheduleCell(rows[0], "type"), "DOUBLE HUNG");
    EXPECT_EQ(scheduleCell(rows[0], "size"), "");
    EXPECT_EQ(scheduleCell(rows[0], "qty"), "2 (PR)");
}

TEST(ReadSchedules, SkippedRowsAndGapsEndTheTable) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> body;
        std::vector<std::string> marks;
    };
    // The skipped rows have text in the mark column, but none of it reads as a mark; the
    // three-letter CCC fails in the same way. The limit is three of them in succession, after
    // which even a good mark such as W-2 is not reached.
    const Case cases[] = {
        {"a row without a mark is skipped",
         {{"W-1"}, {"SEE NOTES", "36x48"}, {"W-2"}},
         {"W-1", "W-2"}},
        {"three skipped rows in a row end it",
         {{"W-1"}, {"NOTE A1 1"}, {"NOTE B2 2"}, {"NOTE C3 3"}, {"W-2"}},
         {"W-1"}},
        {"two skipped rows do not",
         {{"W-1"}, {"NOTE A1 1"}, {"NOTE B2 2"}, {"W-2"}},
         {"W-1", "W-2"}},
        {"a one- or two-letter mark is a mark", {{"A"}, {"BB"}, {"CCC"}}, {"A", "BB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageBuilder page(0);
        schedule(page, "WINDOW SCHEDULE", c.body);
        std::vector<std::string> marks;
        for (const ScheduleRow& row : read(page.build()))
            marks.push_back(row.mark);
        EXPECT_EQ(marks, c.marks);
    }

    // W-1 stands at y 1470 and W-2 at 1421, a drop of 49 where six times the text size is 48.
    PageBuilder gap(0);
    schedule(gap, "WINDOW SCHEDULE", {{"W-1"}});
    gap.line("W-2", 100, kHeaderY - kRowStep - 6 * kCell - 1, kCell); // more than 6 sizes down
    auto rows = read(gap.build());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mark, "W-1");
}

TEST(ReadSchedules, OnlyHorizontalTextUnderTheTitleIsRead) {
    PageBuilder rotated(0);
    rotated.line("WINDOW SCHEDULE", 100, 1500, 12, 90);
    // Both titles have the same words and origin and differ only in angle, so reading from each
    // would give W-1 twice.
    schedule(rotated, "WINDOW SCHEDULE", {{"W-1"}});
    auto rows = read(rotated.build());
    EXPECT_EQ(rows.size(), 1u) << "the horizontal title reads the table once";

    PageBuilder sideways(0);
    sideways.line("WINDOW SCHEDULE", 100, 1500, 12, 90)
        .line("MARK", 100, 1480, 8)
        .line("SIZE", 200, 1480, 8)
        .line("TYPE", 300, 1480, 8)
        .line("W-1", 100, 1465, 8);
    EXPECT_TRUE(read(sideways.build()).empty());

    // A table far to the right of the title is not part of its region.
    PageBuilder apart(0);
    // The title ends at x 199, about 1400 units short of the MARK column.
    apart.line("WINDOW SCHEDULE", 100, 1500, 12)
        .line("MARK", 1600, 1480, 8)
        .line("SIZE", 1700, 1480, 8)
        .line("TYPE", 1800, 1480, 8)
        .line("W-1", 1600, 1465, 8);
    EXPECT_TRUE(read(apart.build()).empty());
}

TEST(ScheduleQuantity, KeepsOnlyTheDigits) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"4", 4}, {"2 (PR)", 2}, {"1,200", 1200}, {"-", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [cell, expected] : cases) {
        ScheduleRow row;
        // An empty text leaves the qty cell out altogether, so that case covers a row without the
        // column. A dash is a cell without digits and gives no value either, not zero.
        if (*cell) row.cells["qty"] = cell;
        EXPECT_EQ(scheduleQuantity(row), expected) << cell;
    }
}

TEST(ScheduledSize, SizeCellElseWidthAndHeight) {
    ScheduleRow row;
    row.cells = {{"width", "3'-0\""}, {"height", "6'-8\""}};
    EXPECT_EQ(scheduledSize(row), "3'-0\" x 6'-8\"");
    // Width and height are still in the row, so this shows that the size cell wins over them.
    row.cells["size"] = "36x80";
    EXPECT_EQ(scheduledSize(row), "36x80");
    // The assignment replaces the whole map, size included; a width alone is returned without a
    // dangling " x ".
    row.cells = {{"width", "36"}};
    EXPECT_EQ(scheduledSize(row), "36");
}

} // namespace
} // namespace tessary
