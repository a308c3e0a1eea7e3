/*
 * Fills the "Conflicts" worksheet with one row per reading of each conflict, so that the differing
 * values stand under each other. The header block is written first and returns the row the data
 * starts on. From there the row number only grows, which the workbook's row-by-row writing
 * requires.
 */
#include <algorithm>
#include <string>

#include "deliverables/schedule/sheet_table.hpp"
#include "deliverables/schedule/worksheets.hpp"

namespace tessary::schedule {

namespace {

const Columns kColumns = {
    {"ID", "id", 7},         {"What conflicts", "h", 60},
    {"Value", "v", 26},      {"Where (sheet @ inches from top-left)", "w", 60},
    {"Difference", "d", 16}, {"Why it costs money", "y", 70},
};

// Puts the places of one reading into a single cell, a line each. The line breaks show because the
// rows use the wrapped look.
std::string locationLines(const ConflictValue& value) {
    std::string out;
    for (const Location& loc : value.locs) {
        if (!out.empty()) out += '\n';
        out += formatLocation(loc);
    }
    return out;
}

} // namespace

void writeConflictsSheet(lxw_workbook* workbook, StyleBook& styles, const TakeoffResult& result) {
    lxw_worksheet* sheet = addWorksheet(workbook, "Conflicts");
    lxw_row_t row = writeSheetHeader(sheet, styles, "Conflicts", kColumns, result.planSet.name);
    if (result.conflicts.empty()) {
        // Column 1 is 60 characters wide, while the ID column before it has room for 7.
        check(worksheet_write_string(sheet, row, 1, "No conflicts found between sheets.", nullptr));
        return;
    }
    const ConflictValue noValue;
    for (const Conflict& conflict : result.conflicts) {
        // A conflict always keeps its row, even without a reading to show.
        const std::size_t rows = std::max<std::size_t>(1, conflict.values.size());
        // A conflict with three readings takes three rows, and one with none takes a single row
        // filled from noValue. What belongs to the conflict as a whole goes on its first row; the
        // later rows keep those cells empty but styled.
        for (std::size_t i = 0; i < rows; ++i) {
            const ConflictValue& value = i < conflict.values.size() ? conflict.values[i] : noValue;
            const bool first = i == 0;
            TableRow cells(kColumns, wrappedDataCell());
            cells.text("id", first ? conflict.id : "");
            if (first) {
                cells.style("id").bold = true;
                cells.style("id").fontColor = kConflictIdInk;
            }
            cells.text("h", first ? conflict.headline : "");
            cells.text("v", value.display);
            cells.text("w", locationLines(value));
            cells.text("d", first ? conflict.delta : "");
            cells.text("y", first ? conflict.why : "");
            cells.write(sheet, styles, row++);
        }
    }
}

} // namespace tessary::schedule
