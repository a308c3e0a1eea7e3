// Schedules read from their drawn tables, set beside the rows their text lines gave: a table
// replaces those rows when it reads more of them, or reads a mark where the text took a room
// number; each such change is a note.
#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include <fmt/format.h>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "detect/drawn_readings.hpp"
#include "detect/drawn_tables.hpp"
#include "detect/reading_frame.hpp"
#include "detect/tag_rules.hpp"

namespace tessary {

namespace {

// The test uses only the point loc.x, loc.y, not the extent of the row, so a row that straddles
// the border counts by that one point. Points on the border count as inside.
bool inside(const Box& area, const Location& loc) {
    return loc.x >= area.x0 && loc.x <= area.x1 && loc.y >= area.y0 && loc.y <= area.y1;
}

// An untitled table is called "schedule", so that the notes built from this name still read as
// sentences.
std::string nameOf(const DrawnTable& table) {
    return table.title.empty() ? "schedule" : toLower(squish(table.title));
}

// The table's rows, one per mark. A mark on several rows, or a room for every row, makes every
// row one item (a schedule of instances): the mark's quantity is its rows' count column
// summed, a row that states none counting once.
std::vector<ScheduleRow> rowsOf(const PageModel& page, const Sheet& sheet,
                                const DrawnTable& table) {
    // Groups stand in the order their keys first appear, and groupOfKey gives each key its index
    // here. The entries point into table.rows, which stays unchanged while they are in use.
    std::vector<std::vector<const DrawnTableRow*>> groups;
    std::map<std::string, std::size_t> groupOfKey;
    for (const DrawnTableRow& row : table.rows) {
        auto [it, fresh] = groupOfKey.try_emplace(row.key, groups.size());
        if (fresh) groups.emplace_back();
        groups[it->second].push_back(&row);
    }
    // Fewer groups than rows means that some key repeats. The choice holds for the whole table:
    // rows D1, D1, D2 make two groups out of three rows, so D2 also gets a counted quantity, D1
    // with 2 and D2 with 1 when no row states a count.
    const bool instances =
        groups.size() < table.rows.size() || (table.roomColumn && !table.keyedByRoom);
    // Each row keeps the address of this rule, so the rule has to outlive the rows.
    const TagRule& kind = scheduleKindRule(table.title);
    std::vector<ScheduleRow> out;
    for (const auto& group : groups) {
        const DrawnTableRow& first = *group.front();
        ScheduleRow row;
        row.mark = first.key;
        // The cells, the location and the text come from the first row of the group; later rows of
        // the same mark add only to the quantity and to tableRows.
        row.cells = first.cells;
        row.schedule = table.title.empty() ? "the schedule on " + sheet.label : squish(table.title);
        row.sheet = sheet.label;
        row.loc = makeLocation(page, &sheet, first.box.x0, first.box.y0, first.box.x1, first.box.y1,
                               first.text);
        row.keyedByRoom = table.keyedByRoom;
        row.tableKind = &kind;
        row.tableRows = static_cast<int>(group.size());
        // Outside a schedule of instances the qty cell stays as the table gives it, and may be
        // missing.
        if (instances) {
            double quantity = 0;
            for (const DrawnTableRow* r : group) {
                auto qty = r->cells.find("qty");
                // A missing cell and a cell without a digit both count as 1: rows with "2", "-"
                // and no qty cell at all sum to 4.
                quantity += qty == r->cells.end() ? 1 : quantityIn(qty->second).value_or(1);
            }
            row.cells["qty"] = shortest(quantity);
        }
        out.push_back(std::move(row));
    }
    return out;
}

// Words the change for the user. The count given for the table is its drawn rows, not its marks,
// so three rows that share two marks are reported as 3 rows.
std::string mendNote(const DrawnTable& table, const Sheet& sheet, std::size_t textRows,
                     bool textKeyedByRoom) {
    std::string read =
        fmt::format("The {} on {} was read from its ruled table", nameOf(table), sheet.label);
    std::size_t n = table.rows.size();
    std::string rows = fmt::format("{} row{}", n, n == 1 ? "" : "s");
    // This case has to come first, since the other two endings both quote a number of text rows.
    if (textRows == 0) return fmt::format("{}: {} (its text lines gave none).", read, rows);
    if (textKeyedByRoom)
        return fmt::format("{} by its {} column: {} (its text lines gave {} keyed by room "
                           "number).",
                           read, squish(table.keyHeader), rows, textRows);
    return fmt::format("{}: {} (its text lines gave {}).", read, rows, textRows);
}

} // namespace

// For each drawn table this finds the text rows lying in its area, decides which reading to keep,
// and then merges both kinds of row in page order. The merge relies on textRows arriving in page
// order; they are taken by value because the kept ones are moved out.
ScheduleReading readSchedulesAsDrawn(const DetectionContext& context,
                                     std::vector<ScheduleRow> textRows,
                                     const PageDrawings& drawings) {
    ScheduleReading reading;
    // Rows are flagged rather than erased, so the indices in `under` stay valid, and a row that
    // one table has replaced no longer counts for the next table.
    std::vector<bool> replaced(textRows.size(), false);
    std::map<int, std::vector<ScheduleRow>> tableRowsOfPage;
    for (std::size_t p = 0; p < context.pages().size(); ++p) {
        const PageModel& page = context.pages()[p];
        auto drawing = drawings.find(page.page);
        if (drawing == drawings.end()) continue;
        const Sheet& sheet = context.sheetAt(p);
        for (const DrawnTable& table : readDrawnTables(page, drawing->second)) {
            // This also guarantees that rows.front() below has a row to return.
            if (table.rows.empty()) continue;
            std::vector<std::size_t> under;
            bool textKeyedByRoom = false;
            for (std::size_t r = 0; r < textRows.size(); ++r)
                if (!replaced[r] && textRows[r].loc.page == page.page &&
                    inside(table.area, textRows[r].loc)) {
                    under.push_back(r);
                    textKeyedByRoom = textKeyedByRoom || textRows[r].keyedByRoom;
                }
            // A table keyed by room is taken only where the text gave nothing. Another table also
            // wins when any text row under it is keyed by room, or when it has strictly more rows:
            // 13 drawn rows replace 12 text rows, while 12 against 12 leaves the text rows in
            // place.
            const bool takes = table.keyedByRoom ? under.empty()
                                                 : under.empty() || textKeyedByRoom ||
                                                       table.rows.size() > under.size();
            if (!takes) continue;
            for (std::size_t r : under)
                replaced[r] = true;
            std::vector<ScheduleRow> rows = rowsOf(page, sheet, table);
            DrawnSchedule drawn{nameOf(table),
                                sheet.label,
                                page.page,
                                table.area,
                                ReadingFrame(page.rotate).angle() != 0,
                                rows.front().tableKind,
                                {}};
            // The marks are copied here, before the rows are moved into tableRowsOfPage below.
            for (const ScheduleRow& row : rows)
                drawn.marks.push_back(row.mark);
            reading.drawn.push_back(std::move(drawn));
            reading.notes.push_back(mendNote(table, sheet, under.size(), textKeyedByRoom));
            auto& onPage = tableRowsOfPage[page.page];
            std::move(rows.begin(), rows.end(), std::back_inserter(onPage));
        }
    }

    // Page by page: the text rows kept, then the page's table rows.
    auto tables = tableRowsOfPage.begin();
    // The iterator only moves forward, so the rows of each page are handed over once. The
    // comparison is strict, which puts the tables of a page after its text rows.
    auto flushTablesBefore = [&](int page) {
        for (; tables != tableRowsOfPage.end() && tables->first < page; ++tables)
            std::move(tables->second.begin(), tables->second.end(),
                      std::back_inserter(reading.rows));
    };
    for (std::size_t r = 0; r < textRows.size(); ++r) {
        flushTablesBefore(textRows[r].loc.page);
        if (!replaced[r]) reading.rows.push_back(std::move(textRows[r]));
    }
    // Hands over the tables on the page of the last text row and on later pages, or all of them
    // when there are no text rows.
    flushTablesBefore(std::numeric_limits<int>::max());

    // levelRows is filled only when some table taken was drawn on a turned page. It then holds all
    // rows except those read from tables on such pages; text rows on those pages stay in.
    std::set<int> turned;
    for (const DrawnSchedule& s : reading.drawn)
        if (s.turned) turned.insert(s.page);
    if (!turned.empty())
        for (const ScheduleRow& row : reading.rows)
            if (!row.tableKind || !turned.count(row.loc.page)) reading.levelRows.push_back(row);

    // One note for each pair of schedule and sheet, however many rows it has.
    std::set<std::string> roomNoted;
    for (const ScheduleRow& row : reading.rows)
        if (row.keyedByRoom && roomNoted.insert(row.schedule + "\n" + row.sheet).second)
            reading.notes.push_back(
                fmt::format("The {} is keyed by room; its rows were not matched to tags.",
                            toLower(squish(row.schedule))));
    return reading;
}

// Whether a table is turned is asked of `drawn`, not judged by levelRows being empty, because
// levelRows can also be empty when every row came from turned tables. The result refers into
// `schedules`, which must outlive its use.
const std::vector<ScheduleRow>& rowsForTagRules(const ScheduleReading& schedules) {
    const bool turned = std::any_of(schedules.drawn.begin(), schedules.drawn.end(),
                                    [](const DrawnSchedule& s) { return s.turned; });
    return turned ? schedules.levelRows : schedules.rows;
}

// Works by the area of the table rather than by its rows, so it also catches marks in tables whose
// rows rowsForTagRules leaves out.
void dropHitsInTables(const ScheduleReading& schedules, std::vector<TagHit>& hits) {
    std::erase_if(hits, [&](const TagHit& hit) {
        return std::any_of(
            schedules.drawn.begin(), schedules.drawn.end(),
            [&](const DrawnSchedule& s) { return s.page == hit.page && inside(s.area, hit.loc); });
    });
}

} // namespace tessary
