/*
 * Fills the "Sheet index" worksheet with one row per sheet of the plan set, in the order the
 * result lists them. The header block comes first and returns the row to start on, and the rows
 * follow downward from there. A result without sheets leaves the header block alone, with no
 * message under it.
 */
#include "common/numbers.hpp"
#include "deliverables/schedule/sheet_table.hpp"
#include "deliverables/schedule/worksheets.hpp"

namespace tessary::schedule {

namespace {

// The last column holds what a second reading of the title block filled in or reads otherwise.
const Columns kColumns = {
    {"Page", "p", 7},    {"Sheet", "s", 10}, {"Title", "t", 44},       {"Scale", "sc", 16},
    {"Kind", "k", 10},   {"Size (in)", "z", 12}, {"Title block notes", "n", 60},
};

// Joins the notes with "; " and marks those to be checked, for example "VERIFY: first note; second
// note". A sheet without notes gives an empty cell.
std::string notesOf(const Sheet& sheet) {
    std::string text;
    for (const SheetNote& note : sheet.notes)
        text += (text.empty() ? "" : "; ") + std::string(note.verify ? "VERIFY: " : "") + note.text;
    return text;
}

} // namespace

void writeSheetIndexSheet(lxw_workbook* workbook, StyleBook& styles, const TakeoffResult& result) {
    lxw_worksheet* sheet = addWorksheet(workbook, "Sheet index");
    lxw_row_t row = writeSheetHeader(sheet, styles, "Sheet index", kColumns, result.planSet.name);
    for (const Sheet& s : result.sheets) {
        TableRow cells(kColumns, dataCell());
        // Pages are counted from 0 in the result and from 1 in the workbook.
        cells.number("p", s.page + 1);
        cells.text("s", s.label);
        cells.text("t", s.title);
        cells.text("sc", s.scale.value_or(""));
        cells.text("k", s.kind == "raster" ? "scanned" : s.kind);
        cells.text("z", shortest(s.widthIn) + " x " + shortest(s.heightIn));
        cells.text("n", notesOf(s));
        cells.write(sheet, styles, row++);
    }
}

} // namespace tessary::schedule
