// Schedules read off the sheets: one row per mark with its cells by column name.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "detect/detection_context.hpp"
#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary {

struct TagRule;

struct ScheduleRow {
    std::string mark;                         // normalised
    std::map<std::string, std::string> cells; // column name -> cell text
    std::string schedule;                     // the title line's text
    std::string sheet;                        // sheet label
    Location loc;                             // the whole row
    // The marks are room numbers (a ROOM caption over the mark column, or a room-number
    // column as a drawn table's only key): they name rooms, not tags.
    bool keyedByRoom = false;
    // Read from the schedule's drawn table rather than its text lines: what its rows stand
    // for when no tag rule knows the mark, and how many table rows carry the mark.
    const TagRule* tableKind = nullptr;
    int tableRows = 0;
};

// The lines of a page whose origin y lies in [lo, hi] and that `keep` accepts, in page line
// order.
using LinesByOriginY =
    std::function<std::vector<int>(double lo, double hi, const std::function<bool(int)>& keep)>;

// One schedule title's table as the text lines under it give it, with what the reading passed
// over, so that a reading that fell short can be told from one that took the whole table.
struct TextTable {
    const TextLine* title = nullptr;
    std::vector<const TextLine*> header;  // empty when no header row was found
    std::vector<ScheduleRow> rows;
    int skippedBetween = 0;    // rows without a mark that a later accepted row follows
    bool keyedByRoom = false;  // a caption over the mark column names a room
};

// Each schedule title's table on one page, read from its text lines.
std::vector<TextTable> readTextTables(const PageModel& page, const Sheet& sheet,
                                      const LinesByOriginY& linesByOriginY);

// Every schedule row of the set, page by page, table by table, top to bottom.
std::vector<ScheduleRow> readSchedules(const std::vector<PageModel>& pages,
                                       const std::vector<Sheet>& sheets);
std::vector<ScheduleRow> readSchedules(const DetectionContext& context);

// A cell's text, empty when the row has no such cell.
const std::string& scheduleCell(const ScheduleRow& row, const std::string& column);
// A quantity cell's digits read as a number; none when it has no digit.
std::optional<double> quantityIn(std::string_view cell);
// The row's quantity cell read so.
std::optional<double> scheduleQuantity(const ScheduleRow& row);
// The size cell, else the width and height cells that are not empty, joined by " x ".
std::string scheduledSize(const ScheduleRow& row);
// Type, glazing, material and manufacturer that are not empty, joined by " · ".
std::string scheduledSpec(const ScheduleRow& row);

} // namespace tessary
