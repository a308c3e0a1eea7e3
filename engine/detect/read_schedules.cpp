// Schedules read off the sheets: title, region under it, header, columns and body rows.
#include "detect/schedules.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/numbers.hpp"
#include "common/pages_in_parallel.hpp"
#include "common/text.hpp"
#include "detect/schedule_tables.hpp"
#include "detect/tag_rules.hpp"

namespace tessary {

namespace {

// A title must be shorter than this, in code points.
constexpr std::size_t kMaxTitleLength = 60;
// The region below a title, in page units: 1100 down, and from 60 left to 1400 right of the
// title's left edge.
constexpr double kRegionDepth = 1100, kRegionLeft = 60, kRegionRight = 1400;
constexpr double kRowTolerance = 0.45;
// The header must be among the first five rows of the region and have at least three cells.
constexpr std::size_t kHeaderWithinRows = 5, kHeaderMinCells = 3;
// Measured in text sizes from the last accepted row, not from the row just above.
constexpr double kMaxRowGap = 6;
constexpr int kSkippedRowsEndTable = 3;
constexpr double kCaptionReach = 3;  // a caption over a header cell, in text sizes

using Row = std::vector<const TextLine*>;

// Tests the angle in the page's own space, rounded, so a tilt of 0.3 degrees still counts as
// horizontal.
bool isHorizontal(const TextLine& line) {
    return roundHalfUp(line.angle) == 0;
}

double centreX(const TextLine& line) {
    return (line.x0 + line.x1) / 2;
}

// The horizontal lines under a title, in page line order.
std::vector<const TextLine*> regionUnder(const PageModel& page, const LinesByOriginY& linesByOriginY,
                                         const TextLine& title) {
    auto underTitle = [&](int i) {
        const TextLine& line = page.lines[static_cast<std::size_t>(i)];
        // y grows upwards, so a line under the title has a positive drop. The title's own drop is
        // 0, which leaves it out.
        double drop = title.y - line.y;
        return isHorizontal(line) && drop > 0 && drop < kRegionDepth &&
               line.x0 > title.x0 - kRegionLeft && line.x0 < title.x0 + kRegionRight;
    };
    std::vector<const TextLine*> region;
    for (int i : linesByOriginY(title.y - kRegionDepth, title.y, underTitle))
        region.push_back(&page.lines[static_cast<std::size_t>(i)]);
    return region;
}

// Sorts from top to bottom, then compares each line with the first of the current row, not the
// latest, so a row cannot creep down the page. With text of size 10 the tolerance is 4.5: of lines
// at y 500, 497 and 494, the second joins the first and the third starts a new row.
std::vector<Row> groupRows(std::vector<const TextLine*> region) {
    std::stable_sort(region.begin(), region.end(),
                     [](const TextLine* a, const TextLine* b) { return a->y > b->y; });
    std::vector<Row> rows;
    for (const TextLine* line : region) {
        if (!rows.empty() &&
            std::fabs(line->y - rows.back().front()->y) < kRowTolerance * line->size)
            rows.back().push_back(line);
        else
            rows.push_back({line});
    }
    // Left-to-right order matters later: rowLocation takes the row's sides from its first and last
    // lines.
    for (Row& row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const TextLine* a, const TextLine* b) { return a->x < b->x; });
    return rows;
}

struct Column {
    std::string name;
    // The x of the header cell's centre.
    double position;
};

// Puts each line in the column whose header centre is nearest, however far off: with centres at
// 100 and 200, a line centred at 160 goes to the second. A tie goes to the earlier column. Lines
// landing under the same column name are joined with a space. columns must not be empty.
std::map<std::string, std::string> cellsOf(const Row& row, const std::vector<Column>& columns) {
    std::map<std::string, std::string> cells;
    for (const TextLine* line : row) {
        double cx = centreX(*line);
        std::size_t best = 0;
        for (std::size_t c = 1; c < columns.size(); ++c)
            if (std::fabs(columns[c].position - cx) < std::fabs(columns[best].position - cx))
                best = c;
        std::string& cell = cells[columns[best].name];
        if (!cell.empty()) cell += ' ';
        cell += trim(line->text);
    }
    return cells;
}

// The row must not be empty. Heights vary between cells, so top and bottom are taken over all
// lines.
Location rowLocation(const PageModel& page, const Sheet& sheet, const Row& row) {
    double y0 = row.front()->y0, y1 = row.front()->y1;
    std::string text;
    for (const TextLine* line : row) {
        y0 = std::min(y0, line->y0);
        y1 = std::max(y1, line->y1);
        if (!text.empty()) text += "  ";
        text += line->text;
    }
    return makeLocation(page, &sheet, row.front()->x0, y0, row.back()->x1, y1, text);
}

// A caption stacked over the mark column's header names a room ("ROOM" over "NO."): the
// marks are room numbers.
bool markUnderRoomCaption(std::vector<Row>::const_iterator first,
                          std::vector<Row>::const_iterator header, const TextLine& mark) {
    // Looks only at rows above the header. A caption counts when it overlaps the mark cell
    // sideways and is less than three text sizes higher, so under 30 units for size 10.
    for (auto row = first; row != header; ++row)
        for (const TextLine* line : *row)
            if (line->y > mark.y && line->y - mark.y < kCaptionReach * mark.size &&
                line->x1 > mark.x0 && line->x0 < mark.x1 && namesRoom(line->text))
                return true;
    return false;
}

// Reads one title's table in order: region, rows, header, columns, then body. Without a usable
// header the result carries the title alone, with no rows.
TextTable readTable(const PageModel& page, const Sheet& sheet,
                    const LinesByOriginY& linesByOriginY, const TextLine& title) {
    TextTable table;
    table.title = &title;
    std::vector<Row> rows = groupRows(regionUnder(page, linesByOriginY, title));
    auto header = std::find_if(rows.begin(), rows.end(), [](const Row& row) {
        return row.size() >= kHeaderMinCells &&
               std::any_of(row.begin(), row.end(),
                           [](const TextLine* l) { return isMarkHeader(l->text); });
    });
    if (header == rows.end() ||
        static_cast<std::size_t>(header - rows.begin()) >= kHeaderWithinRows)
        return table;
    std::vector<Column> columns;
    for (const TextLine* cell : *header) {
        columns.push_back({scheduleColumnName(cell->text), centreX(*cell)});
        // Once one mark column is found under a room caption, the whole table stays keyed by room.
        if (columns.back().name == "mark" && !table.keyedByRoom)
            table.keyedByRoom = markUnderRoomCaption(rows.begin(), header, *cell);
    }
    table.header = *header;

    // Moves only when a row is accepted, so skipped rows use up the permitted gap: at size 10, a
    // row more than 60 units below the last accepted one ends the table.
    double lastY = header->front()->y;
    int skipped = 0;
    for (auto it = header + 1; it != rows.end(); ++it) {
        const TextLine& first = *it->front();
        if (lastY - first.y > kMaxRowGap * first.size) break;
        std::map<std::string, std::string> cells = cellsOf(*it, columns);
        auto mark = cells.find("mark");
        if (mark == cells.end() || !isScheduleRowMark(mark->second)) {
            // The third unmarked row in succession ends the table; fewer are passed over, and an
            // accepted row restarts the count.
            if (++skipped == kSkippedRowsEndTable) break;
            continue;
        }
        // Added only once another marked row follows, so unmarked rows after the last one are not
        // counted.
        table.skippedBetween += skipped;
        skipped = 0;
        lastY = first.y;
        ScheduleRow row;
        // mark points into cells, so it is read before cells is moved into the row.
        row.mark = normalizeMark(mark->second);
        row.cells = std::move(cells);
        row.schedule = trim(title.text);
        row.sheet = sheet.label;
        row.loc = rowLocation(page, sheet, *it);
        row.keyedByRoom = table.keyedByRoom;
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace

// Each horizontal line that reads as a schedule title gives a table, including one for which no
// rows were found.
std::vector<TextTable> readTextTables(const PageModel& page, const Sheet& sheet,
                                      const LinesByOriginY& linesByOriginY) {
    std::vector<TextTable> tables;
    for (const TextLine& line : page.lines)
        if (isHorizontal(line) && codePointLength(line.text) < kMaxTitleLength &&
            isScheduleTitle(line.text))
            tables.push_back(readTable(page, sheet, linesByOriginY, line));
    return tables;
}

// Keeps only the rows of each page's tables; they are moved out because the tables are dropped
// straight after.
std::vector<ScheduleRow> readSchedules(const DetectionContext& context) {
    return collectByPage<ScheduleRow>(
        context.pages().size(), [&](std::size_t p, std::vector<ScheduleRow>& out) {
            auto linesByOriginY = [&](double lo, double hi, const std::function<bool(int)>& keep) {
                return context.linesWithOriginY(p, lo, hi, keep);
            };
            for (TextTable& table : readTextTables(context.pages()[p], context.sheetAt(p), linesByOriginY))
                std::move(table.rows.begin(), table.rows.end(), std::back_inserter(out));
        });
}

// Builds a context for this one call and hands it to the overload above.
std::vector<ScheduleRow> readSchedules(const std::vector<PageModel>& pages,
                                       const std::vector<Sheet>& sheets) {
    return readSchedules(DetectionContext(pages, sheets));
}

} // namespace tessary
