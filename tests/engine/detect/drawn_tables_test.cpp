// Schedules read from their ruled tables: header cells and rows of several lines, a mark
// wrapped onto a second line, a count column, a sheet stored turned, and where a table starts
// and ends.
#include <gtest/gtest.h>

#include "detect/drawn_tables.hpp"
#include "plan_fixture.hpp"

namespace tessary {
namespace {

using fixture::DrawingBuilder;
using fixture::PageBuilder;
using fixture::RuledTable;

// The fixture's table is drawn first, then `more` adds its own text and rules in stored page
// coordinates, which are not turned. Both builders stand for page 0, so words and rules belong to
// the same page.
std::vector<DrawnTable> read(const RuledTable& table,
                             const std::function<void(PageBuilder&, DrawingBuilder&)>& more = {}) {
    PageBuilder page = table.turned ? PageBuilder(0, 1728, 2592, 90) : PageBuilder(0);
    DrawingBuilder drawing(0);
    fixture::drawTable(page, drawing, table);
    if (more) more(page, drawing);
    return readDrawnTables(page.build(), drawing.build());
}

// The grid hangs from y 1400 in bands of 26: the title down to 1374, the header to 1348, a gap to
// 1338, then rows ending at 1312, 1286 and 1260. A test that puts things under the table relies on
// that last figure.
RuledTable windowSchedule() {
    RuledTable t;
    t.title = "WINDOW SCHEDULE";
    t.edges = {300, 380, 470, 560, 620, 820};
    t.header = {"TYPE\nMARK", "WIDTH", "HEIGHT", "COUNT", "REMARKS"};
    // Wrapped cells join in two ways when read: REMARKS gets a space between its lines, while the
    // mark TW207 over 2 becomes TW2072 with none.
    t.rows = {{"AW1", "2'-4\"", "4'-0\"", "3", "CASEMENT,\nEGRESS"},
              {"TW207\n2", "2'-1\"", "7'-5\"", "2", "DOUBLE HUNG"},
              {"CX15", "2'-8\"", "5'-0\"", "4", "FIXED"}};
    // The gap has no column rules, so the verticals break for 10 units under the header and the
    // reading must still carry on to the rows.
    t.gapUnderHeader = true;
    return t;
}

std::vector<std::string> keys(const DrawnTable& table) {
    std::vector<std::string> out;
    for (const DrawnTableRow& row : table.rows) out.push_back(row.key);
    return out;
}

TEST(DrawnTables, ReadAsDisplayedLevelOrTurned) {
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "level");
        RuledTable table = windowSchedule();
        table.turned = turned;
        auto tables = read(table);
        ASSERT_EQ(tables.size(), 1u);
        const DrawnTable& t = tables[0];
        EXPECT_EQ(t.title, "WINDOW SCHEDULE");
        EXPECT_EQ(t.keyHeader, "TYPE MARK");
        EXPECT_FALSE(t.keyedByRoom);
        EXPECT_TRUE(t.countColumn);
        EXPECT_EQ(keys(t), (std::vector<std::string>{"AW1", "TW2072", "CX15"}));
        EXPECT_EQ(t.rows[0].cells.at("remarks"), "CASEMENT, EGRESS");
        EXPECT_EQ(t.rows[0].cells.at("width"), "2'-4\"");
        // The column printed as COUNT is looked up as qty, while WIDTH and REMARKS keep their own
        // names in lower case.
        EXPECT_EQ(t.rows[1].cells.at("qty"), "2");
        EXPECT_EQ(t.rows[0].text, "AW1  2'-4\"  4'-0\"  3  CASEMENT, EGRESS");
        // The area and row boxes are on the page as stored.
        const double wide = t.area.x1 - t.area.x0, high = t.area.y1 - t.area.y0;
        // Level, the whole grid is 520 wide and 140 high; turned, x and y change places on the
        // stored page, so the area must come out taller than wide.
        EXPECT_EQ(turned, high > wide) << wide << " x " << high;
    }
}

TEST(DrawnTables, ATableIsReadOnlyUnderAScheduleTitleOrAScheduleHeader) {
    struct Case {
        const char* name;
        std::string title;
        std::vector<std::string> header;
        std::vector<std::string> row;
        std::size_t tables;
        bool keyedByRoom;
    };
    // MARK beside SIZE and TYPE is enough without a title, ROOM NO. beside the same two needs the
    // schedule title, and a title does not make up for a missing key column.
    const Case cases[] = {
        {"a door schedule keyed by mark", "DOOR SCHEDULE", {"MARK", "SIZE", "TYPE"},
         {"D1", "3'-0\" x 7'-0\"", "A"}, 1, false},
        {"no title, but sizes and types beside the marks", "", {"MARK", "SIZE", "TYPE"},
         {"D1", "3'-0\" x 7'-0\"", "A"}, 1, false},
        {"a window schedule keyed only by room", "WINDOW SCHEDULE", {"ROOM NO.", "SIZE", "TYPE"},
         {"101", "3'-0\" x 4'-0\"", "A"}, 1, true},
        {"a room-keyed table needs its title", "", {"ROOM NO.", "SIZE", "TYPE"},
         {"101", "3'-0\" x 4'-0\"", "A"}, 0, false},
        {"a revision table", "", {"NO.", "DESCRIPTION", "DATE"}, {"1", "PERMIT SET", "3/4/26"}, 0,
         false},
        {"a finish schedule is no item schedule", "ROOM FINISH SCHEDULE", {"MARK", "FLOOR", "BASE"},
         {"F1", "VCT", "RB"}, 0, false},
        {"no key column", "DOOR SCHEDULE", {"SIZE", "TYPE", "FRAME"}, {"3'-0\"", "A", "HM"}, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuledTable table;
        table.title = c.title;
        table.edges = {300, 380, 520, 640};
        table.header = c.header;
        table.rows = {c.row};
        auto tables = read(table);
        ASSERT_EQ(tables.size(), c.tables);
        if (c.tables == 0) continue;
        EXPECT_EQ(tables[0].keyedByRoom, c.keyedByRoom);
        EXPECT_EQ(keys(tables[0]), std::vector<std::string>{c.row[0]});
    }
}

TEST(DrawnTables, ATableEndsWhereItsColumnRulesStop) {
    auto tables = read(windowSchedule(), [](PageBuilder& page, DrawingBuilder& drawing) {
        // Under the table: a note, a row of text that lines up with its columns, and the
        // sheet's border further down; none of it is a row.
        page.line("ALL WINDOWS TO BE EGRESS RATED", 304, 1200, 8);
        // These start at 304 and 384, 4 units inside the first two column edges, exactly where the
        // fixture writes cell text.
        page.line("AW9", 304, 1150, 8).line("2'-0\"", 384, 1150, 8);
        drawing.line(300, 1140, 820, 1140).line(100, 100, 2400, 100);
    });
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(keys(tables[0]), (std::vector<std::string>{"AW1", "TW2072", "CX15"}));
    // The last row ends at 1260, so a lower edge above 1200 shows that the area takes in neither
    // the note nor anything below it.
    EXPECT_GT(tables[0].area.y0, 1200);
}

TEST(DrawnTables, RowsWithoutAMarkArePassedOver) {
    RuledTable table = windowSchedule();
    // Standing between AW1 and TW2072, this row must be skipped without ending the table; the one
    // added at the end has a filled key cell whose words are no mark.
    table.rows.insert(table.rows.begin() + 1, {"", "", "", "", "SEE NOTE 4"});
    table.rows.push_back({"TYPICAL OF ALL", "", "", "", ""});
    auto tables = read(table);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(keys(tables[0]), (std::vector<std::string>{"AW1", "TW2072", "CX15"}));
}

TEST(DrawnTables, TextWithoutRulesIsNoTable) {
    PageBuilder page(0);
    page.line("WINDOW SCHEDULE", 300, 1400, 12)
        .line("MARK", 300, 1380, 8)
        .line("SIZE", 400, 1380, 8)
        .line("TYPE", 500, 1380, 8)
        .line("W1", 300, 1365, 8);
    // The drawing has no segments, so the title and header words alone must not make a table.
    EXPECT_TRUE(readDrawnTables(page.build(), DrawingBuilder(0).build()).empty());
}

} // namespace
} // namespace tessary
