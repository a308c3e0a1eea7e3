/*
 * Fills the "Schedule" worksheet: the header block, a filter on the head row, one row per item,
 * then the totals by category. Item and total rows share the same columns, so a category's
 * quantity stands under the item quantities. Every row is built as a TableRow and written at a row
 * number that only grows, since the workbook streams rows out and cannot return to an earlier one.
 * Items marked VERIFY are tinted across the whole row.
 */
#include <cmath>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "deliverables/schedule/sheet_table.hpp"
#include "deliverables/schedule/worksheets.hpp"
#include "result/categories.hpp"

namespace tessary::schedule {

namespace {

const Columns kColumns = {
    {"#", "n", 5},
    {"Mark", "mark", 10},
    {"Type", "type", 20},
    {"Description", "desc", 32},
    {"Dimensions", "dims", 18},
    {"Glass / material spec", "spec", 30},
    {"Quantity", "qty", 10},
    {"Unit", "unit", 6},
    {"Status", "status", 9},
    {"Reason", "reason", 46},
    {"Sheet reference", "sheets", 18},
    {"First location on the sheet", "loc", 34},
};

// Empty parts are skipped together with their separator, so a reason without a note gives just the
// reason, and no parts at all give an empty text.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

// A key that is not in the category table is shown as it is, so the row still says what it was
// filed under.
std::string categoryLabel(const std::string& key) {
    const CategoryInfo* info = categoryInfo(key);
    return info != nullptr ? info->label : key;
}

void writeItemRow(lxw_worksheet* sheet, StyleBook& styles, const Item& item, lxw_row_t row) {
    const bool verify = item.status == "VERIFY";
    CellStyle look = wrappedDataCell();
    // Set on the look before the row is built, because TableRow copies the look into each cell at
    // construction.
    if (verify) look.solidFill = kVerifyFill;

    TableRow cells(kColumns, look);
    cells.number("n", item.n);
    cells.text("mark", item.mark);
    cells.text("type", categoryLabel(item.category));
    cells.text("desc", item.description);
    cells.text("dims", item.dimensions);
    cells.text("spec", item.spec);
    // Whole quantities show no decimals and others show two: 1250 reads "1,250" and 12.5 reads
    // "12.50".
    const bool whole = std::floor(item.quantity) == item.quantity;
    cells.number("qty", item.quantity, whole ? "#,##0" : "#,##0.00");
    cells.text("unit", item.unit);
    cells.text("status", item.status);
    if (verify) {
        cells.style("status").bold = true;
        cells.style("status").fontColor = kVerifyInk;
    }
    cells.text("reason", joined({item.reason, item.note.value_or("")}, " · "));
    cells.text("sheets", joined(item.sheets, ", "));
    // An item can have several locations; the first in the list is the one shown.
    cells.text("loc", item.locs.empty() ? "" : formatLocation(item.locs.front()));
    cells.write(sheet, styles, row);
}

void writeTotalRow(lxw_worksheet* sheet, StyleBook& styles, const CategoryTotal& total,
                   lxw_row_t row) {
    // Total rows start from the default look, so cells without a value are not written at all.
    TableRow cells(kColumns, CellStyle{});
    cells.text("type", total.label);
    if (total.empty) {
        cells.text("desc", "None in this set");
    } else if (total.parts.size() == 1) {
        const TotalPart& part = total.parts.front();
        // The optional decimals would leave a bare point after a whole number ("12."), so whole
        // totals get the format without them, while 12.5 still reads "12.5".
        const bool whole = std::floor(part.total) == part.total;
        cells.number("qty", part.total, whole ? "#,##0" : "#,##0.##");
        cells.text("unit", part.work == "removal" ? part.unit + " removed" : part.unit);
    } else {
        // Without exactly one part there is no single number to give, so the prepared text goes in
        // the quantity column as text.
        cells.text("qty", total.display);
        cells.text("unit", total.unitHint);
    }
    // The flags do not depend on the branch above. With two rows to verify and one unknown the
    // cell reads "2 rows to verify · 1 to measure".
    std::vector<std::string> flags;
    if (total.verify > 0)
        flags.push_back(
            fmt::format("{} row{} to verify", total.verify, total.verify == 1 ? "" : "s"));
    if (total.unknown > 0) flags.push_back(fmt::format("{} to measure", total.unknown));
    cells.text("reason", joined(flags, " · "));
    cells.write(sheet, styles, row);
}

} // namespace

void writeScheduleSheet(lxw_workbook* workbook, StyleBook& styles, const TakeoffResult& result) {
    lxw_worksheet* sheet = addWorksheet(workbook, "Schedule");
    const lxw_row_t firstDataRow =
        writeSheetHeader(sheet, styles, "Schedule", kColumns, result.planSet.name);
    // The head row lies directly above the first data row: row 3 when the data starts at 4. The
    // filter range covers this one row, from column 0 to the last.
    const lxw_row_t headRow = firstDataRow - 1;
    // Set before the data rows: once they stream out, the head row can no longer be referred to.
    check(worksheet_autofilter(sheet, headRow, 0, headRow,
                               static_cast<lxw_col_t>(kColumns.size() - 1)));
    lxw_row_t row = firstDataRow;
    for (const Item& item : result.items)
        writeItemRow(sheet, styles, item, row++);

    // Leaves one empty row between the items and the totals. Three items fill rows 4 to 6, row 7
    // stays empty, the heading goes on row 8 and the totals start on row 9.
    ++row;
    TableRow heading(kColumns, CellStyle{});
    heading.text("type", "Totals by category");
    heading.style("type").bold = true;
    heading.write(sheet, styles, row++);
    for (const CategoryTotal& total : result.totals)
        writeTotalRow(sheet, styles, total, row++);
}

} // namespace tessary::schedule
