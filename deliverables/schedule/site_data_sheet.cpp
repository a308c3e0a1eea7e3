/*
 * Fills the "Site data" worksheet with one row per area the result holds, under the shared header
 * block, or with a single message when there are none. Rows are written downward from the row that
 * writeSheetHeader returns.
 */
#include "deliverables/schedule/sheet_table.hpp"
#include "deliverables/schedule/worksheets.hpp"

namespace tessary::schedule {

namespace {

const Columns kColumns = {
    {"Item", "l", 36},
    {"Value", "v", 14},
    {"Unit", "u", 10},
    {"Where", "w", 44},
};

} // namespace

void writeSiteDataSheet(lxw_workbook* workbook, StyleBook& styles, const TakeoffResult& result) {
    lxw_worksheet* sheet = addWorksheet(workbook, "Site data");
    lxw_row_t row = writeSheetHeader(sheet, styles, "Site data", kColumns, result.planSet.name);
    if (result.areas.empty()) {
        // The message goes into the first column, the row directly under the head row, without a
        // format of its own.
        check(
            worksheet_write_string(sheet, row, 0, "No tabulated site data in this set.", nullptr));
        return;
    }
    for (const SiteDataRow& area : result.areas) {
        TableRow cells(kColumns, dataCell());
        cells.text("l", area.label);
        cells.number("v", area.value, "#,##0.##");
        cells.text("u", area.unit);
        // A location without a sheet label stands for none.
        cells.text("w", area.loc.sheet.empty() ? "" : formatLocation(area.loc));
        cells.write(sheet, styles, row++);
    }
}

} // namespace tessary::schedule
